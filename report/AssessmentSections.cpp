/*
 * Assesses a set of readings and arranges the results as titled sections of tables and notes.
 * AssessShownReadings fills a report, has AssessSurveyReport make the figures and then drops the
 * readings. AssessmentSections works from the figures and the clock that remain, so it can run
 * again on a kept report.
 */
#include "AssessmentSections.h"

#include "AssessmentReportRows.h"

SurveyReport AssessShownReadings(SurveyReadings survey, const AssessmentPeriods &periods,
                                 const AssessmentSettings &settings, std::span<const TimeSpan> excluded,
                                 RatingSpans rating)
{
    SurveyReport report;
    report.survey = std::move(survey);
    report.periods = periods;
    rating.corrections = settings.corrections.value_or(RatingCorrections{});
    const bool occupational = settings.occupational && settings.occupational->Any();
    // The survey and periods are stored above first, because this call can reach them only through
    // report.
    AssessSurveyReport(report, settings.limits, occupational, excluded, rating);
    report.occupationalRules = settings.occupational.value_or(OccupationalRuleSet{});
    // The rows name times on the readings' clock; the readings themselves are not needed again.
    SurveyReadings clock;
    clock.params = report.survey.params;
    clock.interval = report.survey.interval;
    clock.base = report.survey.base;
    report.survey = std::move(clock);
    return report;
}

std::vector<AssessmentSection> AssessmentSections(const SurveyReport &report, const OccupationalRuleSet &rules)
{
    std::vector<AssessmentSection> sections;
    if (report.assessment) {
        const QString leq = QString::fromLatin1(LeqName(report.assessment->weighting));
        sections.push_back({QStringLiteral("Limits per period (%1)").arg(leq),
                            {AssessmentPeriodTable(report), AssessmentSummaryTable(report)},
                            LimitsNotes(report)});
    }
    if (report.rating)
        sections.push_back({QStringLiteral("Rating against background"), {RatingTable(report)}, {}});
    // The rules come from the argument, not from report.occupationalRules; with none chosen the
    // section is left out even when the figures exist.
    if (report.occupational && rules.Any())
        sections.push_back({QStringLiteral("Occupational noise"), {OccupationalTable(report, rules)},
                            OccupationalNotes(report)});
    return sections;
}
