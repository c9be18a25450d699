/*
 * Flattens a live-values reply into the fields of a session's row.
 */
#include "MonitorReading.h"

MonitorReading MonitorReadingOf(const LiveValues &live, std::int64_t pcMs)
{
    MonitorReading r;
    r.pcMs = pcMs;
    r.deviceTime = live.deviceTime;
    r.level = live.level;
    // Mode 0x13 gives weighting 3 % 2 = 1 here.
    r.weighting = static_cast<std::uint8_t>((live.modeBits & 0x0F) % 2);
    r.speed = static_cast<std::uint8_t>((live.modeBits >> 4) % 2);
    r.lowLimit = live.lowLimit;
    r.highLimit = live.highLimit;
    return r;
}
