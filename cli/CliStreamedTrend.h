#pragma once
// The record trend of a survey that streams (CliSurveyStream), in memory bounded by the plot
// rather than by the readings: a first pass takes what the chart is set up from (the count, the
// levels' extremes, the gaps, where the limits change); Draw then draws from a
// TrendGatheredSource, passing over the records again for what the first drawing asked for.

#include "AlarmLimits.h"
#include "CliSurveyStream.h"
#include "CliSurveyTrendRecords.h"
#include "RecordTrend.h"
#include "TrendBandTracker.h"
#include "TrendGatheredSource.h"

#include <functional>
#include <optional>
#include <vector>

class CliStreamedTrend
{
public:
    // A survey file's trend: each record of the stream shaped as records takes it (they are the
    // trend's records, where Take, Count(), Gaps() and Limits() speak of places), and the places
    // of bands found in the first pass (Bands()). Before TakeAll.
    void Shape(CliSurveyTrendRecords records, std::span<const TrendTimeBand> bands);
    std::vector<TrendPlaceBand> Bands() const;

    // The next record of the first pass, in the stream's order.
    void Take(const MonitorRecord &record);

    // Whether the records counted fit the chart's places (TrendLimits::kMaxLongPoints).
    bool Fits() const;
    int Count() const { return int(m_count); }
    float Smallest() const { return m_smallest; }
    float Largest() const { return m_largest; }
    const std::vector<int> &Gaps() const { return m_gaps; }
    // The limits of each record by its place; the settings' when no record was taken.
    std::vector<RecordTrendLimits> Limits(const ParamBlock &params) const;
    const TrendSource &Source() const { return m_source; }

    // The first pass, each record taken and handed to each in turn. Where the stream tells what
    // it holds before (PlanHint), predraw draws first from nothing (Count() and Gaps() being
    // those told), and the records it reads are gathered in this same pass, so that Draw need
    // not pass again. Done, or the stream's Failed or Unordered.
    CliSurveyStream::Result TakeAll(CliSurveyStream &stream, const std::function<void(const MonitorRecord &, int seconds)> &each,
                                    const std::function<void()> &predraw);

    // Calls draw, which draws from Source(), until it asks for nothing that is not held: after
    // a first drawing, one pass over stream's records gathers what it read. Done, or the
    // stream's Failed (its lines shown) or Unordered.
    CliSurveyStream::Result Draw(CliSurveyStream &stream, const std::function<void()> &draw);

private:
    std::int64_t m_count = 0;
    float m_smallest = 0.0f;
    float m_largest = 0.0f;
    std::vector<int> m_gaps;
    AlarmLimitSteps m_limits;
    TrendGatheredSource m_source;
    std::optional<CliSurveyTrendRecords> m_shape;
    std::optional<TrendBandTracker> m_bands;
};
