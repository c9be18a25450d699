#include "CliStreamedTrend.h"

#include "TrendDefaults.h"
#include "TrendLimits.h"

#include <algorithm>

void CliStreamedTrend::Take(const MonitorRecord &record)
{
    // As the chart's load takes them from the arrays: a gap's level is its neighbour's copy.
    if (m_count == 0) {
        m_smallest = record.level;
        m_largest = record.level;
    }
    m_smallest = std::min(m_smallest, record.level);
    m_largest = std::max(m_largest, record.level);
    if (Fits()) {
        if (record.gap)
            m_gaps.push_back(int(m_count));
        AppendLimits(m_limits, int(m_count), record.limits);
    }
    ++m_count;
}

bool CliStreamedTrend::Fits() const { return m_count <= TrendLimits::kMaxLongPoints; }

std::vector<RecordTrendLimits> CliStreamedTrend::Limits(const ParamBlock &params) const
{
    return TrendLimitsOf(m_limits.empty() ? SteadyLimits({params.alarmLow, params.alarmHigh}) : m_limits);
}

CliSurveyStream::Result CliStreamedTrend::Draw(CliSurveyStream &stream, const std::function<void()> &draw)
{
    // What a frame reads follows from the places alone, so a second drawing finds all it asks
    // for; a few more passes are allowed before giving up on a drawing that keeps asking.
    constexpr int kPasses = 3;
    draw();
    for (int pass = 0; pass < kPasses && m_source.Missed(); ++pass) {
        m_source.BeginGather();
        int place = 0;
        const CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record) {
            if (place < m_count)
                m_source.Gather(place++, record.level, record.time);
        });
        m_source.EndGather();
        if (result != CliSurveyStream::Result::Done)
            return result;
        draw();
    }
    return CliSurveyStream::Result::Done;
}
