/*
 * Takes the same noise statistics twice from the live records: over all the readings, then over
 * the tail that begins within the last hour.
 */
#include "RollingFigures.h"

#include "LiveRecords.h"

RollingFigures ComputeRollingFigures(const LiveRecords &records, std::int64_t now, int intervalSeconds)
{
    RollingFigures figures;
    figures.sinceStart = ComputeNoiseStats(records.Times(), records.Levels(), intervalSeconds, records.ReadingLimits(),
                                           {}, TimeBase::Pc);
    const int first = records.FirstReadingAfter(now - kRollingHourSeconds);
    // One index cuts times, levels and limits alike, so each reading keeps its own limits.
    figures.lastHour = ComputeNoiseStats(records.Times().subspan(std::size_t(first)),
                                         records.Levels().subspan(std::size_t(first)), intervalSeconds,
                                         LimitsFrom(records.ReadingLimits(), first), {}, TimeBase::Pc);
    return figures;
}
