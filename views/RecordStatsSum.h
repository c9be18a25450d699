#pragma once
// The record view's statistics of its shown rows, summed a slice of rows at a time: a year of
// readings takes the better part of a second to sum, which the window spends answering input
// between the slices instead. The figures are those of summing them at once (gaps hold no
// reading and are left out; the limits are those in force with each row).
//
// The rows are lent: the sum is dropped before they change.

#include "AlarmLimits.h"
#include "AssessmentPeriods.h"
#include "NoiseStatsAccumulator.h"

#include <optional>

class RecordListModel;

class RecordStatsSum
{
public:
    // The readings among rows, with the limits in force with each row (by row, gaps included),
    // their interval and the periods they are assessed in.
    RecordStatsSum(const RecordListModel &rows, AlarmLimitSteps shownLimits, int interval,
                   const AssessmentPeriods &periods);

    // Adds up to count more rows; true once every row is added.
    bool Step(int count);
    bool Done() const;

    // Once done: the figures (none without readings), and the limits they were counted against,
    // by each reading's place among the readings (gaps left out).
    std::optional<NoiseStats> Result() const { return m_figures.Result(); }
    const AlarmLimitSteps &Limits() const { return m_limits.empty() ? m_shownLimits : m_limits; }

private:
    const RecordListModel &m_rows;
    AlarmLimitSteps m_shownLimits;
    AlarmLimitCursor m_limit;
    NoiseStatsAccumulator m_figures;
    AlarmLimitSteps m_limits;
    std::size_t m_gap = 0; // the next gap among the rows' gaps
    int m_row = 0;
    int m_readings = 0;
};
