#pragma once
// State of the chart's horizontal scroll bar in bar units: a range whose last
// unit is included, a page (the thumb's size) and a position that never leaves
// [min, max - page + 1]. The widget mirrors it into its QScrollBar.

class TrendScrollBar {
public:
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Page() const { return m_page; }
    int Pos() const { return m_pos; }
    bool Shown() const { return m_shown; }
    int MaxPos() const;

    void SetRangeAndPage(int min, int max, int page);
    void SetPos(int pos);
    void SetShown(bool shown) { m_shown = shown; }

private:
    int m_min = 0;
    int m_max = 100;
    int m_page = 0;
    int m_pos = 0;
    bool m_shown = false;
};
