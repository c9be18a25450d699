/*
 * Turns summed-up noise statistics into the title and text pairs of a table, in one fixed order.
 * Both NoiseStatsRows overloads first choose the titles of the three rows that depend on the alarm
 * limits, then leave the building of the table to Rows. The overload that takes limit steps adds
 * one more row when the limits changed along the way. Nothing is measured or summed here and no
 * state is kept, so calls may come in any order.
 */
#include "StatsRows.h"

#include "RecordRowTexts.h"

#include <algorithm>

namespace {

QString Db(double level) { return QString::asprintf("%.1f dB", level); }

QString OptionalDb(const std::optional<double> &level)
{
    // A missing level must not show as a number: 0.0 dB would read as a measured value.
    return level ? Db(*level) : QStringLiteral("no readings");
}

QString Exceedance(const NoiseExceedance &e)
{
    // The share is a fraction of one: 12 readings over 90 seconds with a share of 0.125 give "12
    // (00:01:30, 12.5 %)".
    return QStringLiteral("%1 (%2, %3 %)")
        .arg(e.count)
        .arg(StatsDurationText(e.seconds))
        .arg(QString::asprintf("%.1f", e.share * 100.0));
}

// "Lday (07-19)".
QString PeriodTitle(const char *name, const AssessmentPeriods &periods, AssessmentPeriod period)
{
    // The name has to stay in front, since the row about changed limits finds its place by a title
    // starting with "Lday".
    return QLatin1String(name) + QStringLiteral(" (") + PeriodSpanText(periods, period) + QLatin1Char(')');
}

} // namespace

QString StatsDurationText(std::int64_t seconds)
{
    // 183845 seconds are 2 days and a rest of 11045, which splits into 3 hours, 4 minutes and 5
    // seconds.
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    const QString clock = QString::asprintf("%02d:%02d:%02d", int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return days > 0 ? QStringLiteral("%1 d %2").arg(days).arg(clock) : clock;
}

QString AlarmLimitsText(AlarmLimits limits)
{
    return QString::asprintf("%.1f - %.1f dB", double(limits.LowDb()), double(limits.HighDb()));
}

namespace {

// What the rows of the limits are titled by: a level each, or the limits' names.
struct LimitTitles {
    // Filled by position, so the order of the fields counts: two titles for the high limit, then
    // the one for the low.
    QString above;
    QString episodes;
    QString below;
};

LimitTitles TitlesOf(float lowLimit, float highLimit)
{
    return {QStringLiteral("Above ") + Db(highLimit), QStringLiteral("Episodes above ") + Db(highLimit),
            QStringLiteral("Below ") + Db(lowLimit)};
}

std::vector<StatsRow> Rows(const std::optional<NoiseStats> &stats, const LimitTitles &limits)
{
    // This lone row leaves the limit titles unused, and returning here lets everything below read
    // the statistics unchecked.
    if (!stats)
        return {{QStringLiteral("Readings"), QStringLiteral("0")}};
    const NoiseStats &s = *stats;
    // The period levels and Lden can each be absent while the other values are present, so only
    // they have a text for that case.
    return {
        {QStringLiteral("Readings"), QString::number(s.count)},
        {QStringLiteral("First"), RecordTimeText(s.firstTime, s.base)},
        {QStringLiteral("Last"), RecordTimeText(s.lastTime, s.base)},
        {QStringLiteral("Duration"), StatsDurationText(s.coveredSeconds)},
        {QStringLiteral("Leq"), Db(s.leq)},
        {QStringLiteral("Lmax"), Db(s.lmax) + QStringLiteral(" at ") + RecordTimeText(s.lmaxTime, s.base)},
        {QStringLiteral("Lmin"), Db(s.lmin) + QStringLiteral(" at ") + RecordTimeText(s.lminTime, s.base)},
        {QStringLiteral("L5"), Db(s.l5)},
        {QStringLiteral("L10"), Db(s.l10)},
        {QStringLiteral("L50"), Db(s.l50)},
        {QStringLiteral("L90"), Db(s.l90)},
        {QStringLiteral("L95"), Db(s.l95)},
        {limits.above, Exceedance(s.aboveHigh)},
        {limits.episodes, QString::number(s.episodesAboveHigh)},
        {limits.below, Exceedance(s.belowLow)},
        {PeriodTitle("Lday", s.periods, AssessmentPeriod::Day), OptionalDb(s.lday)},
        {PeriodTitle("Levening", s.periods, AssessmentPeriod::Evening), OptionalDb(s.levening)},
        {PeriodTitle("Lnight", s.periods, AssessmentPeriod::Night), OptionalDb(s.lnight)},
        {QStringLiteral("Lden"), s.lden ? Db(*s.lden) : QStringLiteral("needs readings in every period")},
    };
}

} // namespace

std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit)
{
    return Rows(stats, TitlesOf(lowLimit, highLimit));
}

std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, std::span<const AlarmLimitStep> limits)
{
    const AlarmLimits first = LimitsAt(limits, 0);
    // Missing statistics take this way too, so the code below has the full table to insert into.
    if (!stats || !LimitsChange(limits))
        return Rows(stats, TitlesOf(first.LowDb(), first.HighDb()));
    std::vector<StatsRow> rows = Rows(stats, {QStringLiteral("Above high limit"), QStringLiteral("Episodes above high limit"),
                                              QStringLiteral("Below low limit")});
    // The first step is the starting pair and not a change: three steps read as "Changed 2 times".
    const std::size_t changes = limits.size() - 1;
    const QString text = QStringLiteral("Changed %1 %2: %3 at the start, %4 at the end")
                             .arg(changes)
                             .arg(changes == 1 ? QStringLiteral("time") : QStringLiteral("times"))
                             .arg(AlarmLimitsText(first), AlarmLimitsText(limits.back().limits));
    // After the rows it names, before the periods' levels.
    const auto periods = std::find_if(rows.begin(), rows.end(),
                                      [](const StatsRow &row) { return row.title.startsWith(QLatin1String("Lday")); });
    // The insertion shifts the period rows down by one; had no title matched, the row would go at
    // the end.
    rows.insert(periods, {QStringLiteral("Alarm limits"), text});
    return rows;
}
