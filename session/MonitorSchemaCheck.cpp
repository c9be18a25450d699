#include "MonitorSchemaCheck.h"

#include "MonitorSchema.h"
#include "SqliteSchemaCheck.h"

namespace MonitorSchemaCheck {

namespace {

// The index SQLite makes for the meta table's text primary key.
constexpr SqliteSchemaCheck::ImplicitObject kImplicit[] = {
    {"index", "sqlite_autoindex_meta_1", "meta", nullptr},
};

constexpr SqliteSchemaCheck::Schema kSessionSchema = {MonitorSchema::kCreateTables, kImplicit, "a session"};

} // namespace

QString Difference(const SqliteDatabase &db, Scope scope)
{
    return SqliteSchemaCheck::Difference(db, kSessionSchema, scope == Scope::Meta ? "meta" : nullptr);
}

} // namespace MonitorSchemaCheck
