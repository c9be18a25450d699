#pragma once
// A read that sees one committed state of a database from start to end: a transaction begun
// before the read's first query and ended with the read, whatever way it ends.

#include "SqliteDatabase.h"

#include <sqlite3.h>

class SqliteReadTransaction
{
public:
    explicit SqliteReadTransaction(SqliteDatabase &db) : m_db(db) {}
    ~SqliteReadTransaction()
    {
        if (m_open)
            m_db.Exec("COMMIT");
    }
    SqliteReadTransaction(const SqliteReadTransaction &) = delete;
    SqliteReadTransaction &operator=(const SqliteReadTransaction &) = delete;
    bool Begin() { return m_open = m_db.Exec("BEGIN") == SQLITE_OK; }

private:
    SqliteDatabase &m_db;
    bool m_open = false;
};
