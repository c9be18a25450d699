#include "NoiseStats.h"

#include "DeviceTime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

using namespace NoiseMath;

namespace {

constexpr std::int64_t kDay = kDaySeconds;
constexpr std::int64_t kHour = kHourSeconds;

// A limit as whole tenths, rounded to the nearest; whenNaN stands for a limit no reading passes.
std::int64_t LimitTenths(float limit, std::int64_t whenNaN)
{
    const double tenths = static_cast<double>(limit) * 10.0;
    if (std::isnan(tenths))
        return whenNaN;
    return static_cast<std::int64_t>(std::clamp(std::round(tenths), -1e15, 1e15));
}

// A sum of relative energies, each reading weighing with its seconds, over count readings.
struct EnergySum {
    double sum = 0.0;
    std::int64_t weight = 0;
    int count = 0;
    void Add(double energy, std::int64_t readingWeight)
    {
        sum += energy * double(readingWeight);
        weight += readingWeight;
        ++count;
    }
    double Leq(double ref) const { return ref + 10.0 * std::log10(sum / double(weight)); }
    std::optional<double> LeqIfAny(double ref) const
    {
        return weight > 0 ? std::optional<double>(Leq(ref)) : std::nullopt;
    }
};

// Limits in whole tenths from a reading's place on.
struct TenthsStep {
    std::size_t from;
    std::int64_t low;
    std::int64_t high;
};

std::optional<NoiseStats> ComputeStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                       int intervalSeconds, std::span<const int> intervals,
                                       std::span<const TenthsStep> limits, const AssessmentPeriods &periods,
                                       TimeBase base);

} // namespace

int NoiseMath::LevelTenths(float level)
{
    const double tenths = static_cast<double>(level) * 10.0;
    if (!(tenths > 0.0))
        return 0;
    // level × 10 is exact in a double, so adding one half and cutting off rounds halves up as
    // lround would, without its call.
    return tenths >= kMaxTenths ? kMaxTenths : static_cast<int>(tenths + 0.5);
}

double NoiseMath::RelativeEnergy(double level, double ref) { return std::exp((level - ref) * (std::log(10.0) / 10.0)); }


double NoiseMath::Lden(double day, double evening, double night, const AssessmentPeriods &periods)
{
    // Each period weighs with its hours; the penalties apply to evening and night. Relative to
    // the largest term, as above.
    const double e = evening + AssessmentPenalty::kEvening, n = night + AssessmentPenalty::kNight;
    const double ref = std::max({day, e, n});
    const double mean = (PeriodHours(periods, AssessmentPeriod::Day) * RelativeEnergy(day, ref)
                         + PeriodHours(periods, AssessmentPeriod::Evening) * RelativeEnergy(e, ref)
                         + PeriodHours(periods, AssessmentPeriod::Night) * RelativeEnergy(n, ref))
                        / 24.0;
    return ref + 10.0 * std::log10(mean);
}

std::int64_t LocalClock::WallTime(std::int64_t t)
{
    if (t < m_from || t > m_to)
        Locate(t);
    return t + m_offset;
}

void LocalClock::Locate(std::int64_t t)
{
    const std::int64_t dayFirst = t - FloorMod(t, kDay), dayLast = dayFirst + kDay - 1;
    const std::int64_t atFirst = ZoneOffsetAt(dayFirst), atLast = ZoneOffsetAt(dayLast);
    std::int64_t lo = dayFirst, hi = dayLast, atLo = atFirst, atHi = atLast;
    // The day holds a change: halve the stretch around t until its ends agree, which puts one
    // end within a second of the change.
    while (atLo != atHi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (t <= mid) {
            hi = mid;
            atHi = ZoneOffsetAt(mid);
        } else {
            lo = mid + 1;
            atLo = ZoneOffsetAt(lo);
        }
    }
    // One change a day: the side of it t lies on holds up to that end of the day.
    if (atLo == atFirst)
        lo = dayFirst;
    if (atHi == atLast)
        hi = dayLast;
    m_from = lo;
    m_to = hi;
    m_offset = atLo;
}

std::optional<NoiseStats> ComputeNoiseStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                            int intervalSeconds, float lowLimit, float highLimit,
                                            const AssessmentPeriods &periods, TimeBase base)
{
    const TenthsStep limits[] = {{0, LimitTenths(lowLimit, LLONG_MIN), LimitTenths(highLimit, LLONG_MAX)}};
    return ComputeStats(times, levels, intervalSeconds, {}, limits, periods, base);
}

std::optional<NoiseStats> ComputeNoiseStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                            int intervalSeconds, std::span<const AlarmLimitStep> limits,
                                            const AssessmentPeriods &periods, TimeBase base,
                                            std::span<const int> intervals)
{
    std::vector<TenthsStep> tenths;
    tenths.reserve(std::max<std::size_t>(limits.size(), 1));
    for (const AlarmLimitStep &step : limits)
        tenths.push_back({std::size_t(std::max(step.from, 0)), step.limits.low, step.limits.high});
    if (tenths.empty())
        tenths.push_back({0, LLONG_MIN, LLONG_MAX});
    tenths.front().from = 0; // the first step holds for the readings before it too
    return ComputeStats(times, levels, intervalSeconds, intervals, tenths, periods, base);
}

namespace {

std::optional<NoiseStats> ComputeStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                       int intervalSeconds, std::span<const int> intervals,
                                       std::span<const TenthsStep> limits, const AssessmentPeriods &periods,
                                       TimeBase base)
{
    const std::size_t n = std::min(times.size(), levels.size());
    if (n == 0)
        return std::nullopt;

    NoiseStats s;
    s.count = static_cast<int>(n);
    s.firstTime = times[0];
    s.lastTime = times[n - 1];
    s.periods = periods;
    s.base = base;

    // The seconds each reading stands for, and the weight it has in the means and percentiles:
    // its seconds, and a file's reading that claims none (no instrument takes one) as a second,
    // so that every reading counts and no sum is empty.
    const auto secondsOf = [&](std::size_t i) {
        return std::max(i < intervals.size() ? intervals[i] : intervalSeconds, 0);
    };
    const auto weightOf = [&](std::size_t i) -> std::int64_t { return std::max(secondsOf(i), 1); };
    std::int64_t totalWeight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        s.coveredSeconds += secondsOf(i);
        totalWeight += weightOf(i);
    }

    // First pass: the grid levels, the extremes and the readings beyond the limits.
    std::int64_t high = limits.front().high, low = limits.front().low;
    std::size_t nextLimits = 1;
    std::vector<std::uint16_t> tenths(n);
    int minTenths = kMaxTenths, maxTenths = 0;
    std::size_t maxAt = 0, minAt = 0;
    bool wasAbove = false;
    std::int64_t aboveWeight = 0, belowWeight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] > levels[maxAt])
            maxAt = i;
        if (levels[i] < levels[minAt])
            minAt = i;
        const int t = LevelTenths(levels[i]);
        tenths[i] = static_cast<std::uint16_t>(t);
        minTenths = std::min(minTenths, t);
        maxTenths = std::max(maxTenths, t);
        for (; nextLimits < limits.size() && limits[nextLimits].from <= i; ++nextLimits) {
            high = limits[nextLimits].high;
            low = limits[nextLimits].low;
        }
        const bool above = t > high;
        if (above) {
            ++s.aboveHigh.count;
            s.aboveHigh.seconds += secondsOf(i);
            aboveWeight += weightOf(i);
            // The run goes on where this reading follows the last at that one's own interval.
            if (!wasAbove || !ReadingsAdjoin(times[i - 1], times[i], secondsOf(i - 1)))
                s.episodes.push_back({times[i], 0, levels[i]});
            s.episodes.back().seconds += secondsOf(i);
            s.episodes.back().lmax = std::max(s.episodes.back().lmax, levels[i]);
        }
        wasAbove = above;
        if (t < low) {
            ++s.belowLow.count;
            s.belowLow.seconds += secondsOf(i);
            belowWeight += weightOf(i);
        }
    }
    s.episodesAboveHigh = static_cast<int>(s.episodes.size());
    s.lmax = levels[maxAt];
    s.lmaxTime = times[maxAt];
    s.lmin = levels[minAt];
    s.lminTime = times[minAt];
    s.aboveHigh.share = double(aboveWeight) / double(totalWeight);
    s.belowLow.share = double(belowWeight) / double(totalWeight);

    // Percentiles: count the grid levels, then walk down from the loudest to each position.
    // Each grid level holds the time its readings stand for, so that the position is one of time.
    std::vector<std::int64_t> histogram(std::size_t(maxTenths - minTenths + 1), 0);
    for (std::size_t i = 0; i < n; ++i)
        histogram[std::size_t(tenths[i] - minTenths)] += weightOf(i);
    struct Percentile {
        std::int64_t n;
        float NoiseStats::*field;
    };
    const Percentile percentiles[] = {
        {5, &NoiseStats::l5}, {10, &NoiseStats::l10}, {50, &NoiseStats::l50}, {90, &NoiseStats::l90}, {95, &NoiseStats::l95}};
    std::int64_t passed = 0;
    std::size_t bin = histogram.size();
    for (const Percentile &p : percentiles) {
        const std::int64_t position = (p.n * totalWeight + 99) / 100; // 1-based, from the loudest
        while (passed < position)
            passed += histogram[--bin];
        s.*p.field = static_cast<float>(minTenths + int(bin)) / 10.0f;
    }

    // Energies: one exponential per grid level present, the histogram's bins reused for them; a
    // reading off the grid (not read from a record) gets its own.
    const double ref = static_cast<float>(maxTenths) / 10.0f;
    std::vector<double> gridEnergy(histogram.size(), 0.0);
    for (std::size_t b = 0; b < histogram.size(); ++b)
        if (histogram[b] != 0)
            gridEnergy[b] = RelativeEnergy(static_cast<float>(minTenths + int(b)) / 10.0f, ref);

    // Second pass: the sums over everything, each period of the day and each hour of the clock
    // the times were read from. The instrument's times are its wall clock already; the PC's are
    // read on the local clock, whose repeated autumn hour then starts twice (two runs, each
    // with its own first second) and whose skipped spring hour holds nothing.
    struct HourRun {
        std::int64_t start;
        EnergySum energy;
        std::int64_t seconds;
    };
    EnergySum all, sums[3];
    std::vector<HourRun> hours;
    LocalClock clock;
    for (std::size_t i = 0; i < n; ++i) {
        const int t = tenths[i];
        const double energy = levels[i] == static_cast<float>(t) / 10.0f ? gridEnergy[std::size_t(t - minTenths)]
                                                                          : RelativeEnergy(levels[i], ref);
        // A reading counts in the period and hour its own time falls in.
        const std::int64_t weight = weightOf(i);
        all.Add(energy, weight);
        const std::int64_t wall = base == TimeBase::Instrument ? times[i] : clock.WallTime(times[i]);
        sums[int(PeriodOfHour(int(FloorMod(wall, kDay) / kHour), periods))].Add(energy, weight);
        const std::int64_t hourStart = times[i] - FloorMod(wall, kHour);
        if (hours.empty() || hours.back().start != hourStart)
            hours.push_back({hourStart, {}, 0});
        hours.back().energy.Add(energy, weight);
        hours.back().seconds += secondsOf(i);
    }
    // Readings out of time order split an hour into several runs: put the runs in order and join
    // those of one hour.
    const auto notAfter = [](const HourRun &a, const HourRun &b) { return a.start >= b.start; };
    if (std::adjacent_find(hours.begin(), hours.end(), notAfter) != hours.end()) {
        std::stable_sort(hours.begin(), hours.end(), [](const HourRun &a, const HourRun &b) { return a.start < b.start; });
        std::vector<HourRun> joined;
        for (const HourRun &run : hours) {
            if (joined.empty() || joined.back().start != run.start)
                joined.push_back({run.start, {}, 0});
            joined.back().energy.sum += run.energy.sum;
            joined.back().energy.weight += run.energy.weight;
            joined.back().energy.count += run.energy.count;
            joined.back().seconds += run.seconds;
        }
        hours = std::move(joined);
    }
    s.hourly.reserve(hours.size());
    for (const HourRun &run : hours)
        s.hourly.push_back({run.start, run.energy.Leq(ref), run.energy.count, run.seconds});

    s.leq = all.Leq(ref);
    s.lday = sums[int(AssessmentPeriod::Day)].LeqIfAny(ref);
    s.levening = sums[int(AssessmentPeriod::Evening)].LeqIfAny(ref);
    s.lnight = sums[int(AssessmentPeriod::Night)].LeqIfAny(ref);
    if (s.lday && s.levening && s.lnight)
        s.lden = DayEveningNightLevel(*s.lday, *s.levening, *s.lnight, periods);
    return s;
}

} // namespace
