#include "SqliteReadLimits.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// Steps between two looks at the budget.
constexpr int kStepsPerLook = 1000;

struct Limit {
    int id;
    int value;
};

// The most a session's reader ever needs: its statements are a few hundred bytes of plain
// selects of at most 8 columns; its values short texts, integers and one 80-byte blob.
constexpr Limit kLimits[] = {
    {SQLITE_LIMIT_LENGTH, SqliteReadLimits::kMaxValueBytes},
    {SQLITE_LIMIT_SQL_LENGTH, 1 << 14},
    {SQLITE_LIMIT_COLUMN, 64},
    {SQLITE_LIMIT_EXPR_DEPTH, 64},
    {SQLITE_LIMIT_COMPOUND_SELECT, 2},
    {SQLITE_LIMIT_VDBE_OP, 1 << 14},
    {SQLITE_LIMIT_FUNCTION_ARG, 8},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 64},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 16},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

struct Setting {
    int option;
    int value;
};

constexpr Setting kSettings[] = {
    {SQLITE_DBCONFIG_DEFENSIVE, 1},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
    {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
};

} // namespace

SqliteReadLimits::~SqliteReadLimits() { Release(); }

bool SqliteReadLimits::Apply(sqlite3 *db)
{
    Release();
    if (db == nullptr)
        return false;
    for (const Setting &setting : kSettings) {
        int now = -1;
        if (sqlite3_db_config(db, setting.option, setting.value, &now) != SQLITE_OK || now != setting.value)
            return false;
    }
    for (const Limit &limit : kLimits) {
        sqlite3_limit(db, limit.id, limit.value);
        if (sqlite3_limit(db, limit.id, -1) != limit.value)
            return false;
    }
    // Nothing of the file is written, even by mistake, and no page is mapped from it.
    if (sqlite3_exec(db, "PRAGMA query_only=1; PRAGMA mmap_size=0; PRAGMA cell_size_check=1", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    m_db = db;
    sqlite3_progress_handler(m_db, kStepsPerLook, &SqliteReadLimits::OnProgress, this);
    StartRead(0);
    return true;
}

void SqliteReadLimits::Release()
{
    if (m_db != nullptr)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
}

void SqliteReadLimits::StartRead(std::int64_t fileBytes)
{
    const std::int64_t bytes = std::max<std::int64_t>(fileBytes, 0);
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    m_stepsLeft = bytes > (kMost - kFixedSteps) / kStepsPerByte ? kMost : kFixedSteps + bytes * kStepsPerByte;
    m_exhausted = false;
}

int SqliteReadLimits::OnProgress(void *self)
{
    auto *limits = static_cast<SqliteReadLimits *>(self);
    limits->m_stepsLeft -= kStepsPerLook;
    if (limits->m_stepsLeft >= 0)
        return 0;
    limits->m_exhausted = true;
    return 1; // SQLite ends the statement with SQLITE_INTERRUPT
}
