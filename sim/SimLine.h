#pragma once
// The serial line between bridge and instrument: every byte costs the time its 8N1 frame takes
// at the line's rate (start bit, 8 data bits, stop bit). With the line model on, the bridge
// waits that time; off, it only counts it.

#include <chrono>

class SimLine
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kBitsPerByte = 10; // 8N1
    static constexpr int kRate = 115200;

    explicit SimLine(bool modelled);

    // The line time of a number of bytes at a rate.
    static std::chrono::nanoseconds ByteTime(long long bytes, int rate = kRate);

    // Puts bytes on the line after whatever is still on it; returns when the line will have
    // carried them.
    Clock::time_point Carry(long long bytes);
    // Counts the line time of bytes whose timing the caller keeps itself.
    void Count(long long bytes, int rate = kRate) { m_carried += ByteTime(bytes, rate); }
    // Waits (when modelled) until that time. Needs no lock: the caller may release its own.
    void Drain(Clock::time_point until) const;
    // Waits (when modelled) for a time-out that passes with nothing on the line.
    void Idle(std::chrono::milliseconds time) const;

    bool Modelled() const { return m_modelled; }
    // The line time of everything carried so far.
    std::chrono::nanoseconds Carried() const { return m_carried; }

private:
    bool m_modelled;
    Clock::time_point m_freeAt{};
    std::chrono::nanoseconds m_carried{0};
};
