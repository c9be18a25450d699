/*
 * Makes the assessments that go with the statistics and writes them as JSON members or as lines of
 * text. ApplySurveyAssessment comes first for a survey, since it changes the options and returns
 * the spans and corrections that AssessForStats then works from. The result holds one optional per
 * assessment, and both writers print a section only where its optional is set. Times of readings
 * are written in the time base carried in the result. The two writers follow the same conditions
 * in the same order, so a change to one usually belongs in the other.
 */
#include "StatsAssessment.h"

#include "AssessmentSettings.h"
#include "CliCommand.h"
#include "CliText.h"
#include "SurveyExclusion.h"
#include "DeviceTime.h"
#include "RecordRowTexts.h"

#include <QStringList>
#include <cmath>

namespace {

// A figure to 0.1 as JSON; null where there is none (or none a number can give).
QString Number(const std::optional<double> &v)
{
    // JSON has no NaN or infinity, so those become null as a missing figure does; 65 is written as
    // 65.0.
    return v && std::isfinite(*v) ? QString::number(*v, 'f', 1) : QStringLiteral("null");
}

// The day is a count of days, turned into the second it starts on: day 2 gives 172800. It is
// formatted in the Instrument base whatever base the readings have.
QString DayText(std::int64_t day) { return FormatTime(day * 86400, TimeBase::Instrument, "%Y-%m-%d"); }

QString SpanVerdictJson(const SpanVerdict &v)
{
    return QStringLiteral("{\"level\":%1,\"limit\":%2,\"margin\":%3,\"verdict\":%4}")
        .arg(Number(v.level), Number(v.limit), Number(v.margin), JsonString(LimitVerdictText(v.verdict)));
}

QString DoseJson(const DoseFigure &f)
{
    // The first call fills %1 to %3 together, which leaves %4 as the lowest marker for the
    // seconds.
    return QStringLiteral("{\"dose\":%1,\"twa\":%2,\"projectedDose\":%3,\"seconds\":%4}")
        .arg(Number(f.dose), Number(f.twa), Number(f.projectedDose))
        .arg(f.seconds);
}

const char kSampleNote[] = "a logged reading is a sample, not the true maximum between samples";

QString CorrectionsJson(const RatingCorrections &c)
{
    return QStringLiteral("{\"tonal\":%1,\"impulsive\":%2,\"intermittent\":%3,\"other\":%4,\"total\":%5}")
        .arg(c.tonal)
        .arg(c.impulsive)
        .arg(c.intermittent)
        .arg(c.other)
        .arg(c.Total());
}

// Starts with a comma, so the result can only follow another member of an open object.
QString RatingJson(const BackgroundRating &r, TimeBase base)
{
    // A refused rating has this one member and no figures, so a reader of the JSON has to look for
    // "refused" first.
    if (!r.refusal.isEmpty())
        return QStringLiteral(",\"rating\":{\"refused\":%1}").arg(JsonString(r.refusal));
    const auto interval = [base](const ReferenceLevel &v) {
        return QStringLiteral("{\"start\":%1,\"seconds\":%2,\"level\":%3}")
            .arg(JsonString(RecordTimeText(v.start, base)))
            .arg(v.seconds)
            .arg(Number(v.level));
    };
    QStringList intervals;
    for (const ReferenceLevel &v : r.backgroundValues)
        intervals << interval(v);
    // r.background is passed twice, as the background and as the median, because the background is
    // the median of the listed intervals. Markers are filled from the lowest number up: the calls
    // take %1, %2, %3 to %10, then %11 and %12, so a new member means renumbering and keeping the
    // arguments in step.
    return QStringLiteral(",\"rating\":{\"background\":%1,\"backgroundValues\":{\"count\":%2,\"min\":%3,"
                          "\"median\":%4,\"max\":%5,\"intervals\":[%6]},\"specific\":%7,\"specificInterval\":%8,"
                          "\"corrections\":%9,\"rating\":%10,\"difference\":%11,\"estimate\":%12}")
        .arg(Number(r.background))
        .arg(r.backgroundValues.size())
        .arg(Number(r.backgroundMin), Number(r.background), Number(r.backgroundMax), intervals.join(QLatin1Char(',')),
             Number(r.specific), interval(r.specificInterval), CorrectionsJson(r.corrections), Number(r.rating))
        .arg(Number(r.difference), JsonString(RatingEstimateText(r.estimate)));
}

QString RatingText(const BackgroundRating &r, TimeBase base)
{
    QString text;
    const auto line = [&text](const QString &l) { text += l + QLatin1Char('\n'); };
    const auto dB = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" dB"); };
    line(QStringLiteral("Rating Against Background"));
    // The heading is already written, so a refused rating still shows under its title, with the
    // reason in place of the figures.
    if (!r.refusal.isEmpty()) {
        line(QStringLiteral("Rating: refused: ") + r.refusal);
        return text;
    }
    line(QStringLiteral("Background (LA90, median of %1 intervals): %2 (min %3, max %4)")
             .arg(r.backgroundValues.size())
             .arg(dB(r.background), dB(r.backgroundMin), dB(r.backgroundMax)));
    line(QStringLiteral("Specific (LAeq, highest interval, from %1 for %2 s): %3")
             .arg(RecordTimeText(r.specificInterval.start, base))
             .arg(r.specificInterval.seconds)
             .arg(dB(r.specific)));
    const RatingCorrections &c = r.corrections;
    line(QStringLiteral("Corrections: tonal %1, impulsive %2, intermittent %3, other %4 (%5 dB)")
             .arg(c.tonal)
             .arg(c.impulsive)
             .arg(c.intermittent)
             .arg(c.other)
             .arg(c.Total()));
    line(QStringLiteral("Rating Level: %1").arg(dB(r.rating)));
    line(QStringLiteral("Difference: %1: %2").arg(dB(r.difference), RatingEstimateText(r.estimate)));
    // A tab-separated table of the intervals behind the median above, one row each.
    line(QStringLiteral("Background Interval\tSeconds\tLA90(dB)"));
    for (const ReferenceLevel &v : r.backgroundValues)
        line(QStringLiteral("%1\t%2\t%3").arg(RecordTimeText(v.start, base)).arg(v.seconds).arg(QString::number(v.level, 'f', 1)));
    return text;
}

} // namespace

// Changes options in place and returns what the rating needs; it must run before options is used
// to choose the assessments.
RatingSpans ApplySurveyAssessment(const SurveyContents &contents, CliAssessOptions &options, const QString &command)
{
    QStringList problems;
    const AssessmentSettings stored = AssessmentSettingsOf(contents.settings, &problems);
    for (const QString &problem : problems)
        Err() << command << ": " << problem << '\n';
    // Stored limits are taken as a set or not at all, never merged: with only a day limit on the
    // command line, a stored night limit is not added. Any() keeps a stored set without limits
    // from switching the section on.
    if (!options.limits && stored.limits && stored.limits->Any())
        options.limits = stored.limits;
    // The rules the desktop program was asked to show of this survey, shown here too.
    if (stored.occupational && stored.occupational->Any())
        options.occupational = true;
    // Marks and conditions both feed this one list, from which the two calls below each pick a
    // single kind.
    const std::vector<SurveySpan> spans = SurveySpansOf(contents.marks, contents.conditions);
    RatingSpans rating;
    rating.residual = SurveyTimeSpansOf(spans, SurveyMarkKind::Residual);
    rating.specific = SurveyTimeSpansOf(spans, SurveyMarkKind::Specific);
    // Without stored corrections the rating goes on with a default RatingCorrections.
    rating.corrections = stored.corrections.value_or(RatingCorrections{});
    return rating;
}

StatsAssessment AssessForStats(AssessmentReadings readings, const CliAssessOptions &options,
                               const AssessmentPeriods &periods, const RatingSpans &rating)
{
    std::vector<std::uint8_t> counted;
    // Comes before the assessments, which all take the readings as prepared here. counted is not
    // named again but stays in scope until the last of them is done; keep it that way when moving
    // code.
    PrepareCounted(readings, counted);
    StatsAssessment a;
    a.base = readings.base;
    if (options.limits)
        a.limits = AssessLimits(readings, *options.limits, periods);
    if (options.occupational)
        a.occupational = AssessOccupational(readings);
    // The rating has no command-line switch: the spans passed in decide whether it is made.
    if (rating.Any())
        a.rating = RateAgainstBackground(readings, rating.residual, rating.specific, rating.corrections, periods);
    return a;
}

QString AssessmentJsonMembers(const StatsAssessment &a)
{
    // Each section adds its own leading comma, so the sections can be present in any combination
    // and the text stays empty when none is.
    QString json;
    if (a.limits) {
        const LimitsAssessment &l = *a.limits;
        QStringList periods;
        for (const PeriodVerdict &p : l.periods)
            periods << QStringLiteral("{\"day\":%1,\"period\":%2,\"level\":%3,\"limit\":%4,\"margin\":%5,\"verdict\":%6}")
                           .arg(JsonString(DayText(p.day)), JsonString(PeriodKey(p.period)), Number(p.level),
                                Number(p.limit), Number(p.margin), JsonString(LimitVerdictText(p.verdict)));
        // The object is left open here, because lden, lnight and nightMax are added only where
        // present; the brace after them closes it.
        json += QStringLiteral(",\"assessment\":{\"weighting\":%1,\"periods\":[%2],\"exceeding\":%3,\"worstMargin\":%4")
                    .arg(JsonString(QString::fromLatin1(LeqName(l.weighting))), periods.join(QLatin1Char(',')))
                    .arg(l.exceeding)
                    .arg(Number(l.worstMargin));
        if (l.lden)
            json += QStringLiteral(",\"lden\":") + SpanVerdictJson(*l.lden);
        if (l.lnight)
            json += QStringLiteral(",\"lnight\":") + SpanVerdictJson(*l.lnight);
        // nightMax is the limit, not a measured level. The member appears whenever that limit is
        // set, with an empty readings array if none are listed.
        if (l.nightMax) {
            QStringList times;
            for (const ReadingAbove &r : l.aboveNightMaxReadings)
                times << QStringLiteral("{\"time\":%1,\"level\":%2}").arg(JsonString(RecordTimeText(r.time, a.base)),
                                                                        Number(r.level));
            json += QStringLiteral(",\"nightMax\":{\"limit\":%1,\"count\":%2,\"readings\":[%3],\"note\":%4}")
                        .arg(Number(l.nightMax))
                        .arg(l.aboveNightMax)
                        .arg(times.join(QLatin1Char(',')), JsonString(QString::fromLatin1(kSampleNote)));
        }
        json += QLatin1Char('}');
    }
    if (a.occupational) {
        const OccupationalNoise &o = *a.occupational;
        // As with the rating, a refusal replaces all the figures.
        if (!o.refusal.isEmpty()) {
            json += QStringLiteral(",\"occupational\":{\"refused\":%1}").arg(JsonString(o.refusal));
        } else {
                QStringList verdicts;
                for (const OccupationalVerdict &v : o.verdicts)
                    verdicts << QStringLiteral("{\"rule\":%1,\"value\":%2,\"reached\":%3}")
                                    .arg(JsonString(v.rule), Number(v.value),
                                         v.reached ? QStringLiteral("true") : QStringLiteral("false"));
                // The doses and verdicts are already JSON and go in unquoted; fast and reached are
                // bare true or false.
                json += QStringLiteral(",\"occupational\":{\"oshaPel\":%1,\"oshaHc\":%2,\"niosh\":%3,\"laeq\":%4,\"lex8h\":%5,"
                                       "\"seconds\":%6,\"fast\":%7,\"verdicts\":[%8]}")
                            .arg(DoseJson(o.oshaPel), DoseJson(o.oshaHc), DoseJson(o.niosh), Number(o.laeq), Number(o.lex8h))
                            .arg(o.seconds)
                            .arg(o.fast ? QStringLiteral("true") : QStringLiteral("false"), verdicts.join(QLatin1Char(',')));
        }
    }
    if (a.rating)
        json += RatingJson(*a.rating, a.base);
    return json;
}

QString AssessmentText(const StatsAssessment &a)
{
    QString text;
    const auto line = [&text](const QString &l) { text += l + QLatin1Char('\n'); };
    // A dash marks a missing or non-finite figure, where the JSON has null.
    const auto dB = [](const std::optional<double> &v) {
        return v && std::isfinite(*v) ? QString::number(*v, 'f', 1) + QStringLiteral(" dB") : QStringLiteral("-");
    };
    if (a.limits) {
        const LimitsAssessment &l = *a.limits;
        const QString leq = QString::fromLatin1(LeqName(l.weighting));
        line(QStringLiteral("Assessment: limits per period (%1)").arg(leq));
        line(QStringLiteral("Day\tPeriod\t%1(dB)\tLimit(dB)\tMargin(dB)\tVerdict").arg(leq));
        for (const PeriodVerdict &p : l.periods) {
            // No unit here, since the column headings carry it.
            const auto figure = [](const std::optional<double> &v) {
                return v ? QString::number(*v, 'f', 1) : QStringLiteral("-");
            };
            line(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(DayText(p.day), PeriodKey(p.period), figure(p.level), figure(p.limit), figure(p.margin),
                          LimitVerdictText(p.verdict)));
        }
        line(QStringLiteral("Periods Exceeding: %1").arg(l.exceeding));
        line(QStringLiteral("Worst Margin: %1").arg(dB(l.worstMargin)));
        const auto span = [&](const char *name, const SpanVerdict &v) {
            line(QStringLiteral("%1: %2 (limit %3, margin %4): %5")
                     .arg(QLatin1String(name), dB(v.level), dB(v.limit), dB(v.margin), LimitVerdictText(v.verdict)));
        };
        if (l.lden)
            span("Lden", *l.lden);
        if (l.lnight)
            span("Lnight", *l.lnight);
        if (l.nightMax) {
            line(QStringLiteral("Night Readings Above %1: %2 (%3)").arg(dB(l.nightMax)).arg(l.aboveNightMax).arg(QLatin1String(kSampleNote)));
            for (const ReadingAbove &r : l.aboveNightMaxReadings)
                line(RecordTimeText(r.time, a.base) + QLatin1Char('\t') + QString::number(r.level, 'f', 1));
        }
    }
    if (a.occupational) {
        const OccupationalNoise &o = *a.occupational;
        if (!o.refusal.isEmpty()) {
            line(QStringLiteral("Occupational: refused: ") + o.refusal);
        } else {
            // The remark fills %2 only for Fast readings; otherwise an empty string does, and the
            // line ends after the seconds.
            line(QStringLiteral("Occupational: exposure time %1 s%2")
                     .arg(o.seconds)
                     .arg(o.fast ? QStringLiteral(" (Fast readings: these rules expect Slow)") : QString()));
            // Dose and projected dose are percentages while the TWA is a level, hence a second
            // formatter beside dB.
            const auto dose = [&](const char *name, const DoseFigure &f) {
                const auto pc = [](const std::optional<double> &v) {
                    return v && std::isfinite(*v) ? QString::number(*v, 'f', 1) + QStringLiteral(" %") : QStringLiteral("-");
                };
                line(QStringLiteral("%1: dose %2, TWA %3, projected to 8 h %4")
                         .arg(QLatin1String(name), pc(f.dose), dB(f.twa), pc(f.projectedDose)));
            };
            dose("OSHA PEL", o.oshaPel);
            dose("OSHA Hearing Conservation", o.oshaHc);
            dose("NIOSH REL", o.niosh);
            line(QStringLiteral("LAeq,Te: %1").arg(dB(o.laeq)));
            line(QStringLiteral("LEX,8h: %1").arg(dB(o.lex8h)));
            // Written for each occupational result that is not refused, whatever the verdicts; the
            // JSON has no such member.
            line(QStringLiteral("Note: the EU exposure limit value takes hearing protection into account, which the "
                                "logger cannot; peak values need a peak meter, which the logger is not"));
            for (const OccupationalVerdict &v : o.verdicts)
                line(QStringLiteral("%1 (%2): %3").arg(v.rule, QString::number(v.value, 'f', 1),
                                                       v.reached ? QStringLiteral("reached") : QStringLiteral("not reached")));
        }
    }
    // Appended directly, not through line, because RatingText already ends each of its lines and
    // another newline would leave a blank one.
    if (a.rating)
        text += RatingText(*a.rating, a.base);
    return text;
}
