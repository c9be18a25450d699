/*
 * Lays out the row of name and value boxes above the plot for one record. BuildReadout adds the X
 * boxes, then a pair for each visible series, running rightwards from the plot's right edge. Once
 * the total width is known, it shifts them all left so that the row ends at that edge.
 */
#include "TrendReadout.h"

#include "TrendText.h"

#include <algorithm>

namespace {

// Hands out boxes from left to right with one free pixel between them. From left 100, widths 40
// and 30 give [100, 140) and [141, 171), and LastRight is 171.
class BoxRow {
public:
    BoxRow(int left, int top, int bottom) : m_next(left), m_top(top), m_bottom(bottom) {}

    TrendRect Add(int width)
    {
        const TrendRect box{m_next, m_top, m_next + width, m_bottom};
        m_next = box.right + 1;
        return box;
    }
    int LastRight() const { return m_next - 1; }

private:
    int m_next;
    int m_top;
    int m_bottom;
};

} // namespace

TrendReadout BuildReadout(const TrendModel& model, const TrendGeometry& g, int record,
                          const TrendMeasure& measure)
{
    const TrendState& s = model.State();
    const int b = TrendSizes::kBorderWidth;
    const int pad = TrendSizes::kBoxPadding;
    const int bottom = g.plot.top - b - TrendSizes::kReadoutGap;
    const int top = bottom - s.charHeight - 2;
    // Widths are stored in characters; at least one is allowed for, so a zero or negative setting
    // still gives a usable box.
    auto valueWidth = [&](int chars) { return s.charWidth * std::max(chars, 1) + pad; };

    TrendReadout r;
    BoxRow row(g.plot.right, top, bottom);
    r.x.nameText = s.xName;
    r.x.nameColor = TrendColors::kReadoutText;
    r.x.name = row.Add(measure(s.xName) + pad);
    r.x.valueText = FormatStamp(model.GetVisibleStamp(record), s.timeFormat, s.stampClock);
    r.x.value = row.Add(valueWidth(s.readoutWidths[0]));

    for (int i = 0; i < s.seriesCount; ++i) {
        const TrendSeries& series = s.series[std::size_t(i)];
        if (!series.allocated || !series.visible)
            continue;
        TrendReadoutBox box;
        box.nameText = series.name.isEmpty() ? QString::number(i + 1) : series.name;
        box.nameColor = series.color;
        box.name = row.Add(measure(series.name) + pad);
        // A record without a reading shows an empty box, not the value stored for it.
        if (!model.IsVisibleGap(record))
            box.valueText =
                FormatReadoutValue(model.GetValue(i, record), series.readoutDecimals, series.unit);
        // Entry 0 of the widths belongs to the X value, so series i uses entry i + 1.
        box.value = row.Add(valueWidth(s.readoutWidths[std::size_t(i) + 1]));
        r.series.push_back(std::move(box));
    }

    // Right-align the row to the plot.
    const int shift = row.LastRight() - g.plot.right;
    auto move = [shift](TrendRect& rect) { rect = rect.Offset(-shift, 0); };
    move(r.x.name);
    move(r.x.value);
    for (TrendReadoutBox& box : r.series) {
        move(box.name);
        move(box.value);
    }
    r.strip = {g.plot.left - b, top - 1, g.plot.right + b, bottom + 1};
    return r;
}
