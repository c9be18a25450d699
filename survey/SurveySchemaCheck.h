#pragma once
// Whether a survey's schema is the one this program writes (SurveySchema::kCreateTables), by
// the same rule as a session's (SqliteSchemaCheck): read before any of its tables is queried,
// by the reader and by every change alike.

#include <QString>

class SqliteDatabase;

namespace SurveySchemaCheck {

// What differs, for the user; empty when the schema is ours. metaOnly: the meta table alone,
// read first for the version, which may be newer.
QString Difference(const SqliteDatabase &db, bool metaOnly);

} // namespace SurveySchemaCheck
