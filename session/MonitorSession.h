#pragma once
// The writer of a monitoring session (*.WMon, see MonitorSchema.h): made once, then a reading
// at a time, each in its own transaction, so that whatever was committed stays when the
// program is killed, and a reader sees the session grow.
//
// Durability. The file keeps SQLite's write-ahead log (WAL) with synchronous=NORMAL: a commit
// is written to the log before Append returns, which a killed process cannot undo, and a
// power cut can never leave the file inconsistent; SQLite syncs the log whenever it
// checkpoints. Between checkpoints a power cut may take back the last commits, so one commit
// a minute is made with synchronous=FULL, which syncs the log and everything before it: a
// power cut loses at most about a minute of readings. Syncing every commit would cost a disk
// flush a reading (milliseconds, on the thread that polls).
//
// Making the file follows the writing rule of every file the programs write: the new session
// is built complete in a temporary beside the target (its tables and meta in the file itself,
// none only in a log), opened there once as it will grow, synced and renamed over it, so a
// refused or failed start (a full disk too) leaves whatever was there, side files included. An
// existing file is replaced only when the caller says the user chose it; FIFOs, devices,
// folders, read-only files, the caller's inputs and names with no room for the log's (over 251
// bytes) are refused. The database then grows in place.
//
// Threads: one. The desktop program calls it from the timer that polls (a reading a second
// costs a fraction of a millisecond; the synced commit a minute one disk flush).

#include "HighLevelEvents.h"
#include "MonitorReading.h"
#include "ParamBlock.h"
#include "SqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// What a session is started with.
struct MonitorStart {
    ParamBlock params{};          // the instrument's programmed block
    std::int64_t startMs = 0;     // the PC's clock at the start, ms since 1970 UTC
    int pollInterval = 1;         // seconds, 1 .. 10
    int minPolls = 1;             // readings above the high limit that make an event
};

struct MonitorCreateOptions {
    bool replaceExisting = false; // the user chose to replace a file of that name
    QStringList inputs;           // files the session must not replace
};

class MonitorSession
{
public:
    // Makes the session file at path with its meta data and opens it for appending; nullptr
    // with the reason in error when it was refused or could not be made.
    static std::unique_ptr<MonitorSession> Create(const QString &path, const MonitorStart &start,
                                                  const MonitorCreateOptions &options, QString *error);
    ~MonitorSession();
    MonitorSession(const MonitorSession &) = delete;
    MonitorSession &operator=(const MonitorSession &) = delete;

    // One reading, committed before it returns (a gap going on ends with it). False when it
    // could not be written: nothing of it is in the file then.
    bool Append(const MonitorReading &reading);
    // A poll that brought nothing, at pcMs: the first of a run opens a gap (committed), the
    // others change nothing.
    bool MarkGap(std::int64_t pcMs);
    // Ends the session at pcMs: an open event or gap ends there, the end time goes into meta,
    // and the file is closed (its log folded back into it unless another program reads it).
    bool Close(std::int64_t pcMs);

    std::int64_t ReadingCount() const { return m_readings; }
    bool InGap() const { return m_gapEvent != 0; }
    // The events rule as the writer runs it (the events table holds the same).
    const HighLevelEvents &Events() const { return m_events; }
    // Commits made with a sync of the log.
    int SyncedCommits() const { return m_syncedCommits; }
    QString Path() const { return m_path; }
    QString ErrorText() const { return m_error; }

    // Longest stretch between synced commits, in the readings' own PC time.
    static constexpr std::int64_t kSyncEveryMs = 60'000;

private:
    MonitorSession(QString path, const MonitorStart &start);
    bool OpenForAppending(const QString &file);
    bool Fail(const QString &what);
    // A write transaction: Begin (deciding whether its commit syncs), the changes, Commit; a
    // change that failed Abandons it. A failure is final: the session takes no more.
    bool Begin(std::int64_t pcMs, bool sync = false);
    bool Commit(std::int64_t pcMs);
    bool Abandon();
    bool WriteHighEvent(HighLevelEvents::Change change);
    int CloseDatabase();

    QString m_path;
    MonitorStart m_start;
    SqliteDatabase m_db;
    SqliteStatement m_begin, m_commit, m_rollback, m_syncFull, m_syncNormal;
    SqliteStatement m_insertReading, m_openGap, m_closeGap, m_insertHigh, m_updateHigh, m_putMeta;
    HighLevelEvents m_events;
    std::int64_t m_readings = 0;         // the last reading's id
    std::int64_t m_gapEvent = 0;         // the id of the gap going on, 0 for none
    std::int64_t m_highEvent = 0;        // the id of the open 'high' event, 0 for none
    std::int64_t m_pendingHighEvent = 0; // the one the transaction under way inserted
    std::int64_t m_lastSyncMs = 0;
    bool m_synced = false;   // a synced commit was made
    bool m_syncThis = false; // the transaction under way syncs
    int m_syncedCommits = 0;
    bool m_failed = false;
    bool m_closed = false;
    QString m_error;
};
