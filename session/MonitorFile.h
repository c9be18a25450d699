#pragma once
// A monitoring session file (*.WMon, see MonitorSchema.h) opened for reading, possibly while
// another program still writes it: every read takes the session as it was last committed.
// The file is opened read-only and never checkpointed or converted, so a reader cannot change
// what the writer has made, nor get in its way for longer than a read takes. A closed session
// is read as a file that does not change, which leaves no side files beside it; one sent with
// its log but without the log's index (-shm), where none can be made, through the log alone.
//
// A session may come from anyone: before any of its tables is queried, its schema must be the
// one this program writes (MonitorSchemaCheck), every value read must be in its column's range
// (MonitorRowCheck), and every read is bounded by the file's size (SqliteReadLimits).

#include "AlarmLimits.h"
#include "ParamBlock.h"
#include "RecordSet.h"
#include "SqliteDatabase.h"
#include "SqliteReadLimits.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What went wrong with opening or reading.
enum class MonitorFileError {
    None,
    CannotOpen,  // missing, unreadable, or not a regular file
    NotSession,  // not an SQLite database, or one of another program
    NewerSchema, // a session of a newer version of the program
    Damaged,     // a session whose database is incomplete, broken, or not as this program writes it
    TooLarge,    // more records than a record set holds, or than this machine's memory takes
    Cancelled,   // the read was stopped by its progress report
};

// The session's meta table.
struct MonitorInfo {
    int schemaVersion = 0;
    QString programVersion;
    QString serialNumber;
    QString testName;
    ParamBlock params{};
    std::int64_t startMs = 0;
    int pollInterval = 0;
    int minPolls = 1;
    std::optional<std::int64_t> endMs; // none while it is written, or when it was cut short
};

struct MonitorEvent {
    QString kind; // MonitorSchema::Event::kGap or kHigh
    std::int64_t startMs = 0;
    std::optional<std::int64_t> endMs;
    std::int64_t fromReading = 0;
    std::optional<std::int64_t> toReading;
    std::optional<int> lmax; // tenths of a dB
};

// One record of a session as NextRecord gives it: a reading, or a record without one (a gap).
struct MonitorRecord {
    std::int64_t time = 0; // the PC's, seconds since 1970 UTC
    float level = 0.0f;    // dB, repaired as ReadRecords repairs it (a gap's is its neighbour's)
    bool gap = false;
    AlarmLimits limits;    // in force with it: a gap takes the reading's before it
    // A gap put where merged files pass to one of another interval: the curve breaks there, but
    // it is no time without readings (never read from a file).
    bool intervalBreak = false;
};

// What a session's parameter list tells of it, read without its readings.
struct MonitorSummary {
    std::int64_t readings = 0;
    std::int64_t gaps = 0;
    // The limits of the first and the last reading; the header's when there are none.
    AlarmLimits firstLimits;
    AlarmLimits lastLimits;
    bool limitsChange = false; // some reading has limits other than the first's
};

enum class MonitorRecordStep { Record, End, Failed };

class SqliteReadTransaction;

class MonitorFile
{
public:
    MonitorFile() = default;
    ~MonitorFile();
    MonitorFile(const MonitorFile &) = delete;
    MonitorFile &operator=(const MonitorFile &) = delete;

    // Opens the file and reads its meta; false with Error() set when it is no session this
    // program can read.
    bool Open(const QString &path);
    void Close();

    MonitorFileError Error() const { return m_error; }
    // The reason for the user: for a newer or damaged session (a value out of range names its
    // row); empty otherwise.
    QString ErrorText() const { return m_errorText; }
    const MonitorInfo &Info() const { return m_info; }

    // The session now: its parameters as the header, then every reading and, between them,
    // a record without a reading for each gap (RecordSet's times, gaps and pollInterval). Levels
    // get the record files' over-range repair. Replaces set; false (set untouched, Error() set)
    // when the database could not be read or holds a row out of range.
    bool ReadRecords(RecordSet &set);
    // How far a read of the records has come: records read, and the records the file holds as
    // far as its readings and gaps say. False stops the read (Error() Cancelled). Called every
    // kProgressStep records, so that a year's read can be shown and stopped.
    using ReadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;
    static constexpr std::int64_t kProgressStep = 1 << 16;
    bool ReadRecords(RecordSet &set, const ReadProgress &progress);
    // Readings one connection reads at a time when a closed session is read on several at once
    // (more than two such parts); tests make it small.
    static constexpr std::int64_t kChunkRows = 1 << 16;
    void SetChunkRows(std::int64_t rows) { m_chunkRows = std::max<std::int64_t>(rows, 1); }
    // The most records ReadRecords gives (RecordSet::kMaxRecords); tests make it small to read
    // sessions at and past it.
    void SetMaxRecords(std::int64_t records) { m_maxRecords = std::clamp<std::int64_t>(records, 0, RecordSet::kMaxRecords); }
    // Readings committed so far; none when the database could not be read.
    std::optional<std::int64_t> CountReadings();
    // The readings committed so far and their first and last id (0 for none), read without
    // going through them.
    struct ReadingIds {
        std::int64_t count = 0;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::optional<ReadingIds> CountReadingIds();
    bool ReadEvents(std::vector<MonitorEvent> &events);

    // The records of ReadRecords one at a time, in its order, with every check it makes, in
    // memory bounded by the gaps: StartRecords, then NextRecord until it gives End (or Failed,
    // with Error() set, at the first bad row). One committed state of the session throughout.
    bool StartRecords();
    MonitorRecordStep NextRecord(MonitorRecord &record);
    void EndRecords();
    // The counts and limits the parameter list shows, every reading checked on the way; false
    // (Error() set) as ReadRecords.
    bool ReadSummary(MonitorSummary &summary);

private:
    struct RecordStream;
    bool OpenDatabase();
    bool OpenAs(SqliteDatabase::Mode mode);
    bool Refresh();
    // Before each read: the connection as the file now needs it, the read's budget, one
    // committed state of the session, and its schema checked in that state.
    bool BeginRead(SqliteReadTransaction &transaction);
    std::int64_t FileBytes() const; // the database and its log
    bool Refuse(MonitorFileError error, const QString &text = {});
    bool ReadMeta();
    // A read of an open session failed (SQLite's reason, or why): it is damaged.
    bool ReadFailed(const QString &why = {});
    // A read of an open session stopped short of its end, the session left open.
    bool ReadStopped(MonitorFileError error, const QString &text);
    // Each event, checked, in the order they were written; false (Error() set) at the first bad one.
    template <typename Take>
    bool ForEachEvent(Take take);

    QString m_path; // links followed, as SQLite names its log after it
    SqliteDatabase::Mode m_mode = SqliteDatabase::Mode::Immutable;
    SqliteReadLimits m_limits;
    SqliteDatabase m_db;
    std::shared_ptr<RecordStream> m_stream; // a read under way with NextRecord; ends before m_db closes
    MonitorInfo m_info;
    std::int64_t m_chunkRows = kChunkRows;
    std::int64_t m_maxRecords = RecordSet::kMaxRecords;
    MonitorFileError m_error = MonitorFileError::None;
    QString m_errorText;
};
