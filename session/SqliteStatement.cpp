/*
 * Wraps the life of one prepared statement: the constructor compiles it, the Bind calls fill its
 * places, Step or Run executes it and the column readers take values from the current row. A null
 * m_stmt stands for a statement that is not usable; binding, Step, Run and Reset test for it,
 * while the column readers do not and rely on a Step that gave Row. Run resets the statement
 * itself, but a caller of Step must call Reset before binding again.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql)
{
    m_prepared = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    if (m_prepared != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

// The source is left with a null handle, so its destructor finalizes nothing and the statement has
// one owner.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_prepared(other.m_prepared), m_lastResult(other.m_lastResult)
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_prepared = other.m_prepared;
        m_lastResult = other.m_lastResult;
    }
    return *this;
}

bool SqliteStatement::Bind(int place, std::int64_t value)
{
    return m_stmt != nullptr && sqlite3_bind_int64(m_stmt, place, value) == SQLITE_OK;
}

bool SqliteStatement::Bind(int place, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as utf8 is gone when this
    // returns.
    return m_stmt != nullptr
           && sqlite3_bind_text(m_stmt, place, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindBlob(int place, std::span<const std::uint8_t> bytes)
{
    return m_stmt != nullptr
           && sqlite3_bind_blob(m_stmt, place, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindNull(int place) { return m_stmt != nullptr && sqlite3_bind_null(m_stmt, place) == SQLITE_OK; }

SqliteStatement::StepResult SqliteStatement::Step()
{
    if (m_stmt == nullptr)
        return StepResult::Failed;
    const int result = sqlite3_step(m_stmt);
    if (result == SQLITE_ROW)
        return StepResult::Row;
    if (result == SQLITE_DONE)
        return StepResult::Done;
    // Kept until another failure replaces it; a later successful step does not clear it.
    m_lastResult = result;
    return StepResult::Failed;
}

int SqliteStatement::Run()
{
    // Without a handle the compile error is the answer, or SQLITE_MISUSE when there was none, as
    // for a default-constructed statement.
    if (m_stmt == nullptr)
        return m_prepared != SQLITE_OK ? m_prepared : SQLITE_MISUSE;
    int result;
    while ((result = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    // The statement is ready again at once: a finished write must not hold its lock.
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bindings; cleared, a place not bound again is NULL in the next run,
    // not the old value.
    sqlite3_clear_bindings(m_stmt);
    if (result != SQLITE_DONE) {
        m_lastResult = result;
        return result;
    }
    return SQLITE_OK;
}

void SqliteStatement::Reset()
{
    if (m_stmt != nullptr) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::optional<std::int64_t> SqliteStatement::OptionalInt(int column) const
{
    if (IsNull(column))
        return std::nullopt;
    return Int(column);
}

QString SqliteStatement::Text(int column) const
{
    // The text is fetched before its size because this call may convert the value to UTF-8, and
    // the size must be that of the converted bytes.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text != nullptr ? QString::fromUtf8(text, size) : QString();
}

QByteArray SqliteStatement::Blob(int column) const
{
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    // SQLite gives a null pointer for a blob of no bytes as well as for NULL, so both come back
    // empty; IsNull tells them apart.
    return data != nullptr ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

// Ask for the type before reading the value: once a read has converted the column, SQLite leaves
// the reported type undefined.
bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

bool SqliteStatement::IsInteger(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER; }

bool SqliteStatement::IsText(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_TEXT; }
bool SqliteStatement::IsBlob(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_BLOB; }

bool SqliteStatement::TakeInteger(int column, std::int64_t &value) const
{
    sqlite3_value *v = sqlite3_column_value(m_stmt, column);
    // Nothing is converted: the text "12" is refused here, where Int would give 12, and value is
    // then left as it was.
    if (sqlite3_value_type(v) != SQLITE_INTEGER)
        return false;
    value = sqlite3_value_int64(v);
    return true;
}

std::optional<std::int64_t> SqliteStatement::IfInteger(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_value_int64(value);
}
