#pragma once
// Where a chart reads the values and stamps of its records when it keeps no copy of its own: a
// client that holds many records (a year's session) lends them, and the chart keeps only its
// envelope of them. The source must outlive its use by the chart, or the next sizing.

#include <cstdint>

class TrendSource
{
public:
    virtual ~TrendSource() = default;
    // Record 0 <= record < the chart's point count.
    virtual float Value(int series, int record) const = 0;
    virtual std::int64_t Stamp(int record) const = 0;
};
