/*
 * Answers range queries for the lowest and highest reading from levels of precomputed blocks, each
 * built from the level below. Writes only mark work: a stale flag asks for a full rebuild, a dirty
 * span for the blocks above it. Refresh settles both and must run after writes and before Extent,
 * which trusts the blocks whenever the reading count matches. If the source supplies extremes,
 * only the count is tracked and queries are passed on.
 */
#include "TrendEnvelope.h"

#include <algorithm>

void TrendEnvelope::Invalidate() { m_stale = true; }

void TrendEnvelope::Touch(int index)
{
    // A negative index would drag m_dirtyFirst below zero; cast to std::size_t it becomes huge,
    // and Refresh would skip the whole dirty span.
    if (index < 0)
        return;
    m_dirtyFirst = std::min(m_dirtyFirst, index);
    m_dirtyLast = std::max(m_dirtyLast, index);
}

void TrendEnvelope::Release()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the outer
    // capacity.
    std::vector<std::vector<TrendExtent>>().swap(m_levels);
    m_count = 0;
    m_stale = true;
    m_dirtyFirst = std::numeric_limits<int>::max();
    m_dirtyLast = -1;
}

bool TrendEnvelope::Covers(std::size_t count) const
{
    // An untouched span is stored as first = max, last = -1, so last < first means nothing is
    // pending.
    return !m_stale && m_count == count && m_dirtyLast < m_dirtyFirst;
}

void TrendEnvelope::Refresh(const TrendValues& values)
{
    if (values.Source() != nullptr && values.Source()->GivesExtents()) {
        // The source answers for the extremes: nothing of the values is kept here.
        Release();
        m_count = values.size();
        m_stale = false;
        return;
    }
    // A changed size forces a rebuild even without Invalidate. Below, requiring m_dirtyFirst <
    // m_count also keeps m_count - 1 from wrapping at zero readings.
    if (m_stale || values.size() != m_count)
        Rebuild(values);
    else if (m_dirtyLast >= m_dirtyFirst && std::size_t(m_dirtyFirst) < m_count)
        RecomputeBlocks(values, std::size_t(m_dirtyFirst),
                        std::min(std::size_t(m_dirtyLast), m_count - 1));
    m_stale = false;
    m_dirtyFirst = std::numeric_limits<int>::max();
    m_dirtyLast = -1;
}

void TrendEnvelope::Rebuild(const TrendValues& values)
{
    m_count = values.size();
    std::size_t blocks = m_count / kFanOut;
    std::size_t level = 0;
    // Integer division drops partly filled blocks: 1000 readings give levels of 125, 15 and 1
    // blocks, fewer than 8 give none.
    for (; blocks > 0; blocks /= kFanOut, ++level) {
        if (level == m_levels.size())
            m_levels.emplace_back();
        m_levels[level].resize(blocks);
    }
    m_levels.resize(level);
    if (m_count >= std::size_t(kFanOut))
        RecomputeBlocks(values, 0, m_count - 1);
}

void TrendEnvelope::RecomputeBlocks(const TrendValues& values, std::size_t first, std::size_t last)
{
    // Level by level, the blocks over readings first..last: from the readings,
    // then from the blocks below.
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        first /= kFanOut;
        last /= kFanOut;
        std::vector<TrendExtent>& blocks = m_levels[level];
        // Readings in the unfilled tail have no block here, nor on any higher level. With 1000
        // readings, 999 updates block 124, then stops as 15 is past the last of 15 blocks.
        if (first >= blocks.size())
            return;
        last = std::min(last, blocks.size() - 1);
        for (std::size_t b = first; b <= last; ++b) {
            TrendExtent e;
            const std::size_t start = b * kFanOut;
            if (level == 0) {
                for (std::size_t i = start; i < start + kFanOut; ++i)
                    e.Add(values[i]);
            } else {
                const std::vector<TrendExtent>& below = m_levels[level - 1];
                for (std::size_t i = start; i < start + kFanOut; ++i)
                    e.Add(below[i]);
            }
            blocks[b] = e;
        }
    }
}

TrendExtent TrendEnvelope::Extent(const TrendValues& values, int first, int last) const
{
    TrendExtent e;
    if (first < 0)
        first = 0;
    if (last < first || std::size_t(first) >= values.size())
        return e;
    if (values.Source() != nullptr && values.Source()->GivesExtents())
        return values.Source()->Extent(values.Series(), first, int(std::min(std::size_t(last), values.size() - 1)));
    if (values.size() != m_count) {   // not what the blocks were built from: read them all
        const std::size_t end = std::min(std::size_t(last) + 1, values.size());
        for (std::size_t i = std::size_t(first); i < end; ++i)
            e.Add(values[i]);
        return e;
    }
    // Half-open [lo, hi), first in readings, then in blocks of the next level up:
    // the ends that do not fill a block are taken one by one, the rest a level up.
    std::size_t lo = std::size_t(first);
    std::size_t hi = std::min(std::size_t(last) + 1, values.size());
    const std::size_t fan = kFanOut;
    // For 5..30 of 100 readings, 5 to 7 and 30 down to 24 are read singly, leaving blocks 1 and 2.
    while (lo < hi && lo % fan != 0)
        e.Add(values[lo++]);
    while (lo < hi && hi % fan != 0)
        e.Add(values[--hi]);
    lo /= fan;
    hi /= fan;
    for (std::size_t level = 0; lo < hi && level < m_levels.size(); ++level) {
        const std::vector<TrendExtent>& blocks = m_levels[level];
        // The top level has nothing above it, so its remaining blocks are all taken here.
        if (level + 1 == m_levels.size()) {
            for (std::size_t b = lo; b < hi; ++b)
                e.Add(blocks[b]);
            break;
        }
        while (lo < hi && lo % fan != 0)
            e.Add(blocks[lo++]);
        while (lo < hi && hi % fan != 0)
            e.Add(blocks[--hi]);
        lo /= fan;
        hi /= fan;
    }
    return e;
}

std::size_t TrendEnvelope::Bytes() const
{
    std::size_t bytes = 0;
    for (const std::vector<TrendExtent>& level : m_levels)
        bytes += level.capacity() * sizeof(TrendExtent);
    return bytes;
}
