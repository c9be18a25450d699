/*
 * Sums readings into days, one at a time, and turns the sums into levels at the end. Add finds the
 * reading's day by wall time and adds its energy, weighted by seconds, to the whole day's sum and
 * to that of its period; Rows only reads the sums. Each sum carries the reference its energies are
 * relative to, and Energy caches the costly part per grid level.
 */
#include "ReportDayLevels.h"

#include <algorithm>
#include <cmath>

using namespace NoiseMath;

ReportDayLevels::ReportDayLevels(const AssessmentPeriods &periods, TimeBase base)
    : m_periods(periods), m_base(base), m_gridEnergy(std::size_t(kMaxTenths) + 1, 0.0),
      m_gridStamp(std::size_t(kMaxTenths) + 1, 0)
{
}

double ReportDayLevels::Energy(float level, int tenths, double ref)
{
    // One exponential per grid level while the reference holds (the days come in runs); a
    // reading off the grid gets its own.
    if (level != static_cast<float>(tenths) / 10.0f)
        return RelativeEnergy(level, ref);
    // A new generation makes every cached energy stale at once without clearing the table. Stamps
    // start at 0, so the generation has to be at least 1 before the first lookup.
    if (m_generation == 0 || ref != m_cacheRef) {
        m_cacheRef = ref;
        ++m_generation;
    }
    const std::size_t t = std::size_t(tenths);
    if (m_gridStamp[t] != m_generation) {
        m_gridEnergy[t] = RelativeEnergy(static_cast<float>(tenths) / 10.0f, ref);
        m_gridStamp[t] = m_generation;
    }
    return m_gridEnergy[t];
}

void ReportDayLevels::Add(std::int64_t time, float level, int seconds)
{
    const std::int64_t weight = std::max(seconds, 1);
    const std::int64_t wall = m_base == TimeBase::Instrument ? time : m_clock.WallTime(time);
    const std::int64_t number = FloorDiv(wall, kDaySeconds);
    const int t = LevelTenths(level);
    if (!m_current || number != m_currentNumber) {
        // The pointer may be kept between calls because a std::map does not move its entries when
        // others are added.
        m_current = &m_days[number];
        m_currentNumber = number;
    }
    Day &day = *m_current;
    if (day.count == 0) {
        day.firstTime = time;
        day.lmax = level;
        day.maxTenths = t;
        day.ref = static_cast<float>(t) / 10.0f;
        for (EnergySum &sum : day.sums)
            sum.ref = day.ref;
    } else {
        if (level > day.lmax)
            day.lmax = level;
        if (t > day.maxTenths) {
            day.maxTenths = t;
            day.ref = static_cast<float>(t) / 10.0f;
        }
    }
    ++day.count;
    const double energy = Energy(level, t, day.ref);
    // Place 0 is the whole day, so the period's own place is moved up by one; Rows uses the same
    // shift.
    const std::size_t period = 1 + std::size_t(PeriodOfHour(int(FloorMod(wall, kDaySeconds) / kHourSeconds), m_periods));
    for (EnergySum *sum : {&day.sums[0], &day.sums[period]}) {
        // Only the sums being added to are rescaled: a sum of 100 relative to 60 dB becomes 10
        // relative to 70 dB. The others keep their older reference, which stays right because Rows
        // reads each sum with its own.
        if (sum->ref != day.ref) { // begun under a quieter reference: carried over to this one
            sum->sum *= RelativeEnergy(sum->ref, day.ref);
            sum->ref = day.ref;
        }
        sum->sum += energy * double(weight);
        sum->weight += weight;
        ++sum->count;
    }
}

std::vector<ReportDayRow> ReportDayLevels::Rows() const
{
    // A sum of 30 over 60 s relative to 70 dB is 70 + 10 log10(0.5), about 67.0 dB. The weight
    // must not be 0, hence the count test for the periods.
    const auto leq = [](const EnergySum &e) { return e.ref + 10.0 * std::log10(e.sum / double(e.weight)); };
    const auto leqIfAny = [&leq](const EnergySum &e) { return e.count ? std::optional<double>(leq(e)) : std::nullopt; };
    std::vector<ReportDayRow> rows;
    rows.reserve(m_days.size());
    for (const auto &[number, day] : m_days) {
        ReportDayRow row;
        row.firstTime = day.firstTime;
        row.count = day.count;
        row.leq = leq(day.sums[0]);
        row.lday = leqIfAny(day.sums[1 + std::size_t(AssessmentPeriod::Day)]);
        row.levening = leqIfAny(day.sums[1 + std::size_t(AssessmentPeriod::Evening)]);
        row.lnight = leqIfAny(day.sums[1 + std::size_t(AssessmentPeriod::Night)]);
        if (row.lday && row.levening && row.lnight)
            row.lden = DayEveningNightLevel(*row.lday, *row.levening, *row.lnight, m_periods);
        row.lmax = day.lmax;
        rows.push_back(row);
    }
    return rows;
}
