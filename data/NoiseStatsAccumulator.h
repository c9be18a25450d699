#pragma once
// The noise statistics of ComputeNoiseStats taken a reading at a time, for readings that come
// in order from a file too long to hold: the same figures, in memory bounded by what they show
// (a count per tenth of a dB for the percentiles, one sum per clock hour, the episodes when they
// are kept) rather than by the readings.
//
// The energies are summed relative to the loudest grid level so far (ComputeNoiseStats takes
// the loudest of all, known only at the end): a sum started under a quieter reference is carried
// over to the louder one when it next grows, which changes a level by a rounding error at most.

#include "NoiseStats.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class NoiseStatsAccumulator
{
public:
    // keepEpisodes false counts the episodes without listing them (a year of readings may hold
    // millions).
    NoiseStatsAccumulator(int intervalSeconds, const AssessmentPeriods &periods, TimeBase base,
                          bool keepEpisodes = true);

    // The next reading: its time on the base's clock, its level in dB and the limits in force
    // with it in whole tenths of a dB (std::numeric_limits' least and greatest for a limit no
    // reading passes).
    // seconds: the time it stands for, where readings come at different intervals (see
    // ComputeNoiseStats); the interval given at construction otherwise.
    void Add(std::int64_t time, float level, std::int64_t lowTenths, std::int64_t highTenths, int seconds);
    void Add(std::int64_t time, float level, std::int64_t lowTenths, std::int64_t highTenths)
    {
        Add(time, level, lowTenths, highTenths, m_interval);
    }
    void Add(std::int64_t time, float level, AlarmLimits limits, int seconds)
    {
        Add(time, level, limits.low, limits.high, seconds);
    }
    void Add(std::int64_t time, float level, AlarmLimits limits) { Add(time, level, limits.low, limits.high); }

    // Lists only the first count episodes (all are still counted): what a report shows of them.
    void ListFirstEpisodes(std::size_t count) { m_listed = count; }

    // Hands each kept episode to closed once the next one begins, keeping only the one still
    // open: Result() then lists that last one alone. For listing millions of them without
    // holding them (the caller keeps them where it likes).
    void SendClosedEpisodes(std::function<void(const NoiseEpisode &)> closed) { m_closed = std::move(closed); }

    std::int64_t Count() const { return m_count; }
    // The figures of the readings added so far; nothing before the first.
    std::optional<NoiseStats> Result() const;

private:
    // Energies relative to a reference level, which only grows.
    struct EnergySum {
        double sum = 0.0;
        double ref = 0.0;
        std::int64_t count = 0;
        std::int64_t weight = 0;  // the readings' weights (their seconds, at least one each)
        std::int64_t seconds = 0; // the seconds they stand for
    };
    struct HourRun {
        std::int64_t start;
        EnergySum energy;
    };
    void Raise(int maxTenths);
    double Energy(float level, int tenths);
    void AddEnergy(EnergySum &sum, double energy, std::int64_t weight, int seconds) const;

    int m_interval;
    AssessmentPeriods m_periods;
    TimeBase m_base;
    std::size_t m_listed; // episodes listed; those past it are counted alone

    std::int64_t m_count = 0;
    std::int64_t m_firstTime = 0, m_lastTime = 0;
    float m_lmax = 0.0f, m_lmin = 0.0f;
    std::int64_t m_lmaxTime = 0, m_lminTime = 0;
    int m_minTenths = 0, m_maxTenths = 0;
    std::vector<std::int64_t> m_histogram; // readings' weights at each grid level, 0 .. 65535 tenths
    std::int64_t m_above = 0, m_below = 0;
    std::int64_t m_aboveSeconds = 0, m_belowSeconds = 0, m_aboveWeight = 0, m_belowWeight = 0;
    bool m_wasAbove = false;
    int m_lastSeconds = 0; // the last reading's
    std::int64_t m_episodeCount = 0;
    std::vector<NoiseEpisode> m_episodes; // the last one only, unless they are kept
    std::function<void(const NoiseEpisode &)> m_closed;
    double m_ref = 0.0;                   // the loudest grid level so far, in dB
    std::vector<double> m_gridEnergy;     // by tenths, relative to m_ref where m_gridStamp says so
    std::vector<std::uint32_t> m_gridStamp;
    std::uint32_t m_generation = 1;       // grows with each new reference
    EnergySum m_all;
    std::array<EnergySum, 3> m_periodSums;
    std::vector<HourRun> m_hours;
    LocalClock m_clock;
};
