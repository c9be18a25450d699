#pragma once
// What a connection that reads someone else's database may do, and how much. A file's schema is
// the file's own text: a view, a trigger or a generated column of it is SQL that runs on
// whatever reads it, and a value can be as long as the file. So a reading connection runs
// nothing of the file's schema (views and triggers off, no untrusted functions in it), takes
// no statement or value longer than a session ever holds, and is stopped once its work passes
// what the file's own bytes could need: a bound that grows with the file, never a time.
//
// The limits suit every database whose reader knows its schema; the budget is per read.

#include <cstdint>

struct sqlite3;

class SqliteReadLimits
{
public:
    // The longest value a read takes (text or blob): a session's longest is its 80-byte block.
    static constexpr int kMaxValueBytes = 1 << 16;
    // Virtual machine steps a read may take for each byte of the database and its log: a row
    // of a session takes at least 12 bytes and a read about a dozen steps a row.
    static constexpr std::int64_t kStepsPerByte = 8;
    // And beyond that, for the statements themselves (the schema, the meta table).
    static constexpr std::int64_t kFixedSteps = 1'000'000;

    SqliteReadLimits() = default;
    ~SqliteReadLimits();
    SqliteReadLimits(const SqliteReadLimits &) = delete;
    SqliteReadLimits &operator=(const SqliteReadLimits &) = delete;

    // Settings of a connection just opened, before its first statement; false when SQLite
    // refused one (the connection must then not be used). The budget watches it from here
    // until Release or another Apply.
    bool Apply(sqlite3 *db);
    // Stops watching (before the connection closes).
    void Release();

    // A read of a file of fileBytes (database and log) begins: its budget of steps.
    void StartRead(std::int64_t fileBytes);
    // The read under way was stopped: it needed more work than the file could need.
    bool Exhausted() const { return m_exhausted; }

private:
    static int OnProgress(void *self);

    sqlite3 *m_db = nullptr;
    std::int64_t m_stepsLeft = kFixedSteps;
    bool m_exhausted = false;
};
