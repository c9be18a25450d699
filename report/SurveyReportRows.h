#pragma once
// The texts of a survey report's lists and tables, apart from where they go on a page: the facts
// of the recordings, the recordings one by one, a row per local day, per clock hour and per
// episode above the high limit. Levels carry one decimal as the Statistics dock shows them.

#include "StatsRows.h"
#include "SurveyReport.h"

#include <QString>
#include <QStringList>
#include <vector>

struct ReportTable {
    QStringList titles;
    std::vector<QStringList> rows;
    QString more; // a line after the rows ("and 12 more"); empty for none
};

// At most this many episodes, and as many gaps, are listed; a line counts the rest.
inline constexpr int kReportEpisodeRows = 50;
inline constexpr int kReportGapRows = 50;

// Serial number, test name, first and last reading, readings, interval, weighting, speed, alarm
// limits, assessment periods and the number of source files; for a session that lost its
// instrument, the number of gaps and their total length. A setting that differs between the
// recordings lists each value once.
std::vector<StatsRow> ReportFactRows(const SurveyReport &report);

// One row a recording: file name, serial number, test name, first and last kept reading, readings.
ReportTable ReportSourceTable(const SurveyReport &report);

// One row a local calendar day with readings: date, readings, Leq, Lday, Levening, Lnight, Lden,
// Lmax ("-" where a period has no reading).
ReportTable ReportDayTable(const SurveyReport &report);

// One row a local clock hour with readings: its start, readings, Leq (the hourly series).
ReportTable ReportHourTable(const SurveyReport &report);

// Where the alarm limits changed among the readings counted: one row a pair in force, from the
// first: when it came into force, the low and the high limit. No rows while one pair holds.
ReportTable ReportLimitTable(const SurveyReport &report);

// The heading of the episodes: "Episodes above 85.0 dB", or "Episodes above the high limit"
// where the limits changed.
QString ReportEpisodeHeading(const SurveyReport &report);

// The first kReportEpisodeRows episodes above the high limit: start, duration, Lmax; "and N
// more" for the rest.
ReportTable ReportEpisodeTable(const SurveyReport &report);

// The first kReportGapRows gaps of a session: when each began and how long until the next
// reading ("-" for a gap the session ended in); "and N more" for the rest.
ReportTable ReportGapTable(const SurveyReport &report);
