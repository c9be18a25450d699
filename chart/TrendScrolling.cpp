/*
 * Keeps two positions in step: the model's, in X units, and the bar's, in bar units, with the
 * scroll scale as X units per bar unit. UpdateScrollBar sets that scale and has to run before the
 * others rely on it. ScrollBy moves in X units and divides to place the thumb, while a thumb drag
 * multiplies to get back to X units. Only HandleScroll recomputes the visible records.
 */
#include "TrendScrolling.h"

#include "TrendDefaults.h"
#include "TrendLayout.h"
#include "TrendScale.h"

#include <algorithm>
#include <cstdint>

void UpdateScrollBar(TrendModel& model, TrendScrollBar& bar)
{
    const TrendState& s = model.State();
    model.SetScrollScale(1.0);
    if (!ScrollBarNeeded(s)) {
        model.SetScrollLineStep(1);
        model.SetScrollPos(TruncToInt(s.xMin));
        bar.SetShown(false);
        return;
    }

    // Bar positions are 16-bit: ranges beyond 32767 units are scaled down.
    const double scale = s.xMax > double(TrendLimits::kScrollUnits) ? s.xMax / double(TrendLimits::kScrollUnits) : 1.0;
    model.SetScrollScale(scale);
    const int min = TruncToInt(s.xMin / scale);
    // One less than the scaled end, as the bar's range includes its last unit. With xMin 0, xMax
    // 65534 and a width of 1000, the scale is 2, max 32766 and page 500; the bar stops at 32766 -
    // 499 = 32267, which is X 64534, one width before the end.
    const int max = ClampToInt((long long)TruncToInt(s.xMax / scale) - 1);
    const int page = TruncToInt(double(s.visibleWidth) / scale);
    // Read before SetRangeAndPage, which clamps the stored position itself: one outside the new
    // range goes back to the start, not to the nearest end.
    int pos = bar.Pos();
    if (pos < min || pos > max)
        pos = min;
    bar.SetRangeAndPage(min, max, page);
    bar.SetPos(pos);
    model.SetScrollLineStep(std::max(s.visibleWidth / TrendSizes::kScrollLineDivisor, 1));
    // Taken back from the bar after its clamping, so chart and thumb agree.
    model.SetScrollPos(TruncToInt(double(bar.Pos()) * scale));
    bar.SetShown(true);
}

bool ScrollBy(TrendModel& model, TrendScrollBar& bar, int delta)
{
    const TrendState& s = model.State();
    const std::int64_t low = TruncToInt(s.xMin);
    const std::int64_t high = std::int64_t(TruncToInt(s.xMax)) - s.visibleWidth;
    std::int64_t pos = std::int64_t(s.scrollPos) + delta;
    if (pos <= low)
        pos = low;
    if (pos >= high)   // the upper bound wins when the two cross
        pos = high;
    const int next = ClampToInt(pos);
    if (next == s.scrollPos)
        return false;
    model.SetScrollPos(next);
    // The thumb may be coarser than the model: at scale 2, X 7 puts it at 3 while the model keeps
    // 7, so small steps still add up.
    bar.SetPos(TruncToInt(double(next) / double(s.scrollScale)));
    return true;
}

bool HandleScroll(TrendModel& model, TrendScrollBar& bar, TrendScrollAction action, int thumb)
{
    const TrendState& s = model.State();
    // Copies, because the test after the switch reads the new values through s.
    const int oldPos = s.scrollPos;
    const int oldWidth = s.visibleWidth;
    switch (action) {
    case TrendScrollAction::LineLeft:
    case TrendScrollAction::LineRight:
    case TrendScrollAction::PageLeft:
    case TrendScrollAction::PageRight: {
        const bool line = action == TrendScrollAction::LineLeft ||
                          action == TrendScrollAction::LineRight;
        const bool left = action == TrendScrollAction::LineLeft ||
                          action == TrendScrollAction::PageLeft;
        const int amount = line ? s.scrollLineStep : s.visibleWidth;
        if (!ScrollBy(model, bar, left ? -amount : amount))
            return false;
        break;
    }
    case TrendScrollAction::ThumbTrack: {
        // The thumb position arrives as 16 bits, unsigned.
        const int position = thumb & TrendLimits::kThumbMask;
        model.SetScrollPos(TruncToInt(s.scrollScale * double(position)));
        bar.SetPos(position);
        break;
    }
    case TrendScrollAction::ThumbPosition:
    case TrendScrollAction::ToLeft:
    case TrendScrollAction::ToRight:
    case TrendScrollAction::EndScroll:
        return false;
    }
    // A drag that lands on the same position skips this work but still reports a redraw.
    if (s.scrollPos != oldPos || s.visibleWidth != oldWidth)
        model.UpdateVisibleRecords();
    return true;
}
