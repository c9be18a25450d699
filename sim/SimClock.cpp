#include "SimClock.h"

#include "DeviceTime.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

SimClock::SimClock(HostMs host, double accel) : m_host(host ? std::move(host) : HostMs(&SystemMs)), m_accel(accel)
{
    const std::int64_t now = m_host();
    m_baseHostMs = now;
    m_baseDeviceMs = static_cast<std::int64_t>(CountFromTime(static_cast<std::int32_t>(now / 1000))) * 1000 + now % 1000;
}

std::int64_t SimClock::SystemMs() { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t SimClock::NowMs() const
{
    const double elapsed = static_cast<double>(m_host() - m_baseHostMs) * m_accel;
    return m_baseDeviceMs + static_cast<std::int64_t>(std::floor(elapsed));
}

std::uint32_t SimClock::Now() const
{
    const std::int64_t seconds = NowMs() / 1000;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(seconds, 0, 0xFFFFFFFFll));
}

void SimClock::Set(std::uint32_t count)
{
    m_baseHostMs = m_host();
    m_baseDeviceMs = static_cast<std::int64_t>(count) * 1000;
}

void SimClock::Restore(std::int64_t deviceMs, std::int64_t hostMs)
{
    m_baseDeviceMs = deviceMs;
    m_baseHostMs = hostMs;
}
