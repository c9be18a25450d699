/*
 * Walks the rows once over repeated Step calls, handing each reading to the accumulator with its
 * row's limits and recording those limits again by reading number.
 */
#include "RecordStatsSum.h"

#include "RecordListModel.h"

#include <algorithm>

RecordStatsSum::RecordStatsSum(const RecordListModel &rows, AlarmLimitSteps shownLimits, int interval,
                               const AssessmentPeriods &periods)
    : m_rows(rows),
      m_shownLimits(std::move(shownLimits)),
      m_limit(m_shownLimits),
      // The view shows the episodes' count, not their list.
      m_figures(interval, periods, rows.Base(), false)
{
}

bool RecordStatsSum::Done() const { return m_row >= m_rows.rowCount(); }

bool RecordStatsSum::Step(int count)
{
    const std::span<const int> gaps = m_rows.Gaps();
    // Capping by the rows left keeps a huge count from overflowing the sum.
    const int end = m_row + std::min(count, m_rows.rowCount() - m_row);
    for (; m_row < end; ++m_row) {
        // Relies on ascending gaps: with {2, 5}, row 2 moves m_gap on to 5. Gap rows use up count
        // too.
        if (m_gap < gaps.size() && gaps[m_gap] == m_row) {
            ++m_gap;
            continue;
        }
        const AlarmLimits rowLimits = m_limit.At(m_row);
        AppendLimits(m_limits, m_readings, rowLimits);
        m_figures.Add(m_rows.Time(m_row), m_rows.Level(m_row), rowLimits);
        ++m_readings;
    }
    return Done();
}
