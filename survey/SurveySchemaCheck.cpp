#include "SurveySchemaCheck.h"

#include "SqliteSchemaCheck.h"
#include "SurveySchema.h"

namespace SurveySchemaCheck {

namespace {

// SQLite's own beside the tables: the indexes of the text and composite primary keys, and the
// table AUTOINCREMENT keeps its counters in (which keeps a number from being used again).
constexpr SqliteSchemaCheck::ImplicitObject kImplicit[] = {
    {"index", "sqlite_autoindex_meta_1", "meta", nullptr},
    {"table", "sqlite_sequence", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
    {"index", "sqlite_autoindex_source_chunks_1", "source_chunks", nullptr},
    {"index", "sqlite_autoindex_settings_1", "settings", nullptr},
};

constexpr SqliteSchemaCheck::Schema kSurveySchema = {SurveySchema::kCreateTables, kImplicit, "a survey"};

} // namespace

QString Difference(const SqliteDatabase &db, bool metaOnly)
{
    return SqliteSchemaCheck::Difference(db, kSurveySchema, metaOnly ? "meta" : nullptr);
}

} // namespace SurveySchemaCheck
