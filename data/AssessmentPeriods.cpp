/*
 * Divides the day into three periods from their starting hours and weights levels by the length of
 * each. The arithmetic works on hours counted from the start of the day period, which turns
 * periods that run past midnight into a plain ascending range. PeriodOfHour, PeriodHours and the
 * level formula do not check their periods, so these should have passed ValidPeriods first, as the
 * ones from ParsePeriods have.
 */
#include "AssessmentPeriods.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kHours = 24;

// Hours after the day period's start, around the clock.
int SinceDayStart(int hour, const AssessmentPeriods &p) { return ((hour - p.day) % kHours + kHours) % kHours; }

bool IsHour(int hour) { return hour >= 0 && hour < kHours; }

QString Hour(int hour) { return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')); }

} // namespace

bool ValidPeriods(const AssessmentPeriods &p)
{
    if (!IsHour(p.day) || !IsHour(p.evening) || !IsHour(p.night))
        return false;
    // With 7,19,0 the offsets are 12 and 17, so a night starting at midnight is accepted; 7,23,19
    // gives 16 and 12 and is refused. Strict comparisons leave each period at least one hour.
    const int evening = SinceDayStart(p.evening, p), night = SinceDayStart(p.night, p);
    return evening > 0 && night > evening;
}

AssessmentPeriod PeriodOfHour(int hour, const AssessmentPeriods &p)
{
    const int h = SinceDayStart(hour, p);
    if (h < SinceDayStart(p.evening, p))
        return AssessmentPeriod::Day;
    return h < SinceDayStart(p.night, p) ? AssessmentPeriod::Evening : AssessmentPeriod::Night;
}

int PeriodHours(const AssessmentPeriods &p, AssessmentPeriod period)
{
    // For 7,19,23 the offsets are 12 and 16, giving 12, 4 and 8 hours, which add up to 24.
    const int evening = SinceDayStart(p.evening, p), night = SinceDayStart(p.night, p);
    switch (period) {
    case AssessmentPeriod::Day: return evening;
    case AssessmentPeriod::Evening: return night - evening;
    case AssessmentPeriod::Night: return kHours - night;
    }
    return 0;
}

std::optional<AssessmentPeriods> ParsePeriods(const QString &text)
{
    // At most two digits a field, so toInt cannot overflow; hours such as 99 match here and are
    // refused by ValidPeriods.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}),(\\d{1,2}),(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const AssessmentPeriods p{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    return ValidPeriods(p) ? std::optional<AssessmentPeriods>(p) : std::nullopt;
}

QString PeriodsSetting(const AssessmentPeriods &p)
{
    return Hour(p.day) + QLatin1Char(',') + Hour(p.evening) + QLatin1Char(',') + Hour(p.night);
}

QString PeriodSpanText(const AssessmentPeriods &p, AssessmentPeriod period)
{
    switch (period) {
    case AssessmentPeriod::Day: return Hour(p.day) + QLatin1Char('-') + Hour(p.evening);
    case AssessmentPeriod::Evening: return Hour(p.evening) + QLatin1Char('-') + Hour(p.night);
    case AssessmentPeriod::Night: return Hour(p.night) + QLatin1Char('-') + Hour(p.day);
    }
    return QString();
}

double DayEveningNightLevel(double day, double evening, double night, const AssessmentPeriods &p)
{
    // Relative to the largest term, so that levels far beyond any instrument's range still sum.
    const double e = evening + AssessmentPenalty::kEvening, n = night + AssessmentPenalty::kNight;
    // Every exponent is then zero or less, so pow cannot overflow, and the loudest term is exactly
    // 1. With valid periods that term lasts at least an hour, so the mean is at least 1/24 and the
    // logarithm is finite.
    const double ref = std::max({day, e, n});
    const auto energy = [ref](double level) { return std::pow(10.0, (level - ref) / 10.0); };
    const double mean = (PeriodHours(p, AssessmentPeriod::Day) * energy(day)
                         + PeriodHours(p, AssessmentPeriod::Evening) * energy(e)
                         + PeriodHours(p, AssessmentPeriod::Night) * energy(n))
                        / double(kHours);
    return ref + 10.0 * std::log10(mean);
}
