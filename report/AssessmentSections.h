#pragma once
// The assessments of the readings a view shows, in sections as the Statistics dock lists them:
// limits per period, rating against the background, occupational noise. Each is made once per
// change of readings or settings by the same rules and row builders as the report's verdict page,
// so the dock and the page say the same. Pure.

#include "AssessmentSettings.h"
#include "SurveyReport.h"
#include "SurveyReportRows.h"

#include <span>
#include <vector>

struct AssessmentSection {
    QString title;
    std::vector<ReportTable> tables;
    QStringList notes; // what the logger cannot support, under the tables
};

// The assessments the settings ask for over the survey's readings outside excluded, under the
// periods: the limits where any is set, occupational noise where a rule is chosen, the rating
// where rating gives spans of both kinds (its corrections taken from the settings). The result
// holds no readings (the figures are made; only the clock is kept), so it is cheap to keep.
SurveyReport AssessShownReadings(SurveyReadings survey, const AssessmentPeriods &periods,
                                 const AssessmentSettings &settings, std::span<const TimeSpan> excluded = {},
                                 RatingSpans rating = {});

// The sections of an assessed report: one for each assessment it holds, the occupational one
// with the rules given.
std::vector<AssessmentSection> AssessmentSections(const SurveyReport &report, const OccupationalRuleSet &rules);
