#pragma once
// One prepared SQLite statement, finalized with its owner. Values are bound by place (from 1)
// and read by column (from 0); Step tells whether a row came, ended or failed, so that a
// caller never mistakes a failed step for the end of the rows.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, const char *sql); // check Ok() (or the database's error) after
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    int PrepareResult() const { return m_prepared; }

    // Binding: false when SQLite refused (a wrong place, no memory).
    bool Bind(int place, std::int64_t value);
    bool Bind(int place, const QString &text);
    bool BindBlob(int place, std::span<const std::uint8_t> bytes);
    bool BindNull(int place);

    enum class StepResult { Row, Done, Failed };
    StepResult Step();
    // Step until done, for statements that return no rows; the SQLite result code.
    int Run();
    // Ready for another run with new bindings.
    void Reset();
    // The result code of the last failed step (SQLITE_OK when none).
    int LastResult() const { return m_lastResult; }

    std::int64_t Int(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const; // none for NULL
    QString Text(int column) const;
    QByteArray Blob(int column) const;
    bool IsNull(int column) const;
    bool IsInteger(int column) const;
    bool IsText(int column) const;
    bool IsBlob(int column) const;
    // The column's value when it is an integer; none for a real, a text, a blob or NULL. One
    // look at the value where IsInteger and Int take two (a check of every row's columns).
    std::optional<std::int64_t> IfInteger(int column) const;
    // The same into value, true when it is an integer: the form for every column of every row,
    // as an optional comes back through memory (its flag byte stored, then read in a wider load
    // the processor cannot forward, a stall each column).
    bool TakeInteger(int column, std::int64_t &value) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_prepared = 0;
    int m_lastResult = 0;
};
