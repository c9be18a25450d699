/*
 * Assembles the SurveyReport that the layout later draws, from readings held whole, from figures
 * gathered while streaming, or from a survey file. The three makers settle the alarm limits first,
 * since the figures are counted against them, and hand the common parts to FinishReport last. A
 * survey file's report is an ordinary report over the readings left after exclusions, with the
 * statistics of all readings and the file's contents added. Assessments are a separate step on a
 * finished report and can be run again with other choices.
 */
#include "SurveyReport.h"

#include "SurveyTrendBands.h"

#include "CTestCtrl.h"
#include "ParamTexts.h"
#include "ReportDigestBuilder.h"
#include "SurveyReportRows.h"

namespace {

// The parts every report shares: the program, when, the periods, the first limits and the title.
void FinishReport(SurveyReport &report, const QString &title, const AssessmentPeriods &periods, std::int64_t now)
{
    report.program = ReportProgramText();
    report.madeAt = now;
    report.periods = periods;
    // Needs at least one step of limits, so the makers set them before calling; front() on an
    // empty list is undefined.
    const AlarmLimits first = report.limits.front().limits;
    report.lowLimit = first.LowDb();
    report.highLimit = first.HighDb();
    report.title = title;
    // The title falls back in steps: the one given, then the first source's test name, then
    // kUntitled. The survey must already be in the report for the middle step.
    if (report.title.isEmpty() && !report.survey.sources.empty()) {
        ParamTexts texts;
        BuildParamTexts(texts, &report.survey.sources.front().params, kNoiseLoggerType);
        report.title = texts[RowTestName];
    }
    if (report.title.isEmpty())
        report.title = QLatin1String(ReportTexts::kUntitled);
}

} // namespace

SurveyReport MakeSurveyReport(SurveyReadings survey, const QString &title, const AssessmentPeriods &periods,
                              std::int64_t now)
{
    SurveyReport report;
    // The figures count readings: a session's gaps hold none.
    KeptReadings readings = SurveyReadingsOnly(survey);
    // Readings handed over without their limits have the settings' for all.
    report.limits = readings.limits.empty() ? SteadyLimits({survey.params.alarmLow, survey.params.alarmHigh})
                                            : std::move(readings.limits);
    report.stats = ComputeNoiseStats(readings.times, readings.levels, survey.interval, report.limits, periods, survey.base,
                                     readings.intervals);
    // The statistics and the digest both read the survey, so it is moved into the report only
    // after them.
    report.digest = DigestSurvey(survey, report.limits, periods, kReportGapRows);
    report.survey = std::move(survey);
    FinishReport(report, title, periods, now);
    return report;
}

SurveyReport MakeStreamedSurveyReport(SurveyReadings header, std::optional<NoiseStats> stats, ReportDigest digest,
                                      const QString &title, const AssessmentPeriods &periods, std::int64_t now)
{
    SurveyReport report;
    // Copied out of the digest, not moved, because the digest goes into the report next with its
    // own limits intact.
    report.limits = digest.limits.empty() ? SteadyLimits({header.params.alarmLow, header.params.alarmHigh}) : digest.limits;
    report.stats = std::move(stats);
    report.digest = std::move(digest);
    report.survey = std::move(header);
    FinishReport(report, title, periods, now);
    return report;
}

QString ReportProgramText() { return QLatin1String(ReportTexts::kProgram) + QLatin1Char(' ') + QLatin1String(ORV_VERSION); }

void AssessSurveyReport(SurveyReport &report, const std::optional<PeriodLimitSet> &limits, bool occupational,
                        std::span<const TimeSpan> excluded, const RatingSpans &rating)
{
    // Works on the readings held in the report; one that streamed holds none, so this finds
    // nothing to assess there.
    const KeptReadings kept = SurveyReadingsOnly(report.survey);
    AssessmentReadings readings = AssessmentReadingsOfSurvey(kept, report.survey);
    // Exclusions have to be set before PrepareCounted, which works from these readings.
    readings.excluded = TimeSpanSet(excluded);
    std::vector<std::uint8_t> counted;
    PrepareCounted(readings, counted);
    // Earlier results are dropped first, so a second call that asks for less leaves no stale
    // verdicts behind.
    report.assessment.reset();
    report.occupational.reset();
    report.rating.reset();
    if (rating.Any())
        report.rating = RateAgainstBackground(readings, rating.residual, rating.specific, rating.corrections, report.periods);
    if (limits && limits->Any())
        report.assessment = AssessLimits(readings, *limits, report.periods);
    if (occupational)
        report.occupational = AssessOccupational(readings);
}

SurveyReport MakeSurveyFileReport(const SurveyReadings &survey, SurveyContents contents, const QString &title,
                                  const AssessmentPeriods &periods, std::int64_t now)
{
    const KeptReadings all = SurveyReadingsOnly(survey);
    const std::vector<SurveySpan> spans = SurveySpansOf(contents.marks, contents.conditions);
    SurveyFigures figures = ComputeSurveyFigures(all, survey.interval, spans, periods);
    // Limits go by a reading's place, so the full set keeps its own steps apart from those of the
    // shortened survey.
    const AlarmLimitSteps limits =
        all.limits.empty() ? SteadyLimits({survey.params.alarmLow, survey.params.alarmHigh}) : all.limits;
    std::optional<NoiseStats> allStats =
        ComputeNoiseStats(all.times, all.levels, survey.interval, limits, periods, survey.base, all.intervals);
    // The bits mark the excluded readings and are used here before they are released. An empty
    // title takes the file's own, which is read before contents is moved away below.
    SurveyReport report = MakeSurveyReport(SurveyWithoutExcluded(survey, figures.bits),
                                           title.isEmpty() ? contents.facts.title : title, periods, now);
    // The kinds by place and the counted copy are not needed past here.
    figures.bits = {};
    figures.counted = {};
    // Bands are placed among the times that remain after exclusions, so they need the finished
    // report's survey and not the one passed in.
    report.bands = SurveyTrendPlacesOf(report.survey.times, spans);
    report.contents = std::move(contents);
    report.figures = std::move(figures);
    report.allStats = std::move(allStats);
    report.allLimits = limits;
    return report;
}
