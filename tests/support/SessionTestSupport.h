#pragma once
// What the session tests write: a start with a programmed block that names the instrument, and
// reading i of a session, different in every field from its neighbours.

#include "MonitorReading.h"
#include "MonitorSession.h"
#include "ParamBlock.h"

#include <QFile>
#include <QString>
#include <cstring>

// 14 December 2026 10:00:00 in Shanghai (02:00 UTC), in ms.
inline constexpr std::int64_t kSessionStartMs = 1'797'213'600'000;

inline MonitorStart SessionStart(int interval = 1, int minPolls = 1)
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    std::memcpy(start.params.serialNumber, "SN-0042", 8);
    const char16_t name[] = u"Site A";
    for (std::size_t i = 0; i < 6; ++i)
        start.params.testName[i] = std::uint16_t(name[i]);
    start.params.alarmHigh = 850;
    start.params.settingTime = 1'797'240'000;
    start.startMs = kSessionStartMs;
    start.pollInterval = interval;
    start.minPolls = minPolls;
    return start;
}

inline MonitorReading SessionReading(std::int64_t i)
{
    MonitorReading r;
    r.pcMs = kSessionStartMs + i * 1000 + (i * 37) % 200;
    r.deviceTime = std::uint32_t(1'797'242'400 + i);
    r.level = std::uint16_t(400 + (i * 73) % 500); // 40.0 .. 89.9 dB
    r.weighting = std::uint8_t(i % 2);
    r.speed = std::uint8_t((i / 2) % 2);
    r.lowLimit = 300;
    r.highLimit = 850;
    return r;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
