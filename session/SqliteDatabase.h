#pragma once
// One SQLite connection, closed with its owner. Opening never creates a file unless asked and
// never follows the program into another file: the name is used as it is given.

#include "SqliteStatement.h"

#include <QString>

struct sqlite3;

class SqliteDatabase
{
public:
    enum class Mode {
        ReadOnly,  // never writes the database (nor checkpoints it on closing)
        Immutable, // read-only, and the file is taken not to change: no locks, no log, no side files
        // Read-only through its log, the log's index kept in this connection's memory instead of
        // the shared -shm file beside it: for a file nobody writes (no -shm) in a folder where
        // none can be made. No locks, no side files; each open reads the log as it stands.
        ReadOnlyPrivateLog,
        ReadWrite, // the file must exist
        Create,    // read-write, made when missing
    };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // The SQLite result code of the open (SQLITE_OK on success).
    int Open(const QString &path, Mode mode);
    // Closes; the result code of the close (a checkpoint on closing may fail).
    int Close();
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3 *Handle() const { return m_db; }

    // Runs statements that return nothing useful (schema, pragmas, transactions).
    int Exec(const char *sql);
    SqliteStatement Prepare(const char *sql) const;
    // A pragma's single integer answer; none when it failed or gave no row.
    std::optional<std::int64_t> PragmaInt(const char *sql) const;
    QString PragmaText(const char *sql) const;
    // The rowid of the last row this connection inserted.
    std::int64_t LastInsertId() const;

    // SQLite's own words for the last failure of this connection, or of a result code.
    QString ErrorText() const;
    static QString ErrorText(int result);
    // The last failure of a write: a full disk in the system's words ("No space left on
    // device", as every other file the programs write says it), whichever of SQLite's codes
    // it came as (SQLITE_FULL, or an I/O error of the log's index); otherwise ErrorText().
    QString WriteErrorText() const;

private:
    sqlite3 *m_db = nullptr;
};
