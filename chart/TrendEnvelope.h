#pragma once
// The lowest and highest value over any run of one series' readings, in a few
// dozen steps whatever the run's length: a pyramid of blocks of 8, 64, 512, ...
// readings, each block keeping its readings' extremes. A frame asks it once per
// pixel column, so drawing costs time in proportion to the plot's width, not to
// the readings shown.
//
// A source that gives the extremes itself (TrendSource::GivesExtents) is asked
// instead, and no block is kept.
//
// Memory: a block of 8 readings keeps 8 bytes and each level above adds an
// eighth of that, so about 1.14 bytes a reading.
//
// The pyramid follows the values through Touch (one reading written) and
// Invalidate (all of them, after a new size); Refresh then recomputes only the
// blocks over what changed. Extent reads the values themselves for the ends of
// a run that do not fill a block.

#include <cstddef>
#include <limits>
#include "TrendExtent.h"
#include "TrendValues.h"

#include <span>
#include <vector>

class TrendEnvelope {
public:
    static constexpr int kFanOut = 8;   // readings (or blocks) per block

    void Invalidate();            // every reading changed, or the count did
    void Touch(int index);        // one reading changed
    void Release();               // the series is gone: no blocks, no memory

    // Brings the blocks up to date with these values (the series' readings in
    // use, so values.size() is the point count).
    void Refresh(const TrendValues& values);

    // True when Refresh ran over values.size() readings and nothing changed since.
    bool Covers(std::size_t count) const;

    // Extremes of values[first..last], both included; values must be those the
    // last Refresh saw.
    TrendExtent Extent(const TrendValues& values, int first, int last) const;

    std::size_t Bytes() const;    // memory held by the blocks

private:
    void Rebuild(const TrendValues& values);
    void RecomputeBlocks(const TrendValues& values, std::size_t first, std::size_t last);

    // m_levels[0] holds the blocks of 8 readings, m_levels[1] those of 64, and
    // so on; only whole blocks are kept, as a run only ever uses whole ones.
    std::vector<std::vector<TrendExtent>> m_levels;
    std::size_t m_count = 0;
    bool m_stale = true;          // rebuild everything
    int m_dirtyFirst = std::numeric_limits<int>::max();
    int m_dirtyLast = -1;
};
