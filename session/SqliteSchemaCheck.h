#pragma once
// Whether a database's schema is the one this program writes for a kind of file (sessions,
// surveys), told from the schema's own text before any of its tables is queried: a view, a
// virtual table or a trigger in place of a table, a table of another definition (a generated
// column, a CHECK or DEFAULT expression, a column more or less, another type) and any object
// more are refused. Only SQLite's own schema table is read, which is always a plain table.

#include <QString>
#include <span>

class SqliteDatabase;

namespace SqliteSchemaCheck {

// An object SQLite makes itself beside the tables: the index of a text or composite primary
// key (no text of its own), the table of AUTOINCREMENT's counters.
struct ImplicitObject {
    const char *type;
    const char *name;
    const char *table;
    const char *sql; // null when SQLite keeps none
};

struct Schema {
    const char *createTables; // the CREATE TABLE statements as the writer runs them
    std::span<const ImplicitObject> implicit;
    const char *fileKind;     // "a session", "a survey": for the reason
};

// What differs, for the user ("the table readings is not the one this program writes"); empty
// when the schema is ours. With onlyTable set, only the objects of that table are looked at
// (the meta table, read first for the version, which may be newer). A failed read of the
// schema gives SQLite's reason.
QString Difference(const SqliteDatabase &db, const Schema &schema, const char *onlyTable = nullptr);

} // namespace SqliteSchemaCheck
