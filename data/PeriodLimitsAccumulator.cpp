/*
 * Judges noise readings against limits per day, evening and night without keeping the readings
 * themselves. Add places each reading by its wall-clock time, feeds the whole-span sums and the
 * night maximum, and, when a day, evening or night limit is set, the slot of its own period.
 * Result can be asked for at any point: it leaves the sums as they are, walks the slots in key
 * order and then judges the whole span.
 */
#include "PeriodLimitsAccumulator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kDay = kDaySeconds;
constexpr std::int64_t kHour = kHourSeconds;

} // namespace

// m_nightMaxTenths is 0 without a night maximum, a value that is never compared, since Add tests
// m_limits.nightMax first.
PeriodLimitsAccumulator::PeriodLimitsAccumulator(const PeriodLimitSet &limits, const AssessmentPeriods &periods,
                                                 TimeBase base, LevelWeighting weighting)
    : m_limits(limits),
      m_periods(periods),
      m_base(base),
      m_weighting(weighting),
      m_anyPeriodLimit(limits.day || limits.evening || limits.night),
      m_nightMaxTenths(limits.nightMax ? LevelTenthsOf(*limits.nightMax) : 0)
{
}

std::int64_t PeriodLimitsAccumulator::SlotStartWall(std::int64_t key) const
{
    const std::int64_t cycle = FloorDiv(key, 3);
    const auto period = AssessmentPeriod(FloorMod(key, 3));
    // A cycle begins at hour m_periods.day, not at midnight. With day at 7 and a night offset of
    // 16, key 8 is cycle 2, night, and starts 48 + 7 + 16 = 71 hours in.
    return cycle * kDay + std::int64_t(m_periods.day) * kHour + std::int64_t(PeriodOffsetHours(m_periods, period)) * kHour;
}

void PeriodLimitsAccumulator::Add(std::int64_t time, float level, int seconds)
{
    // This comes before m_any is set, so a dropped reading cannot make Result report figures.
    if (seconds <= 0 || std::isnan(level))
        return;
    m_any = true;
    const std::int64_t wall = m_base == TimeBase::Instrument ? time : m_clock.WallTime(time);
    const PeriodPlace place = PeriodPlaceOf(wall, m_periods);
    m_whole[int(place.period)].Add(level, seconds);
    m_nightReadings += place.period == AssessmentPeriod::Night ? 1 : 0;
    if (m_limits.nightMax && place.period == AssessmentPeriod::Night && LevelTenthsOf(level) > m_nightMaxTenths) {
        // Only the list is capped; the count goes on.
        if (m_aboveNightMax < kMaxListedAbove)
            m_aboveNightMaxReadings.push_back({time, level});
        ++m_aboveNightMax;
    }
    if (!m_anyPeriodLimit)
        return;
    // Reverses SlotStartWall: a night starting at hour 71 less its offset 16 is 55, and 55 / 24
    // gives cycle 2.
    const std::int64_t cycle =
        FloorDiv(place.startWall - std::int64_t(PeriodOffsetHours(m_periods, place.period)) * kHour, kDay);
    const auto [at, added] = m_slots.try_emplace(cycle * 3 + int(place.period));
    Slot &s = at->second;
    // A period's ends are looked up on the clock once, at its first reading.
    if (added)
        s.end = TimeOfWall(place.startWall + std::int64_t(PeriodHours(m_periods, place.period)) * kHour, m_base);
    // A reading stands for its interval, but not beyond its period's end.
    s.covered += std::clamp<std::int64_t>(s.end - time, 0, seconds);
    s.sum.Add(level, seconds);
}

LimitsAssessment PeriodLimitsAccumulator::Result() const
{
    LimitsAssessment a;
    a.weighting = m_weighting;
    if (!m_any)
        return a;
    if (!m_slots.empty()) {
        // Every period from the first one read to the last, those without readings too.
        const std::int64_t first = m_slots.begin()->first, last = m_slots.rbegin()->first;
        auto next = m_slots.begin();
        for (std::int64_t k = first; k <= last; ++k) {
            const bool measured = next != m_slots.end() && next->first == k;
            // The slot is stepped past before the limit is looked at, so a period without a limit
            // does not leave next behind k.
            const Slot *s = measured ? &(next++)->second : nullptr;
            const auto period = AssessmentPeriod(FloorMod(k, 3));
            const std::optional<double> limit = m_limits.ForPeriod(period);
            if (!limit)
                continue;
            const std::int64_t startWall = SlotStartWall(k);
            PeriodVerdict v;
            v.day = FloorDiv(startWall, kDay);
            v.period = period;
            // A measured period has its real length on the clock, so a PC night of 8 hours in
            // which clocks go back counts 9.
            v.seconds = s ? s->end - TimeOfWall(startWall, m_base) : std::int64_t(PeriodHours(m_periods, period)) * kHour;
            // Overlapping readings can add up to more than the period.
            v.covered = s ? std::min(s->covered, v.seconds) : 0;
            v.level = s ? s->sum.Leq() : std::nullopt;
            v.limit = *limit;
            JudgePeriod(a, v);
        }
    }
    const std::optional<double> lday = m_whole[0].Leq(), levening = m_whole[1].Leq(), lnight = m_whole[2].Leq();
    if (m_limits.lden) {
        std::optional<double> lden;
        if (lday && levening && lnight)
            lden = DayEveningNightLevel(*lday, *levening, *lnight, m_periods);
        a.lden = VerdictAgainst(lden, *m_limits.lden);
    }
    if (m_limits.lnight)
        a.lnight = VerdictAgainst(lnight, *m_limits.lnight);
    a.nightMax = m_limits.nightMax;
    a.aboveNightMax = m_aboveNightMax;
    a.nightReadings = m_nightReadings;
    a.aboveNightMaxReadings = m_aboveNightMaxReadings;
    return a;
}
