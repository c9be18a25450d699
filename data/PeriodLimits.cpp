/*
 * Judges noise levels against limits by day, evening and night period and over the whole span, and
 * converts the limits to and from their text form. AssessLimits makes two passes: the first places
 * the counted readings in periods by wall-clock time, the second gathers level and coverage per
 * period and hands the results to JudgePeriod. Energies are summed relative to the loudest counted
 * reading, so the same reference must be given back when a level is taken from a sum.
 */
#include "PeriodLimits.h"

#include "LocalTime.h"
#include "NoiseStats.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kDay = kDaySeconds;
constexpr std::int64_t kHour = kHourSeconds;
constexpr double kMaxLimit = 200.0;


struct Named {
    const char *name;
    std::optional<double> PeriodLimitSet::*field;
};
// Shared by the parser and the writer, so a name added here is both read and written; the order is
// the one PeriodLimitsSetting writes.
constexpr Named kNames[] = {{"day", &PeriodLimitSet::day},     {"evening", &PeriodLimitSet::evening},
                            {"night", &PeriodLimitSet::night}, {"lden", &PeriodLimitSet::lden},
                            {"lnight", &PeriodLimitSet::lnight}, {"nightmax", &PeriodLimitSet::nightMax}};

} // namespace

int PeriodOffsetHours(const AssessmentPeriods &p, AssessmentPeriod period)
{
    switch (period) {
    case AssessmentPeriod::Day: return 0;
    case AssessmentPeriod::Evening: return PeriodHours(p, AssessmentPeriod::Day);
    case AssessmentPeriod::Night: return PeriodHours(p, AssessmentPeriod::Day) + PeriodHours(p, AssessmentPeriod::Evening);
    }
    return 0;
}

// Steps back to the latest start of the day period, then forward to the period's own start. With
// day from 7, evening from 19 and night from 23, 02:00 lies 19 h after the previous date's 07:00,
// and 16 h on from there gives 23:00 of that previous date. FloorMod keeps the remainder positive
// for times before 1970 too.
PeriodPlace PeriodPlaceOf(std::int64_t wall, const AssessmentPeriods &p)
{
    const int hour = int(FloorMod(wall, kDay) / kHour);
    const AssessmentPeriod period = PeriodOfHour(hour, p);
    const std::int64_t sinceDayStart = FloorMod(wall - std::int64_t(p.day) * kHour, kDay);
    const std::int64_t cycleStart = wall - sinceDayStart; // the day period's start on the wall clock
    return {period, cycleStart + std::int64_t(PeriodOffsetHours(p, period)) * kHour};
}

void JudgePeriod(LimitsAssessment &a, PeriodVerdict v)
{
    // A period less than half covered gives no verdict.
    if (v.level && 2 * v.covered >= v.seconds) {
        const SpanVerdict sv = VerdictAgainst(v.level, v.limit);
        v.margin = sv.margin;
        v.verdict = sv.verdict;
        a.exceeding += v.verdict == LimitVerdict::Exceeds;
        // The margin is set here, since VerdictAgainst gives one whenever there is a level.
        a.worstMargin = a.worstMargin ? std::max(*a.worstMargin, *v.margin) : *v.margin;
    }
    // Listed even without a verdict; it then stays Incomplete with no margin.
    a.periods.push_back(v);
}

SpanVerdict VerdictAgainst(const std::optional<double> &level, double limit)
{
    SpanVerdict v;
    v.level = level;
    v.limit = limit;
    if (level) {
        // The difference is rounded before it is judged, so the verdict agrees with the margin
        // shown: 55.04 against 55 gives 0 and is Within, 55.06 gives 0.1 and Exceeds.
        const std::int64_t tenths = LevelTenthsOf(*level - limit);
        v.margin = double(tenths) / 10.0;
        v.verdict = tenths > 0 ? LimitVerdict::Exceeds : LimitVerdict::Within;
    }
    return v;
}

std::optional<double> PeriodLimitSet::ForPeriod(AssessmentPeriod period) const
{
    switch (period) {
    case AssessmentPeriod::Day: return day;
    case AssessmentPeriod::Evening: return evening;
    case AssessmentPeriod::Night: return night;
    }
    return std::nullopt;
}

std::optional<PeriodLimitSet> ParsePeriodLimits(const QString &text)
{
    // Takes no sign, no spaces and at most one decimal. An empty text splits into one empty part,
    // which does not match, so it gives nothing rather than a set without limits.
    static const QRegularExpression item(QStringLiteral("^([a-z]+)=(\\d{1,3}(?:\\.\\d)?)$"));
    PeriodLimitSet limits;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        const auto named = std::find_if(std::begin(kNames), std::end(kNames),
                                        [&](const Named &n) { return m.captured(1) == QLatin1String(n.name); });
        const double value = m.captured(2).toDouble();
        // The end of the table must be tested first, as the next test reads through named. A limit
        // already set means the name came twice.
        if (named == std::end(kNames) || limits.*(named->field) || value > kMaxLimit)
            return std::nullopt;
        limits.*(named->field) = value;
    }
    return limits;
}

QString PeriodLimitsSetting(const PeriodLimitSet &limits)
{
    QStringList parts;
    for (const Named &n : kNames)
        if (const std::optional<double> &v = limits.*(n.field))
            parts << QStringLiteral("%1=%2").arg(QLatin1String(n.name), QString::number(*v, 'f', 1));
    return parts.join(QLatin1Char(','));
}

QString LimitVerdictText(LimitVerdict verdict)
{
    switch (verdict) {
    case LimitVerdict::Within: return QStringLiteral("Within");
    case LimitVerdict::Exceeds: return QStringLiteral("Exceeds");
    case LimitVerdict::Incomplete: return QStringLiteral("Incomplete");
    }
    return QString();
}

QString PeriodKey(AssessmentPeriod period)
{
    switch (period) {
    case AssessmentPeriod::Day: return QStringLiteral("day");
    case AssessmentPeriod::Evening: return QStringLiteral("evening");
    case AssessmentPeriod::Night: return QStringLiteral("night");
    }
    return QString();
}

std::int64_t WallOf(std::int64_t t, TimeBase base)
{
    if (base == TimeBase::Instrument)
        return t;
    return t + ZoneOffsetAt(t);
}

std::int64_t TimeOfWall(std::int64_t wall, TimeBase base)
{
    if (base == TimeBase::Instrument)
        return wall;
    std::tm fields{};
    // Splitting the wall-clock count as if it were UTC gives back the date and time the local
    // clock showed.
    if (!UtcFields(wall, fields))
        return wall;
    // A negative value leaves it open whether summer time is in force at these fields.
    fields.tm_isdst = -1;
    const std::int64_t t = LocalTimeFromFields(fields);
    // -1 is taken as a failed conversion; the zone offset is then looked up as though wall were an
    // absolute time.
    return t == -1 ? wall - ZoneOffsetAt(wall) : t;
}

LimitsAssessment AssessLimits(const AssessmentReadings &r, const PeriodLimitSet &limits, const AssessmentPeriods &periods)
{
    LimitsAssessment a;
    a.weighting = r.weighting;
    const std::optional<double> ref = LoudestCounted(r);
    // With no reference level nothing can be summed; the result carries the weighting alone.
    if (!ref)
        return a;

    // Each counted reading's period, found on the wall clock; periods are numbered from the first
    // one touched, three a day.
    struct Slot {
        LeqSum sum;
        std::int64_t startWall = 0;
        std::int64_t end = 0; // the period's end on the readings' clock
        std::int64_t covered = 0;
    };
    const std::size_t n = r.Count();
    std::int64_t firstCycle = 0, lastCycle = 0;
    bool any = false;
    // Kept from the first pass for the second, because the slots can't be sized until the first
    // and last cycles are known.
    std::vector<std::int64_t> cycleOf(n, 0);
    std::vector<std::uint8_t> periodOf(n, 0);
    LocalClock clock;
    LeqSum whole[3];
    const std::int64_t nightMaxTenths = limits.nightMax ? LevelTenthsOf(*limits.nightMax) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!r.Counted(i))
            continue;
        const std::int64_t wall = r.base == TimeBase::Instrument ? r.times[i] : clock.WallTime(r.times[i]);
        const PeriodPlace place = PeriodPlaceOf(wall, periods);
        // Taking the offset off again returns to the day period's start, so a night starting at
        // 00:00 is still numbered with the date before.
        const std::int64_t cycle = FloorDiv(place.startWall - std::int64_t(PeriodOffsetHours(periods, place.period)) * kHour, kDay);
        cycleOf[i] = cycle;
        periodOf[i] = std::uint8_t(place.period);
        firstCycle = any ? std::min(firstCycle, cycle) : cycle;
        lastCycle = any ? std::max(lastCycle, cycle) : cycle;
        any = true;
        // Pooled by period over all days, for Lden and Lnight; the per-period verdicts use the
        // slots instead.
        whole[int(place.period)].Add(RelativeLevelEnergy(r.levels[i], *ref), r.IntervalAt(i));
        a.nightReadings += place.period == AssessmentPeriod::Night ? 1 : 0;
        if (limits.nightMax && place.period == AssessmentPeriod::Night && LevelTenthsOf(r.levels[i]) > nightMaxTenths) {
            if (a.aboveNightMax < kMaxListedAbove)
                a.aboveNightMaxReadings.push_back({r.times[i], r.levels[i]});
            ++a.aboveNightMax;
        }
    }

    const bool anyPeriodLimit = limits.day || limits.evening || limits.night;
    if (anyPeriodLimit) {
        // Three slots a cycle, gaps included: for cycles 100 to 102 there are 9, and the evening
        // of cycle 101 is slot (101 - 100) * 3 + 1 = 4.
        std::vector<Slot> slots(std::size_t(lastCycle - firstCycle + 1) * 3);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const std::int64_t cycleStartWall = (firstCycle + std::int64_t(k / 3)) * kDay + std::int64_t(periods.day) * kHour;
            const auto period = AssessmentPeriod(k % 3);
            slots[k].startWall = cycleStartWall + std::int64_t(PeriodOffsetHours(periods, period)) * kHour;
        }
        // A period's ends are looked up on the clock only where readings fall in it.
        std::vector<std::uint8_t> measured(slots.size(), 0);
        std::size_t firstSlot = slots.size(), lastSlot = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!r.Counted(i))
                continue;
            const std::size_t k = std::size_t(cycleOf[i] - firstCycle) * 3 + periodOf[i];
            Slot &s = slots[k];
            firstSlot = std::min(firstSlot, k);
            lastSlot = std::max(lastSlot, k);
            if (!measured[k]) {
                const int hours = PeriodHours(periods, AssessmentPeriod(periodOf[i]));
                s.end = TimeOfWall(s.startWall + std::int64_t(hours) * kHour, r.base);
                measured[k] = 1;
            }
            // A reading stands for its interval, but not beyond its period's end.
            const std::int64_t seconds = std::clamp<std::int64_t>(s.end - r.times[i], 0, r.IntervalAt(i));
            s.covered += seconds;
            // The energy is weighted by the full interval, although covered counts only the part
            // inside the period.
            s.sum.Add(RelativeLevelEnergy(r.levels[i], *ref), r.IntervalAt(i));
        }
        // Starts and ends at the slots that hold readings, so the first and last days get no empty
        // periods at their outer ends. Empty ones in between are listed, without a level.
        for (std::size_t k = firstSlot; k <= lastSlot; ++k) {
            const auto period = AssessmentPeriod(k % 3);
            const std::optional<double> limit = limits.ForPeriod(period);
            if (!limit)
                continue;
            const Slot &s = slots[k];
            const int hours = PeriodHours(periods, period);
            PeriodVerdict v;
            v.day = FloorDiv(s.startWall, kDay);
            v.period = period;
            // An unmeasured slot has no end looked up, so its length is the nominal hours; a
            // measured one is timed on the readings' clock and includes a clock change.
            v.seconds = measured[k] ? s.end - TimeOfWall(s.startWall, r.base) : std::int64_t(hours) * kHour;
            // Readings that overlap in time could add up to more than the period, hence the cap.
            v.covered = std::min(s.covered, v.seconds);
            v.level = s.sum.Leq(*ref);
            v.limit = *limit;
            JudgePeriod(a, v);
        }
    }

    const std::optional<double> lday = whole[0].Leq(*ref), levening = whole[1].Leq(*ref), lnight = whole[2].Leq(*ref);
    if (limits.lden) {
        std::optional<double> lden;
        // Lden needs a level for all three periods; without one of them its verdict is Incomplete.
        if (lday && levening && lnight)
            lden = DayEveningNightLevel(*lday, *levening, *lnight, periods);
        a.lden = VerdictAgainst(lden, *limits.lden);
    }
    if (limits.lnight)
        a.lnight = VerdictAgainst(lnight, *limits.lnight);
    a.nightMax = limits.nightMax;
    return a;
}
