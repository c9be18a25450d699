#include "RollingFigures.h"

#include "LiveRecords.h"

RollingFigures ComputeRollingFigures(const LiveRecords &records, std::int64_t now, int intervalSeconds, float lowLimit,
                                     float highLimit)
{
    RollingFigures figures;
    figures.sinceStart = ComputeNoiseStats(records.Times(), records.Levels(), intervalSeconds, lowLimit, highLimit, {},
                                           TimeBase::Pc);
    const std::size_t first = std::size_t(records.FirstReadingAfter(now - kRollingHourSeconds));
    figures.lastHour = ComputeNoiseStats(records.Times().subspan(first), records.Levels().subspan(first),
                                         intervalSeconds, lowLimit, highLimit, {}, TimeBase::Pc);
    return figures;
}
