#pragma once
// Whether a session's schema is the one this program writes (MonitorSchema::kCreateTables),
// told from the schema's own text before any of its tables is queried: a view, a virtual table
// or a trigger in place of a table, a table of another definition (a generated column, a CHECK
// or DEFAULT expression, a column more or less, another type) and any object more are refused.
// Only SQLite's own schema table is read, which is always a plain table.

#include <QString>

class SqliteDatabase;

namespace MonitorSchemaCheck {

enum class Scope {
    Meta, // the meta table alone: read first, for the version, which may be newer
    All,  // every object of the file
};

// What differs, for the user ("the table readings is not the one this program writes"); empty
// when the schema is ours. A failed read of the schema gives SQLite's reason.
QString Difference(const SqliteDatabase &db, Scope scope);

} // namespace MonitorSchemaCheck
