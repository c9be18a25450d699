#pragma once
// The one series a frame of the chart reads, gathered from records that stream past rather than
// held: the values and stamps the frame asks for and the extremes of the runs it draws a pixel
// column through, a few a column whatever the number of records. What a frame reads follows from
// the plot's size and the records' places (not from their values): a first frame, drawn from
// nothing, says what it asked for (Missed); a pass over the records gathers that; the next frame
// of the same size reads only what is held.

#include "TrendSource.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

class TrendGatheredSource : public TrendSource
{
public:
    // What is not held reads as 0 (an empty extent) and counts as missed.
    float Value(int series, int record) const override;
    std::int64_t Stamp(int record) const override;
    bool GivesExtents() const override { return true; }
    TrendExtent Extent(int series, int first, int last) const override;

    // Whether anything was asked for that is not held, since the last gathering.
    bool Missed() const;

    // A pass over the records: BeginGather, Gather for every record in order of place (0, 1,
    // ...), EndGather; what was missed is then held along with what was before.
    void BeginGather();
    void Gather(int record, float value, std::int64_t stamp);
    void EndGather();

private:
    using Run = std::pair<int, int>; // first, last

    std::map<int, float> m_values;
    std::map<int, std::int64_t> m_stamps;
    std::map<Run, TrendExtent> m_extents;
    mutable std::set<int> m_missedValues;
    mutable std::set<int> m_missedStamps;
    mutable std::set<Run> m_missedExtents;

    // The gathering's place in each map, and the runs open at the record gathered.
    std::map<int, float>::iterator m_nextValue;
    std::map<int, std::int64_t>::iterator m_nextStamp;
    std::map<Run, TrendExtent>::iterator m_nextRun;
    std::multimap<int, TrendExtent *> m_open; // by last record
};
