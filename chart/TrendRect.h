#pragma once
// A pixel rectangle given by its edges: left and top are inside, right and
// bottom lie one pixel past the last column and row, so width = right - left.

#include <QRect>

struct TrendRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr TrendRect Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    constexpr TrendRect Offset(int dx, int dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    constexpr bool operator==(const TrendRect&) const = default;
};
