#pragma once
// The values a survey's rows may hold (SurveySchema.h), checked on each row as it is read: a
// file from someone else may hold anything in any column (a real, a text or a blob in an
// INTEGER column; a time of the year 9999; a text of any length). A row that breaks a rule
// refuses the survey with a reason that names it ("mark 3: its from is not a time from 1970 to
// 2106"), and the values come out only from a row that keeps them all.

#include "SurveyContents.h"

#include <QString>

class SqliteStatement;

namespace SurveyRowCheck {

// The selects whose rows the checks read, columns in this order.
inline constexpr const char *kSelectSources =
    "SELECT id, name, kind, sha256, bytes, snapshot, added_ms, serial_number, readings, first_ms, last_ms "
    "FROM sources ORDER BY id";
inline constexpr const char *kSelectMarks =
    "SELECT id, kind, from_ms, to_ms, reason, note, made_by, made_ms FROM marks ORDER BY id";
inline constexpr const char *kSelectChecks = "SELECT id, time_ms, calibrator, reference, reading FROM checks ORDER BY id";
inline constexpr const char *kSelectConditions =
    "SELECT id, from_ms, to_ms, wind, rain, temperature, invalid, note FROM conditions ORDER BY id";

// What is wrong with the row the statement stands on; empty when nothing is, and the row's
// values are then in the second argument.
QString SourceFault(const SqliteStatement &row, SurveySourceInfo &source);
QString MarkFault(const SqliteStatement &row, SurveyMark &mark);
QString CheckFault(const SqliteStatement &row, SurveyCheck &check);
QString ConditionFault(const SqliteStatement &row, SurveyCondition &condition);

// A level, wind or temperature in tenths that a survey may hold: a level 0 to 200 dB, a wind
// 0 to 100 m/s, a temperature -100 to 100 degrees.
inline constexpr int kMaxLevelTenths = 2000;
inline constexpr int kMaxWindTenths = 1000;
inline constexpr int kMaxTemperatureTenths = 1000;

} // namespace SurveyRowCheck
