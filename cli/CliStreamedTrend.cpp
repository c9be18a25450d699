#include "CliStreamedTrend.h"

#include "TrendDefaults.h"
#include "TrendLimits.h"

#include <algorithm>

void CliStreamedTrend::Shape(CliSurveyTrendRecords records, std::span<const TrendTimeBand> bands)
{
    m_shape.emplace(std::move(records));
    m_bands.emplace(bands);
}

std::vector<TrendPlaceBand> CliStreamedTrend::Bands() const { return m_bands ? m_bands->Places() : std::vector<TrendPlaceBand>{}; }

void CliStreamedTrend::Take(const MonitorRecord &record)
{
    if (m_bands)
        m_bands->Add(record.time);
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

CliSurveyStream::Result CliStreamedTrend::TakeAll(CliSurveyStream &stream,
                                                 const std::function<void(const MonitorRecord &, int seconds)> &each,
                                                 const std::function<void()> &predraw)
{
    const std::optional<RecordsStream::Plan> plan = stream.PlanHint();
    const bool ahead = plan && plan->records > 0 && plan->records <= TrendLimits::kMaxLongPoints;
    const std::int64_t told = ahead ? plan->records : 0;
    if (ahead) {
        // What a frame reads follows from the places: the count and where the curve breaks.
        m_count = told;
        m_gaps.assign(plan->gaps.begin(), plan->gaps.end());
        predraw();
        m_count = 0;
        m_gaps.clear();
        m_source.BeginGather();
    }
    const auto take = [&](const MonitorRecord &record) {
        if (m_count < told)
            m_source.Gather(int(m_count), record.level, record.time);
        Take(record);
    };
    if (m_shape)
        m_shape->Restart();
    const CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record, int seconds) {
        if (m_shape)
            m_shape->Add(record, stream.Giver(), take);
        else
            take(record);
        each(record, seconds);
    });
    if (ahead) {
        m_source.EndGather();
        // Records came or went since they were counted (a session still being written): what
        // was gathered may stand at other places. Draw gathers anew.
        if (m_count != told)
            m_source = TrendGatheredSource();
    }
    return result;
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
        const auto gather = [&](const MonitorRecord &record) {
            if (place < m_count)
                m_source.Gather(place++, record.level, record.time);
        };
        if (m_shape)
            m_shape->Restart();
        const CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record) {
            if (m_shape)
                m_shape->Add(record, stream.Giver(), gather);
            else
                gather(record);
        });
        m_source.EndGather();
        if (result != CliSurveyStream::Result::Done)
            return result;
        draw();
    }
    return CliSurveyStream::Result::Done;
}
