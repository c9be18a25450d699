#pragma once
// A small seeded generator (SplitMix64) whose sequence is the same on every platform and
// library, so a seed names one run of faults and one instrument's levels.

#include <cstdint>

class SimRandom
{
public:
    explicit SimRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        return Mix(m_state);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [0, n); 0 for n 0.
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }

    // The generator's mixing step, usable as a hash.
    static std::uint64_t Mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t m_state;
};
