/*
 * Builds noise statistics from readings handed over one at a time, without storing the readings
 * themselves. Add puts each one into a histogram of tenths, the exceedance counts and the energy
 * sums; Result derives levels, percentiles and hourly values from these. Energies are relative to
 * the loudest grid level so far, which isn't known in advance, so each sum carries the reference
 * it was built under and is rescaled when it next grows. Readings have to come in reading order,
 * since episodes and hour runs are continued from the one before.
 */
#include "NoiseStatsAccumulator.h"

#include "DeviceTime.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

using namespace NoiseMath;

namespace {

constexpr std::int64_t kDay = kDaySeconds;
constexpr std::int64_t kHour = kHourSeconds;

} // namespace

// The arrays have a slot for each value LevelTenths can return, 0 to kMaxTenths, so tenths index
// them without a bounds check. m_listed is the number of episodes kept for Result: no limit, or
// none.
NoiseStatsAccumulator::NoiseStatsAccumulator(int intervalSeconds, const AssessmentPeriods &periods, TimeBase base,
                                             bool keepEpisodes)
    : m_interval(intervalSeconds), m_periods(periods), m_base(base), m_listed(keepEpisodes ? SIZE_MAX : 0),
      m_histogram(std::size_t(kMaxTenths) + 1, 0), m_gridEnergy(std::size_t(kMaxTenths) + 1, 0.0),
      m_gridStamp(std::size_t(kMaxTenths) + 1, 0)
{
}

// Moving to a new generation makes the cached energies stale without clearing the array. The sums
// are left alone here; AddEnergy rescales each one when it is next added to.
void NoiseStatsAccumulator::Raise(int maxTenths)
{
    m_maxTenths = maxTenths;
    m_ref = static_cast<float>(maxTenths) / 10.0f;
    ++m_generation; // every cached energy was relative to the old reference
}

// Relies on Add having called Raise for this reading first, so that m_ref is already the loudest
// grid level. A level of 60.04 has 600 tenths, differs from 60.0 and so bypasses the cache.
double NoiseStatsAccumulator::Energy(float level, int tenths)
{
    // One exponential per grid level under one reference; a reading off the grid gets its own.
    if (level != static_cast<float>(tenths) / 10.0f)
        return RelativeEnergy(level, m_ref);
    const std::size_t t = std::size_t(tenths);
    if (m_gridStamp[t] != m_generation) {
        m_gridEnergy[t] = RelativeEnergy(static_cast<float>(tenths) / 10.0f, m_ref);
        m_gridStamp[t] = m_generation;
    }
    return m_gridEnergy[t];
}

void NoiseStatsAccumulator::AddEnergy(EnergySum &sum, double energy, std::int64_t weight, int seconds) const
{
    // Rescaling leaves the level unchanged: going from 60 to 70 dB multiplies the sum by 0.1, and
    // the reference gains the 10 dB the logarithm loses.
    if (sum.ref != m_ref) { // begun under a quieter reference: carried over to this one
        sum.sum *= RelativeEnergy(sum.ref, m_ref);
        sum.ref = m_ref;
    }
    sum.sum += energy * double(weight);
    sum.weight += weight;
    sum.seconds += seconds;
    ++sum.count;
}

void NoiseStatsAccumulator::Add(std::int64_t time, float level, std::int64_t lowTenths, std::int64_t highTenths,
                                int readingSeconds)
{
    // Weighs with its seconds, one at least (as ComputeNoiseStats weighs it).
    const int seconds = std::max(readingSeconds, 0);
    const std::int64_t weight = std::max(seconds, 1);
    const int t = LevelTenths(level);
    if (m_count == 0) {
        m_firstTime = time;
        m_lmax = m_lmin = level;
        m_lmaxTime = m_lminTime = time;
        m_minTenths = t;
        Raise(t);
        for (EnergySum *sum : {&m_all, &m_periodSums[0], &m_periodSums[1], &m_periodSums[2]})
            sum->ref = m_ref;
    } else {
        // Strict comparisons keep the time of the first reading that reached the extreme.
        if (level > m_lmax) {
            m_lmax = level;
            m_lmaxTime = time;
        }
        if (level < m_lmin) {
            m_lmin = level;
            m_lminTime = time;
        }
        m_minTenths = std::min(m_minTenths, t);
        if (t > m_maxTenths)
            Raise(t);
    }
    // Bins hold weight in seconds, not a number of readings, so they add up to m_all.weight.
    m_histogram[std::size_t(t)] += weight;

    // Compared in rounded tenths: with a limit of 650, a level of 65.04 is 650 and not above, 65.1
    // is 651 and is.
    const bool above = t > highTenths;
    if (above) {
        ++m_above;
        m_aboveSeconds += seconds;
        m_aboveWeight += weight;
        // The gap is judged by the previous reading's interval: after one of 60 s, a reading up to
        // 90 s later continues the episode.
        if (!m_wasAbove || !ReadingsAdjoin(m_lastTime, time, m_lastSeconds)) {
            if (m_episodes.size() > m_listed) { // the open one alone was kept past those listed
                m_episodes.pop_back();
            } else if (m_closed && !m_episodes.empty()) {
                // An episode is handed over only when the next one begins. The latest therefore
                // stays in m_episodes, where its seconds and maximum can still grow, and is the
                // only one Result can list when m_closed is set.
                m_closed(m_episodes.back());
                m_episodes.pop_back();
            }
            m_episodes.push_back({time, 0, level});
            ++m_episodeCount;
        }
        m_episodes.back().seconds += seconds;
        m_episodes.back().lmax = std::max(m_episodes.back().lmax, level);
    }
    m_wasAbove = above;
    if (t < lowTenths) {
        ++m_below;
        m_belowSeconds += seconds;
        m_belowWeight += weight;
    }

    // The sums over everything, the period of the day and the clock hour (see ComputeNoiseStats).
    const double energy = Energy(level, t);
    AddEnergy(m_all, energy, weight, seconds);
    const std::int64_t wall = m_base == TimeBase::Instrument ? time : m_clock.WallTime(time);
    AddEnergy(m_periodSums[std::size_t(PeriodOfHour(int(FloorMod(wall, kDay) / kHour), m_periods))], energy, weight,
              seconds);
    // The hour is found on the wall clock but stored on the readings' own. At offset 5:30, time
    // 7200 reads 07:30 locally, so 1800 is taken off and the hour starts at 5400.
    const std::int64_t hourStart = time - FloorMod(wall, kHour);
    if (m_hours.empty() || m_hours.back().start != hourStart)
        m_hours.push_back({hourStart, {0.0, m_ref, 0, 0, 0}});
    AddEnergy(m_hours.back().energy, energy, weight, seconds);

    // Set last, because the episode test above needs the previous reading's time and seconds.
    m_lastTime = time;
    m_lastSeconds = seconds;
    ++m_count;
}

// Changes no state, so it can be called between readings and adding can go on afterwards.
std::optional<NoiseStats> NoiseStatsAccumulator::Result() const
{
    if (m_count == 0)
        return std::nullopt;
    const auto leq = [](const EnergySum &e) { return e.ref + 10.0 * std::log10(e.sum / double(e.weight)); };
    // An empty sum would give 0 / 0; one with a reading weighs at least 1.
    const auto leqIfAny = [&leq](const EnergySum &e) { return e.count ? std::optional<double>(leq(e)) : std::nullopt; };

    NoiseStats s;
    s.count = static_cast<int>(m_count);
    s.firstTime = m_firstTime;
    s.lastTime = m_lastTime;
    s.coveredSeconds = m_all.seconds;
    s.periods = m_periods;
    s.base = m_base;
    s.lmax = m_lmax;
    s.lmaxTime = m_lmaxTime;
    s.lmin = m_lmin;
    s.lminTime = m_lminTime;
    s.aboveHigh.count = static_cast<int>(m_above);
    s.belowLow.count = static_cast<int>(m_below);
    s.aboveHigh.seconds = m_aboveSeconds;
    s.belowLow.seconds = m_belowSeconds;
    // Divided by weight rather than covered seconds, which may be 0.
    s.aboveHigh.share = double(m_aboveWeight) / double(m_all.weight);
    s.belowLow.share = double(m_belowWeight) / double(m_all.weight);
    s.episodesAboveHigh = static_cast<int>(m_episodeCount);
    if (m_listed > 0) {
        s.episodes = m_episodes;
        if (s.episodes.size() > m_listed)
            s.episodes.resize(m_listed);
    }

    // Percentiles: walk down the counts from the loudest level to each position.
    struct Percentile {
        std::int64_t n;
        float NoiseStats::*field;
    };
    const Percentile percentiles[] = {
        {5, &NoiseStats::l5}, {10, &NoiseStats::l10}, {50, &NoiseStats::l50}, {90, &NoiseStats::l90}, {95, &NoiseStats::l95}};
    std::int64_t passed = 0;
    std::size_t bin = std::size_t(m_maxTenths) + 1;
    for (const Percentile &p : percentiles) {
        // Rounded up: for a total weight of 10, the positions are 1, 1, 5, 9 and 10. As they never
        // fall and never exceed the total, one downward walk serves them all and stops before the
        // bins run out.
        const std::int64_t position = (p.n * m_all.weight + 99) / 100; // 1-based, from the loudest, in time
        while (passed < position)
            passed += m_histogram[--bin];
        s.*p.field = static_cast<float>(int(bin)) / 10.0f;
    }

    // Hour runs out of time order are put in order and those of one hour joined.
    std::vector<HourRun> hours = m_hours;
    const auto notAfter = [](const HourRun &a, const HourRun &b) { return a.start >= b.start; };
    if (std::adjacent_find(hours.begin(), hours.end(), notAfter) != hours.end()) {
        std::stable_sort(hours.begin(), hours.end(), [](const HourRun &a, const HourRun &b) { return a.start < b.start; });
        std::vector<HourRun> joined;
        for (const HourRun &run : hours) {
            if (joined.empty() || joined.back().start != run.start) {
                joined.push_back(run);
                continue;
            }
            EnergySum &into = joined.back().energy;
            // Runs of one hour may have ended under different references. Both are brought to the
            // higher, so neither factor exceeds 1.
            const double ref = std::max(into.ref, run.energy.ref);
            into.sum = into.sum * RelativeEnergy(into.ref, ref) + run.energy.sum * RelativeEnergy(run.energy.ref, ref);
            into.ref = ref;
            into.count += run.energy.count;
            into.weight += run.energy.weight;
            into.seconds += run.energy.seconds;
        }
        hours = std::move(joined);
    }
    s.hourly.reserve(hours.size());
    for (const HourRun &run : hours)
        s.hourly.push_back({run.start, leq(run.energy), static_cast<int>(run.energy.count), run.energy.seconds});

    s.leq = leq(m_all);
    s.lday = leqIfAny(m_periodSums[std::size_t(AssessmentPeriod::Day)]);
    s.levening = leqIfAny(m_periodSums[std::size_t(AssessmentPeriod::Evening)]);
    s.lnight = leqIfAny(m_periodSums[std::size_t(AssessmentPeriod::Night)]);
    if (s.lday && s.levening && s.lnight)
        s.lden = Lden(*s.lday, *s.levening, *s.lnight, m_periods);
    return s;
}
