#pragma once
// Where a chart reads the values and stamps of its records when it keeps no copy of its own: a
// client that holds many records (a year's session) lends them, and the chart keeps only its
// envelope of them. The source must outlive its use by the chart, or the next sizing.

#include "TrendExtent.h"

#include <cstdint>

class TrendSource
{
public:
    virtual ~TrendSource() = default;
    // Record 0 <= record < the chart's point count.
    virtual float Value(int series, int record) const = 0;
    virtual std::int64_t Stamp(int record) const = 0;
    // A source may give the extremes of a run of records itself (one that holds only what a
    // frame reads, not every record): the chart then keeps no envelope of its own and asks it,
    // for 0 <= first <= last < the point count.
    virtual bool GivesExtents() const { return false; }
    virtual TrendExtent Extent(int series, int first, int last) const
    {
        (void)series, (void)first, (void)last;
        return {};
    }
};
