#include "SimLine.h"

#include <algorithm>
#include <thread>

SimLine::SimLine(bool modelled) : m_modelled(modelled) {}

std::chrono::nanoseconds SimLine::ByteTime(long long bytes, int rate)
{
    return std::chrono::nanoseconds(bytes * kBitsPerByte * 1'000'000'000LL / rate);
}

SimLine::Clock::time_point SimLine::Carry(long long bytes)
{
    const std::chrono::nanoseconds time = ByteTime(bytes);
    m_carried += time;
    // Bytes queue behind those still on the line; after a pause they start now, so idle time is
    // not credited.
    m_freeAt = std::max(m_freeAt, Clock::now()) + time;
    return m_freeAt;
}

void SimLine::Drain(Clock::time_point until) const
{
    // A sleep may end early (MinGW's rounds down to whole milliseconds), and the standard
    // library trusts a steady clock's single sleep: sleep again until the time has come.
    while (m_modelled && Clock::now() < until)
        std::this_thread::sleep_until(until);
}

void SimLine::Idle(std::chrono::milliseconds time) const
{
    if (m_modelled)
        std::this_thread::sleep_for(time);
}
