#pragma once
// Horizontal scrolling: how the X range and visible width map onto the 16-bit
// scroll bar, and how bar actions move the scroll position.

#include "TrendModel.h"
#include "TrendScrollBar.h"

enum class TrendScrollAction {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbTrack,      // the thumb is being dragged
    ThumbPosition,   // the drag ended
    ToLeft,
    ToRight,
    EndScroll,
};

// Recomputes the scroll scale, the bar's range, page and position, the line step
// and the scroll position; hides the bar when everything fits.
void UpdateScrollBar(TrendModel& model, TrendScrollBar& bar);

// Moves the scroll position by delta X units within the range; false when it
// did not move.
bool ScrollBy(TrendModel& model, TrendScrollBar& bar, int delta);

// One action of the bar; true when the chart must redraw (the visible records
// are then already recomputed).
bool HandleScroll(TrendModel& model, TrendScrollBar& bar, TrendScrollAction action, int thumb);
