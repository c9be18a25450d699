#include "TrendTicks.h"

#include "TrendScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Next tick value, or nothing when adding the step no longer moves the value
// (a zero, negative or vanishing step would otherwise never end the loop).
template <typename T>
std::optional<T> Advance(T tick, T step)
{
    const T next = tick + step;
    if (!(next > tick))
        return std::nullopt;
    return next;
}

// Steps that give more ticks than any plot has pixels are taken as no ticks at
// all, rather than minutes of formatting labels nobody can read.
bool TooManyTicks(double from, double to, double step)
{
    return (to - from) / step > double(TrendLimits::kMaxTicks);
}

TrendRect XLabelBox(const TrendGeometry& g, const TrendState& s, int column, int chars)
{
    const int width = chars * s.charWidth;
    const int top = g.plot.bottom + TrendSizes::kBorderWidth + 1 + s.xLabelGap;
    const int left = column - width / 2;
    return {left, top, left + width, top + s.margins.bottom - 2 - s.xLabelGap};
}

// Whether a label stands clear of the one before it: a character's width apart at least. The
// label face's digits fill their cells, so boxes closer than that read as one run of text.
bool ClearOf(const TrendRect& box, int previousRight, int charWidth)
{
    return box.left - previousRight >= std::max(charWidth, 1);
}

// Whether a label can be drawn in its box: wholly inside the drawing area, and clear of the
// label drawn before it (the first pass thins out only boxes that touch). The thinning of the
// first pass looks at the first-pass texts only; ticks at and past the last record show its
// time only in the second pass, and a narrow plot has little room even for two labels.
bool Fits(const TrendRect& box, const std::optional<TrendRect>& previous, const TrendRect& client, int charWidth)
{
    if (box.left < client.left || box.right > client.right)
        return false;
    return !previous || ClearOf(box, previous->right, charWidth);
}

} // namespace

TrendXAxis ComputeXAxis(const TrendState& s, const TrendGeometry& g)
{
    TrendXAxis axis;
    // In doubles: a year's records lie beyond the integers a float counts exactly.
    const double step = s.xTickStep;
    if (!(step > 0.0) || !std::isfinite(step))
        return axis;

    const TrendXMap map(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const double end = double(s.scrollPos) + double(s.visibleWidth);
    const double first = std::ceil(double(s.scrollPos) / step) * step;
    if (TooManyTicks(first, end + step, step))
        return axis;

    // First pass: grid lines, and the label boxes measured for crowding.
    int lastGrid = std::numeric_limits<int>::min();
    std::optional<int> previousRight;
    for (std::optional<double> tick = first; tick && *tick <= end; tick = Advance(*tick, step)) {
        const int column = map.Column(*tick);
        if (column > g.plot.left && column < g.plot.right && column != lastGrid && *tick != end) {
            axis.gridColumns.push_back(column);
            lastGrid = column;
        }
        const TrendLabelLines lines = SplitLabel(XLabelText(s, TruncToInt(*tick), false));
        const TrendRect box = XLabelBox(g, s, column, lines.chars);
        if (previousRight && box.left <= *previousRight)
            axis.overlap = true;
        previousRight = box.right;
        axis.ticks.push_back({*tick, column, box});
    }

    // Second pass: one step further, so the end of the range gets its label.
    const int count = int(axis.ticks.size());
    if (count < 1)
        return axis;
    std::optional<QString> lastDrawn;
    std::optional<TrendRect> lastBox;   // the last drawn label that shows text
    int n = 0;
    for (std::optional<double> tick = first; tick && *tick <= end + step;
         tick = Advance(*tick, step)) {
        ++n;
        TrendXLabel label;
        label.value = *tick;
        label.column = map.Column(*tick);
        label.text = XLabelText(s, TruncToInt(*tick), true);
        label.lines = SplitLabel(label.text);
        label.box = XLabelBox(g, s, label.column, label.lines.chars);
        const bool thinnedOut = count > 1 && axis.overlap && n != 1 && n != count;
        label.drawn = !thinnedOut && !(lastDrawn && *lastDrawn == label.text) &&
                      (label.text.isEmpty() || Fits(label.box, lastBox, g.client, s.charWidth));
        if (label.drawn)
            lastDrawn = label.text;
        if (label.drawn && !label.text.isEmpty())
            lastBox = label.box;
        axis.labels.push_back(std::move(label));
    }
    return axis;
}

TrendYAxis ComputeYAxis(const TrendYAxisInput& input)
{
    TrendYAxis axis;
    if (input.min > input.max || !(input.step > 0.0f) || !std::isfinite(input.step) ||
        TooManyTicks(input.min, input.max, input.step))
        return axis;

    const TrendRect& r = input.rect;
    const TrendYMap map(r.top, r.bottom, input.min, input.max);
    const int w = input.charWidth;
    const int h = input.charHeight;
    const int b = TrendSizes::kBorderWidth;
    int lastGrid = std::numeric_limits<int>::min();

    for (std::optional<float> tick = input.min; tick && *tick <= input.max;
         tick = Advance(*tick, input.step)) {
        const int row = map.Row(*tick);
        if (input.side == TrendSide::Left && row > r.top && row < r.bottom - 1 && row != lastGrid &&
            *tick != input.max) {
            axis.gridRows.push_back(row);
            lastGrid = row;
        }

        TrendYLabel label;
        label.value = *tick;
        label.row = row;
        label.text = FormatNumber(*tick, input.decimals, true);
        if (label.text.endsWith(QLatin1Char('.')))
            label.text.chop(1);
        const int width = int(label.text.size()) * w;
        Qt::Alignment vertical = Qt::AlignVCenter;
        if (input.side == TrendSide::Left) {
            const int right = r.left - b - w / 2;
            label.box = {right - width, row - h / 2, right, row - h / 2 + h};
            label.align = Qt::AlignRight;
        } else {
            const int left = r.right + b + w / 2;
            label.box = {left, row - h / 2, left + width, row - h / 2 + h};
            label.align = Qt::AlignLeft;
        }
        if (input.severalSeries) {
            if (label.box.top < r.top) {
                label.box.top = r.top - w / 2;
                label.box.bottom = label.box.top + h;
                vertical = Qt::AlignTop;
            } else if (label.box.bottom >= r.bottom) {
                label.box.bottom = r.bottom + w / 2;
                label.box.top = label.box.bottom - h;
                vertical = Qt::AlignBottom;
            }
        }
        label.align |= vertical;
        axis.labels.push_back(std::move(label));
    }
    return axis;
}
