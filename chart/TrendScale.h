#pragma once
// Coordinate maps of the plot: X units (records) to pixel columns and values to
// pixel rows. Every drawing and hit test goes through these.

// Truncation toward zero into a 32-bit pixel or unit value (NaN gives 0).
int TruncToInt(double value);

// A 64-bit position limited into the 32-bit range.
int ClampToInt(long long value);

// Truncation toward zero into a pixel coordinate within +-TrendLimits::kPixelLimit.
int TruncToPixel(double value);

class TrendXMap {
public:
    // pos is the X value at the plot's left column; pos + visibleWidth lands on
    // its right column (plotLeft + plotWidth - 1).
    TrendXMap(int plotLeft, int plotWidth, int pos, int visibleWidth);

    double PixelsPerUnit() const { return m_ppu; }
    int Offset(double x) const;              // columns right of the plot's left edge
    int Column(double x) const { return m_left + Offset(x); }

private:
    int m_left;
    int m_pos;
    double m_ppu;
};

class TrendYMap {
public:
    // min lands on the last row above bottom, max on the top row.
    TrendYMap(int top, int bottom, float min, float max);

    double PixelsPerUnit() const { return m_ppu; }
    int Row(double value) const;
    int ClampedRow(double value) const;      // limited into [top, bottom - 1]

private:
    int m_top;
    int m_bottom;
    float m_min;
    double m_ppu;
};
