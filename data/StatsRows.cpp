#include "StatsRows.h"

#include "RecordRowTexts.h"

namespace {

QString Db(double level) { return QString::asprintf("%.1f dB", level); }

QString OptionalDb(const std::optional<double> &level)
{
    return level ? Db(*level) : QStringLiteral("no readings");
}

QString Exceedance(const NoiseExceedance &e)
{
    return QStringLiteral("%1 (%2, %3 %)")
        .arg(e.count)
        .arg(StatsDurationText(e.seconds))
        .arg(QString::asprintf("%.1f", e.share * 100.0));
}

// "Lday (07-19)".
QString PeriodTitle(const char *name, const AssessmentPeriods &periods, AssessmentPeriod period)
{
    return QLatin1String(name) + QStringLiteral(" (") + PeriodSpanText(periods, period) + QLatin1Char(')');
}

} // namespace

QString StatsDurationText(std::int64_t seconds)
{
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    const QString clock = QString::asprintf("%02d:%02d:%02d", int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return days > 0 ? QStringLiteral("%1 d %2").arg(days).arg(clock) : clock;
}

std::vector<StatsRow> NoiseStatsRows(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit)
{
    if (!stats)
        return {{QStringLiteral("Readings"), QStringLiteral("0")}};
    const NoiseStats &s = *stats;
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
        {QStringLiteral("Above ") + Db(highLimit), Exceedance(s.aboveHigh)},
        {QStringLiteral("Episodes above ") + Db(highLimit), QString::number(s.episodesAboveHigh)},
        {QStringLiteral("Below ") + Db(lowLimit), Exceedance(s.belowLow)},
        {PeriodTitle("Lday", s.periods, AssessmentPeriod::Day), OptionalDb(s.lday)},
        {PeriodTitle("Levening", s.periods, AssessmentPeriod::Evening), OptionalDb(s.levening)},
        {PeriodTitle("Lnight", s.periods, AssessmentPeriod::Night), OptionalDb(s.lnight)},
        {QStringLiteral("Lden"), s.lden ? Db(*s.lden) : QStringLiteral("needs readings in every period")},
    };
}
