#pragma once
// The texts of what a survey file adds to its report: its facts, its sources with their hashes,
// the field checks and their drift, the conditions, the marks and the residual and specific
// figures. Texts from the file are isolated as the recordings' are.

#include "SurveyReportRows.h"

// At most this many marks are listed; a line counts the rest.
inline constexpr int kReportMarkRows = 50;

// Title, site, client, operator, purpose, notes, made and changed; then the readings: all, after
// exclusions, and the count and time excluded.
std::vector<StatsRow> SurveyFactRows(const SurveyReport &report);

// One row a source: name, kind, serial number, first and last reading, readings, SHA-256 (with
// "snapshot" for a session embedded as it stood while still being written).
ReportTable SurveySourceRows(const SurveyReport &report);

// One row a check in time order: time, calibrator, reference, reading, difference.
ReportTable SurveyCheckRows(const SurveyReport &report);

// "Drift: +0.3 dB" and, beyond kSurveyDriftWarningTenths, a warning line; empty with fewer than
// two checks.
QStringList SurveyDriftLines(const SurveyReport &report);

// One row a span of conditions: from, to, wind, rain, temperature, invalid, note.
ReportTable SurveyConditionRows(const SurveyReport &report);

// The first kReportMarkRows marks, then the invalid spans of conditions ("excluded
// (conditions)", the conditions as the reason): kind, from, to, length, reason, note; "and N more".
ReportTable SurveyMarkTable(const SurveyReport &report);

// Residual and specific: readings, time, Leq, L90, L10, Lmax ("-" where a kind has none).
ReportTable SurveyKindTable(const SurveyReport &report);
