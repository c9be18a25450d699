#pragma once
// The report's page of verdict tables: the limits per period with their verdicts, the levels
// over the whole span and the night maximum, and occupational noise. Pure: rows of texts.

#include "AssessmentSettings.h"
#include "SurveyReport.h"
#include "SurveyReportRows.h"

// Day, period, level, limit, margin and verdict of each period with a limit.
ReportTable AssessmentPeriodTable(const SurveyReport &report);

// Figure, level, limit, margin, verdict: the periods exceeding and the worst margin, Lden and
// Lnight where their limits are given, the night readings above the night maximum.
// The night maximum's verdict: "Exceeds" with a counted night reading above it, "Within" with
// counted night readings none above it, "Incomplete" without a counted night reading.
QString NightMaximumVerdict(const LimitsAssessment &a);
ReportTable AssessmentSummaryTable(const SurveyReport &report);

// Rule, figure, value judged against, verdict: doses, TWAs and LEX,8h (the rules given); one row
// of refusal for C-weighted readings.
// A verdict as its rule words it: "above 100 %" / "not above 100 %" for a limit, exceeded
// only above its value; "at or above 85 dB(A)" / "below 85 dB(A)" for an action value.
QString OccupationalVerdictText(const OccupationalVerdict &verdict, const QString &unit);
ReportTable OccupationalTable(const SurveyReport &report, const OccupationalRuleSet &rules = OccupationalRuleSet::All());

// Figure, level, how it was found: the background (and its values' spread), the specific level,
// the corrections, the rating level and the difference with the method's initial estimate; one row
// of refusal when no rating can be given.
ReportTable RatingTable(const SurveyReport &report);

// The lines under the tables that say what the logger cannot support: those of the limits, those
// of occupational noise, and both.
QStringList LimitsNotes(const SurveyReport &report);
QStringList OccupationalNotes(const SurveyReport &report);
QStringList AssessmentNotes(const SurveyReport &report);
