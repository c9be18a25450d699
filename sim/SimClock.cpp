#include "SimClock.h"

#include "DeviceTime.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

SimClock::SimClock(HostMs host, double accel) : m_host(host ? std::move(host) : HostMs(&SystemMs)), m_accel(accel)
{
    const std::int64_t now = m_host();
    m_baseHostMs = now;
    // A PC clock beyond what a count holds starts it at that end, as far as an instrument could
    // have been set (Now() holds it there).
    const std::optional<std::uint32_t> count = CountFromTime(now / 1000);
    const std::int64_t seconds = count ? std::int64_t(*count) : (now < 0 ? 0 : kLastCountSecond);
    m_baseDeviceMs = seconds * 1000 + now % 1000;
}

std::int64_t SimClock::SystemMs() { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t SimClock::NowMs() const
{
    // A reading restored from a state file may lie anywhere in 64 bits, far from the PC's
    // clock: the arithmetic saturates at ±2^62 ms (some hundred million years) instead of
    // overflowing. Readings of a clock that was set or started here are far inside that and
    // come out exact (doubles hold whole numbers up to 2^53).
    constexpr double kLimitMs = 0x1p62;
    const double elapsed = (static_cast<double>(m_host()) - static_cast<double>(m_baseHostMs)) * m_accel;
    const double ms = static_cast<double>(m_baseDeviceMs) + std::floor(elapsed);
    if (std::fabs(ms) < 0x1p53 && std::fabs(elapsed) < kLimitMs)
        return m_baseDeviceMs + static_cast<std::int64_t>(std::floor(elapsed));
    return static_cast<std::int64_t>(std::clamp(ms, -kLimitMs, kLimitMs));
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
