#pragma once
// The simulated instrument's own clock: an instrument time count that runs from where it was
// set, optionally faster than the PC's clock. Reads the PC's clock through a function so tests
// can drive it.

#include <cstdint>
#include <functional>

class SimClock
{
public:
    // Milliseconds since 1970 UTC on the PC.
    using HostMs = std::function<std::int64_t()>;

    // Starts at the PC's local wall-clock time, as if the PC had just set it.
    SimClock(HostMs host, double accel);

    // The instrument's time count (whole seconds).
    std::uint32_t Now() const;
    // The instrument's time in milliseconds of its own count.
    std::int64_t NowMs() const;
    void Set(std::uint32_t count);

    // What the clock keeps between runs: its reading and the PC's time at that reading.
    std::int64_t HostNowMs() const { return m_host(); }
    void Restore(std::int64_t deviceMs, std::int64_t hostMs);

    double Accel() const { return m_accel; }

    // The PC's real clock.
    static std::int64_t SystemMs();

private:
    HostMs m_host;
    double m_accel;
    std::int64_t m_baseDeviceMs = 0;
    std::int64_t m_baseHostMs = 0;
};
