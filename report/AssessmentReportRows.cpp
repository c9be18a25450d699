/*
 * Turns the figures a SurveyReport holds into tables and notes of finished text. Each table
 * function first looks for its optional part of the report and returns an empty table, without
 * titles, when it is absent; the occupational and rating tables also give a single row in place of
 * the figures when a refusal is set. Cells are pushed in the order of the titles, so a column
 * added to one has to be added to the other. The verdicts arrive already decided and are only
 * worded here, except the night maximum's, which NightMaximumVerdict draws from two counts.
 */
#include "AssessmentReportRows.h"

#include "DeviceTime.h"
#include "RecordRowTexts.h"

#include <cmath>

namespace {

// Gives one decimal, or "-" for a value that is missing, infinite or not a number. The unit is
// added to a number only and brings its own leading space: 54.26 with " %" reads "54.3 %", a
// missing value just "-".
QString Figure(const std::optional<double> &v, const char *unit = "")
{
    return v && std::isfinite(*v) ? QString::number(*v, 'f', 1) + QLatin1String(unit) : QStringLiteral("-");
}

// day counts whole days, so 86400 times it is the second at which the day begins: day 2 gives
// 172800. The Instrument base is used because the day number is already one of wall time and must
// not be shifted by a time zone again.
QString DayText(std::int64_t day) { return FormatTime(day * 86400, TimeBase::Instrument, "%d/%m/%Y"); }

QString PeriodName(AssessmentPeriod p)
{
    // With no default label a compiler can warn when a period is added without a name here; a
    // value outside the three falls through to the empty text below.
    switch (p) {
    case AssessmentPeriod::Day: return QStringLiteral("Day");
    case AssessmentPeriod::Evening: return QStringLiteral("Evening");
    case AssessmentPeriod::Night: return QStringLiteral("Night");
    }
    return QString();
}

} // namespace

ReportTable AssessmentPeriodTable(const SurveyReport &report)
{
    ReportTable t;
    if (!report.assessment)
        return t;
    const LimitsAssessment &a = *report.assessment;
    // The weighting of the assessed readings names the level column, so the heading follows the
    // readings rather than a fixed Leq name.
    const QString leq = QString::fromLatin1(LeqName(a.weighting));
    t.titles = {QStringLiteral("Day"), QStringLiteral("Period"), leq + QStringLiteral(" (dB)"), QStringLiteral("Limit (dB)"),
                QStringLiteral("Margin (dB)"), QStringLiteral("Verdict")};
    // One row a period in the order of a.periods. The period's hours come from report.periods, so
    // these must be the periods the assessment was made with, or the text would not fit the
    // figures.
    for (const PeriodVerdict &p : a.periods)
        t.rows.push_back({DayText(p.day), PeriodName(p.period) + QLatin1Char(' ') + PeriodSpanText(report.periods, p.period),
                          Figure(p.level), Figure(p.limit), Figure(p.margin), LimitVerdictText(p.verdict)});
    return t;
}

// The counts decide, and the order of the tests matters: 2 readings above give "Exceeds" at once,
// 0 above out of 300 give "Within", and 0 out of 0 give "Incomplete".
QString NightMaximumVerdict(const LimitsAssessment &a)
{
    // Without a counted night reading nothing supports "Within".
    if (a.aboveNightMax > 0)
        return LimitVerdictText(LimitVerdict::Exceeds);
    return LimitVerdictText(a.nightReadings > 0 ? LimitVerdict::Within : LimitVerdict::Incomplete);
}

ReportTable AssessmentSummaryTable(const SurveyReport &report)
{
    ReportTable t;
    if (!report.assessment)
        return t;
    const LimitsAssessment &a = *report.assessment;
    t.titles = {QStringLiteral("Figure"), QStringLiteral("Level (dB)"), QStringLiteral("Limit (dB)"),
                QStringLiteral("Margin (dB)"), QStringLiteral("Verdict")};
    // Without judged periods a count of 0 exceeding would read like a good result, so both rows
    // are left out.
    if (!a.periods.empty()) {
        t.rows.push_back({QStringLiteral("Periods exceeding"), QString::number(a.exceeding), QString(), QString(), QString()});
        t.rows.push_back({QStringLiteral("Worst margin"), QString(), QString(), Figure(a.worstMargin), QString()});
    }
    // Lden and Lnight share this row form; each is shown only when the assessment holds it.
    const auto span = [&](const QString &name, const SpanVerdict &v) {
        t.rows.push_back({name, Figure(v.level), Figure(v.limit), Figure(v.margin), LimitVerdictText(v.verdict)});
    };
    if (a.lden)
        span(QStringLiteral("Lden"), *a.lden);
    if (a.lnight)
        span(QStringLiteral("Lnight"), *a.lnight);
    if (a.nightMax) {
        t.rows.push_back({QStringLiteral("Night readings above"), QString::number(a.aboveNightMax), Figure(a.nightMax),
                          QString(), NightMaximumVerdict(a)});
        // Two bounds hold here: the readings kept in the list and the rows the report allows. The
        // loop below therefore never reads past the list.
        const std::size_t listed = std::min<std::size_t>(a.aboveNightMaxReadings.size(), kReportEpisodeRows);
        for (std::size_t k = 0; k < listed; ++k)
            t.rows.push_back({QStringLiteral("  ") + RecordTimeText(a.aboveNightMaxReadings[k].time, report.survey.base),
                              Figure(a.aboveNightMaxReadings[k].level), QString(), QString(), QString()});
        // The remainder is taken from the full count, not from the list's size, so readings the
        // list does not hold are still told of: 40 above with 12 listed gives "and 28 more".
        if (a.aboveNightMax > int(listed))
            t.more = QStringLiteral("and %1 more night readings above the maximum").arg(a.aboveNightMax - int(listed));
    }
    return t;
}

QString OccupationalVerdictText(const OccupationalVerdict &v, const QString &unit)
{
    // As the rule words it: a limit is exceeded above its value (at it, it is not), an action
    // value reached at it.
    const QString value = QString::number(v.value, 'f', 0) + unit;
    if (v.atValue)
        return (v.reached ? QStringLiteral("at or above ") : QStringLiteral("below ")) + value;
    return (v.reached ? QStringLiteral("above ") : QStringLiteral("not above ")) + value;
}

ReportTable OccupationalTable(const SurveyReport &report, const OccupationalRuleSet &rules)
{
    ReportTable t;
    if (!report.occupational)
        return t;
    const OccupationalNoise &o = *report.occupational;
    t.titles = {QStringLiteral("Rule"), QStringLiteral("Figure"), QStringLiteral("Projected to 8 h"), QStringLiteral("Verdict")};
    // A refusal takes the place of all figures, and returning here also leaves out the exposure
    // line that is otherwise set at the end.
    if (!o.refusal.isEmpty()) {
        t.rows.push_back({QStringLiteral("Refused"), o.refusal, QString(), QString()});
        return t;
    }
    // Doses are judged in percent, so the verdict gets " %" as its unit although the TWA in the
    // same row is in dB(A).
    const auto dose = [&](const QString &name, const DoseFigure &f, const OccupationalVerdict &v) {
        t.rows.push_back({name, QStringLiteral("dose %1, TWA %2").arg(Figure(f.dose, " %"), Figure(f.twa, " dB(A)")),
                          Figure(f.projectedDose, " %"),
                          OccupationalVerdictText(v, QStringLiteral(" %"))});
    };
    // Verdicts are found by place, whichever rules are chosen: 0 for the OSHA PEL, 1 for the
    // action level, 2 for NIOSH, and from 3 on those for LEX,8h. Code that fills o.verdicts has to
    // keep this order, or a row would show another rule's verdict.
    if (rules.oshaPel)
        dose(QStringLiteral("OSHA PEL (90 dB, 5 dB)"), o.oshaPel, o.verdicts[0]);
    if (rules.oshaHc)
        dose(QStringLiteral("OSHA action level (80 dB threshold)"), o.oshaHc, o.verdicts[1]);
    if (rules.niosh)
        dose(QStringLiteral("NIOSH REL (85 dB, 3 dB)"), o.niosh, o.verdicts[2]);
    // The rule's switch stands in the loop condition, so no row is made when it is off. The rows
    // repeat the same LEX,8h figure and differ in rule and verdict; the projected column stays
    // empty, as that figure is a dose.
    for (std::size_t k = 3; rules.lex8h && k < o.verdicts.size(); ++k)
        t.rows.push_back({o.verdicts[k].rule, QStringLiteral("LEX,8h %1").arg(Figure(o.lex8h, " dB(A)")), QString(),
                          OccupationalVerdictText(o.verdicts[k], QStringLiteral(" dB(A)"))});
    t.more = QStringLiteral("Exposure time %1 s, LAeq,Te %2").arg(o.seconds).arg(Figure(o.laeq, " dB(A)"));
    return t;
}

ReportTable RatingTable(const SurveyReport &report)
{
    ReportTable t;
    if (!report.rating)
        return t;
    const BackgroundRating &r = *report.rating;
    t.titles = {QStringLiteral("Figure"), QStringLiteral("Level"), QStringLiteral("How")};
    if (!r.refusal.isEmpty()) {
        t.rows.push_back({QStringLiteral("Refused"), QString(), r.refusal});
        return t;
    }
    // Takes a plain number and so has no "-" for a missing one, unlike Figure; the rows using it
    // are reached only when the rating was not refused.
    const auto dB = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" dB"); };
    const TimeBase base = report.survey.base;
    t.rows.push_back({QStringLiteral("Background LA90"), dB(r.background),
                      QStringLiteral("median of %1 intervals, %2 to %3")
                          .arg(r.backgroundValues.size())
                          .arg(QString::number(r.backgroundMin, 'f', 1), QString::number(r.backgroundMax, 'f', 1))});
    // The specific level is that of a single interval, named by its start on the survey's clock
    // and its length in minutes: 900 s shows as 15.
    t.rows.push_back({QStringLiteral("Specific LAeq"), dB(r.specific),
                      QStringLiteral("highest interval, %1 for %2 min")
                          .arg(RecordTimeText(r.specificInterval.start, base))
                          .arg(r.specificInterval.seconds / 60)});
    const RatingCorrections &c = r.corrections;
    // The level column holds the sum of the corrections and the last column its four parts, so a
    // reader can check the rating level in the next row.
    t.rows.push_back({QStringLiteral("Corrections"), dB(c.Total()),
                      QStringLiteral("tonal %1, impulsive %2, intermittent %3, other %4")
                          .arg(c.tonal)
                          .arg(c.impulsive)
                          .arg(c.intermittent)
                          .arg(c.other)});
    t.rows.push_back({QStringLiteral("Rating level"), dB(r.rating), QStringLiteral("specific + corrections")});
    t.rows.push_back({QStringLiteral("Difference"), dB(r.difference), RatingEstimateText(r.estimate)});
    return t;
}

QStringList LimitsNotes(const SurveyReport &report)
{
    QStringList notes;
    // The remark belongs to the night maximum alone, so it is left out when no such limit was
    // assessed.
    if (report.assessment && report.assessment->nightMax)
        notes << QStringLiteral("A logged reading is a sample, not the true maximum between samples.");
    return notes;
}

QStringList OccupationalNotes(const SurveyReport &report)
{
    QStringList notes;
    // A refused assessment shows no figures, so there is nothing for these remarks to qualify.
    if (report.occupational && report.occupational->refusal.isEmpty()) {
        if (report.occupational->fast)
            notes << QStringLiteral("These readings were taken with Fast; the occupational rules expect Slow.");
        notes << QStringLiteral("The EU exposure limit value takes hearing protection into account, which the logger "
                                "cannot; peak values need a peak meter, which the logger is not.");
    }
    return notes;
}

QStringList AssessmentNotes(const SurveyReport &report) { return LimitsNotes(report) + OccupationalNotes(report); }
