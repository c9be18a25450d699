#pragma once
// Which record a pointer column belongs to.

#include "TrendLayout.h"
#include "TrendRect.h"
#include "TrendState.h"

struct TrendHit {
    int record = -1;     // -1: none
    int column = 0;      // the record's pixel column, where the cross-hair snaps
};

// Each visible record owns the columns from its own column up to the next
// record's; the first also owns those between the plot's left edge and its own.
TrendHit HitTestRecord(const TrendState& state, const TrendGeometry& geometry, int x);

// Where the mouse tracks records: the curve area, less a further scroll-bar
// height at its bottom while the bar shows.
TrendRect TrackingArea(const TrendGeometry& geometry, bool scrollBarShown);
