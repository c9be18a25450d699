#pragma once
// What a survey report is made of: the readings kept (one recording or several taken as one),
// the recordings they came from, the figures of the Statistics dock over them, the periods those
// were summed over, a title and when and by what the report was made. Pure.

#include "AssessmentPeriods.h"
#include "AssessmentSettings.h"
#include "BackgroundRating.h"
#include "NoiseStats.h"
#include "OccupationalNoise.h"
#include "PeriodLimits.h"
#include "RecordTrend.h"
#include "ReportDigest.h"
#include "SurveyContents.h"
#include "SurveyFigures.h"
#include "SurveyReadings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ReportTexts {
inline constexpr char kProgram[] = "Orvelin Communication Tool";
inline constexpr char kUntitled[] = "Noise survey"; // the title when the recordings name no test
} // namespace ReportTexts

// A trend drawn from records lent by the caller instead of the survey's readings: a report of a
// survey that streams lends what the chart's frame reads (see PaintRecordTrend with a source).
// Everything here must outlive the report's drawing.
struct ReportLentTrend {
    const TrendSource *source = nullptr;
    int count = 0; // records, gaps among them
    float smallest = 0.0f;
    float largest = 0.0f;
    std::span<const RecordTrendLimits> limits;
    std::span<const int> gaps;
};

struct SurveyReport {
    QString title;
    QString program;         // the program's name and version
    std::int64_t madeAt = 0; // seconds since 1970 UTC
    // The survey's settings, files and clock; its readings too where it was held whole (none when
    // it streamed: see digest and trend).
    SurveyReadings survey;
    ReportDigest digest; // what the facts and tables show of the readings
    std::optional<ReportLentTrend> trend;
    // A survey file's marks as bands behind the trend, by place among the trend's records (those
    // drawn, lent or held); a report that streams sets them as its records go by.
    std::vector<TrendPlaceBand> bands;
    AssessmentPeriods periods;
    // The alarm limits the figures were counted against: those of each reading counted (by its
    // place among them, the survey's gaps left out), and the first pair in dB.
    AlarmLimitSteps limits;
    float lowLimit = 0.0f;
    float highLimit = 0.0f;
    std::optional<NoiseStats> stats; // none when no reading was kept
    // The assessments asked for: verdicts against limits per period, occupational noise.
    std::optional<LimitsAssessment> assessment;
    std::optional<OccupationalNoise> occupational;
    OccupationalRuleSet occupationalRules = OccupationalRuleSet::All(); // the rules its table shows
    std::optional<BackgroundRating> rating; // a survey's, where it has residual and specific spans
    // A survey file's: what it holds, its residual and specific figures and what was excluded,
    // and the statistics of all its readings (stats above are those after exclusions).
    std::optional<SurveyContents> contents;
    std::optional<SurveyFigures> figures;
    std::optional<NoiseStats> allStats;
    AlarmLimitSteps allLimits; // those of each of all its readings, by place
};

// The report of a survey file: its figures over the readings outside exclusions (the trend
// broken where they were left out), and its facts, sources, checks, conditions and marks. An
// empty title takes the survey's own.
SurveyReport MakeSurveyFileReport(const SurveyReadings &survey, SurveyContents contents, const QString &title,
                                  const AssessmentPeriods &periods, std::int64_t now);

// Adds the assessments to a report: the limits' verdicts where limits are given, the
// occupational figures where asked and a survey's rating against the background where it has
// spans of both kinds, all over the report's readings outside the excluded spans, and periods.
void AssessSurveyReport(SurveyReport &report, const std::optional<PeriodLimitSet> &limits, bool occupational,
                        std::span<const TimeSpan> excluded = {}, const RatingSpans &rating = {});

// The report of a survey made at time now. An empty title takes the first recording's test
// name (or kUntitled when that is empty too).
SurveyReport MakeSurveyReport(SurveyReadings survey, const QString &title, const AssessmentPeriods &periods,
                              std::int64_t now);

// The report of a survey that streamed: header holds its settings, sources and clock without
// readings; the statistics and digest were taken as the readings came (digest.limits are the
// limits the figures were counted against). The trend is lent before drawing (report.trend).
SurveyReport MakeStreamedSurveyReport(SurveyReadings header, std::optional<NoiseStats> stats, ReportDigest digest,
                                      const QString &title, const AssessmentPeriods &periods, std::int64_t now);

// "Orvelin Communication Tool 2.1".
QString ReportProgramText();
