#pragma once
// A monitoring session whose alarm limits were changed in its middle, as Set Parameters does
// while it runs: started at 30/130 dB, a gap, then 40/50 dB. Against its own limits it has
// three readings above the high limit in two episodes and one below the low limit; counted
// against the limits it started with, none.
//
//   reading  time (Shanghai)       level   limits
//   1        14/12/26 10:00:00     45.0    30/130
//   2        14/12/26 10:00:01     55.0    30/130   not above 130: the level of reading 4
//   3        14/12/26 10:00:02     60.0    30/130   not above 130: the level of reading 5
//   -        14/12/26 10:00:03     gap
//   4        14/12/26 10:00:04     55.0    40/50    above        \ one episode
//   5        14/12/26 10:00:05     60.0    40/50    above        /
//   6        14/12/26 10:00:06     50.0    40/50    at the limit: not above
//   7        14/12/26 10:00:07     38.0    40/50    below the low limit
//   8        14/12/26 10:00:08     52.0    40/50    above: a second episode

#include "MonitorSession.h"
#include "ParamBlock.h"

#include <QString>
#include <cstring>

namespace LimitChangeSession {

// 14 December 2026 10:00:00 in Shanghai (02:00 UTC).
inline constexpr std::int64_t kStartMs = 1'797'213'600'000;
inline constexpr std::int64_t kChangeSeconds = kStartMs / 1000 + 4; // reading 4, the first at 40/50

// Writes the session to path; false with why set when it could not be written.
inline bool Write(const QString &path, QString *why)
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    std::memcpy(start.params.serialNumber, "SN-0042", 8);
    start.params.alarmLow = 300;
    start.params.alarmHigh = 1300;
    start.params.intervalValue = 5; // the programmed recording, which the session is not
    start.params.totalRecords = 1000;
    start.startMs = kStartMs;
    start.pollInterval = 1;
    start.minPolls = 1;
    auto session = MonitorSession::Create(path, start, {}, why);
    if (!session)
        return false;
    struct Poll {
        std::uint16_t level; // 0: no answer
        std::uint16_t low, high;
    };
    const Poll polls[] = {{450, 300, 1300}, {550, 300, 1300}, {600, 300, 1300}, {0, 0, 0},   {550, 400, 500},
                          {600, 400, 500},  {500, 400, 500},  {380, 400, 500},  {520, 400, 500}};
    std::int64_t at = kStartMs;
    for (const Poll &p : polls) {
        MonitorReading r;
        r.pcMs = at;
        r.deviceTime = std::uint32_t(at / 1000);
        r.level = p.level;
        r.lowLimit = p.low;
        r.highLimit = p.high;
        if (!(p.level != 0 ? session->Append(r) : session->MarkGap(at)))
            return false;
        at += 1000;
    }
    return session->Close(at);
}

} // namespace LimitChangeSession
