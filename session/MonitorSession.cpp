#include "MonitorSession.h"

#include "MonitorSchema.h"
#include "ParamTexts.h"
#include "CTestCtrl.h"
#include "SafeFileWriter.h"
#include "SafeFileWriterSystem.h"

#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>
#include <sqlite3.h>

#include <span>

namespace {

using Step = SqliteStatement::StepResult;

// The files SQLite keeps beside a database while it is open (or after a crash).
constexpr const char *kSideFiles[] = {"-wal", "-shm", "-journal"};
// SQLite names the log and its index after the database with 4 bytes more ("-wal", "-shm"); the
// rollback journal ("-journal") is never made for a session, which is built without one and
// then kept in WAL mode.
constexpr int kSideNameRoom = 4;

// The results of the removals are ignored, since not every side file need exist.
void RemoveSideFiles(const QString &database)
{
    for (const char *suffix : kSideFiles)
        QFile::remove(database + QLatin1String(suffix));
}

bool SideFileExists(const QString &side) { return QFileInfo(side).isSymLink() || QFileInfo::exists(side); }

// The new database in the temporary: its tables and meta written into the file itself, then
// the file switched to WAL mode. The temporary is ours and goes on any failure, so it needs no
// rollback journal: with none, nothing of it can stay in a journal or a log, and SQLite makes
// no side file with a longer name than the log's. An empty text on success, else what failed.
QString BuildSessionFile(const QString &temporary, const MonitorStart &start)
{
    SqliteDatabase db;
    int result = db.Open(temporary, SqliteDatabase::Mode::ReadWrite);
    if (result != SQLITE_OK)
        return SqliteDatabase::ErrorText(result);
    if (db.PragmaText("PRAGMA journal_mode=OFF").compare(QLatin1String("off"), Qt::CaseInsensitive) != 0)
        return db.WriteErrorText();
    if (db.Exec("PRAGMA page_size=4096; PRAGMA synchronous=FULL") != SQLITE_OK)
        return db.WriteErrorText();
    const QByteArray applicationId =
        QByteArrayLiteral("PRAGMA application_id=") + QByteArray::number(MonitorSchema::kApplicationId);
    if (db.Exec("BEGIN") != SQLITE_OK || db.Exec(applicationId.constData()) != SQLITE_OK
        || db.Exec(MonitorSchema::kCreateTables) != SQLITE_OK)
        return db.WriteErrorText();

    ParamTexts texts;
    BuildParamTexts(texts, &start.params, kNoiseLoggerType);
    SqliteStatement insert = db.Prepare("INSERT INTO meta(key, value) VALUES(?1, ?2)");
    const auto put = [&](const char *key, auto bind) {
        return insert.Bind(1, QString::fromLatin1(key)) && bind() && insert.Run() == SQLITE_OK;
    };
    namespace M = MonitorSchema::Meta;
    const auto *block = reinterpret_cast<const std::uint8_t *>(&start.params);
    const bool written =
        insert.Ok() && put(M::kSchemaVersion, [&] { return insert.Bind(2, std::int64_t(MonitorSchema::kVersion)); })
        && put(M::kProgramVersion, [&] { return insert.Bind(2, ProgramVersion()); })
        && put(M::kSerialNumber, [&] { return insert.Bind(2, texts[RowSerialNumber]); })
        && put(M::kTestName, [&] { return insert.Bind(2, texts[RowTestName]); })
        && put(M::kParamBlock, [&] { return insert.BindBlob(2, std::span(block, sizeof start.params)); })
        && put(M::kStartMs, [&] { return insert.Bind(2, start.startMs); })
        && put(M::kPollInterval, [&] { return insert.Bind(2, std::int64_t(start.pollInterval)); })
        && put(M::kMinPolls, [&] { return insert.Bind(2, std::int64_t(start.minPolls)); });
    insert = SqliteStatement();
    if (!written || db.Exec("COMMIT") != SQLITE_OK)
        return db.WriteErrorText();
    // The switch writes two bytes of the header in place, and the file is whole either way.
    if (db.PragmaText("PRAGMA journal_mode=WAL").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        const QString why = db.WriteErrorText();
        return why.isEmpty() || why == SqliteDatabase::ErrorText(SQLITE_OK)
                   ? QStringLiteral("The session file cannot keep a write-ahead log")
                   : why;
    }
    result = db.Close();
    if (result != SQLITE_OK)
        return SqliteDatabase::ErrorText(result);
    return {};
}

} // namespace

std::unique_ptr<MonitorSession> MonitorSession::Create(const QString &path, const MonitorStart &start,
                                                       const MonitorCreateOptions &options, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error != nullptr)
            *error = why;
        return std::unique_ptr<MonitorSession>();
    };
    if (start.pollInterval < MonitorSchema::kMinPollInterval || start.pollInterval > MonitorSchema::kMaxPollInterval)
        return fail(QStringLiteral("The polling interval must be %1 to %2 seconds")
                        .arg(MonitorSchema::kMinPollInterval)
                        .arg(MonitorSchema::kMaxPollInterval));
    if (!options.replaceExisting && QFileInfo::exists(path))
        return fail(QStringLiteral("The file exists"));

    SafeFileWriter file(path, options.inputs);
    file.ReserveNameRoom(kSideNameRoom);
    if (!file.Open())
        return fail(file.ErrorText());
    const QString target = file.ResolvedTarget();
    // Measured as the file system measures a name (UTF-8 bytes on Linux, UTF-16 units on NTFS).
    const qsizetype maxName = SafeFileWriterSystem::MaxNameLength();
    if (SafeFileWriterSystem::NameLength(QFileInfo(target).fileName()) > maxName - kSideNameRoom)
        return fail(QStringLiteral("The name is too long for a session: it may have at most %1 %4, so that the "
                                   "name of its log (%2 %4 more) fits in the %3 a name may have")
                        .arg(maxName - kSideNameRoom)
                        .arg(kSideNameRoom)
                        .arg(maxName)
                        .arg(SafeFileWriterSystem::NameLengthUnit()));
    // The new session, whole in the temporary and opened there as it will be opened to grow (its
    // log's index needs room on the disk too), before anything of an earlier file is touched.
    const QString temporary = file.TemporaryPath();
    const auto failBuilding = [&](const QString &why) {
        RemoveSideFiles(temporary);
        return fail(why);
    };
    if (const QString why = BuildSessionFile(temporary, start); !why.isEmpty())
        return failBuilding(why);
    QString checked;
    {
        MonitorSession check(temporary, start);
        if (!check.OpenForAppending(temporary))
            checked = check.ErrorText();
        if (const int result = check.CloseDatabase(); result != SQLITE_OK && checked.isEmpty())
            checked = SqliteDatabase::ErrorText(result);
    }
    if (!checked.isEmpty())
        return failBuilding(checked);
    // Nothing was written through the log, which closing removed: the file alone is the session.
    if (QFileInfo(temporary + QStringLiteral("-wal")).size() > 0)
        return failBuilding(QStringLiteral("The new session was left in its log"));
    RemoveSideFiles(temporary);

    // A log left beside an earlier file of that name (a crash, or a copy without it) would be
    // taken for the new file's and played into it. It is set aside (beside the temporary, under
    // a name of its own) until the new file is in place, and goes back if it never is: the
    // earlier session's last readings may be in it alone.
    std::vector<std::pair<QString, QString>> setAside; // side file, where it went
    const auto giveBack = [&setAside] {
        for (const auto &[side, aside] : setAside)
            QFile::rename(aside, side);
    };
    for (const char *suffix : kSideFiles) {
        const QString side = target + QLatin1String(suffix);
        if (!SideFileExists(side))
            continue;
        // Two bytes more than the temporary's name, which left room for four.
        const QString aside = temporary + QLatin1Char('~') + QLatin1Char(suffix[1]);
        if (!QFile::rename(side, aside)) {
            giveBack();
            return fail(QStringLiteral("The old %1 cannot be removed").arg(QFileInfo(side).fileName()));
        }
        setAside.emplace_back(side, aside);
    }
    const bool committed = file.Commit();
    if (!committed && file.Error() != FileWriteError::SyncFolder) { // the earlier file is still there
        giveBack();
        return fail(file.ErrorText());
    }
    for (const auto &entry : setAside)
        QFile::remove(entry.second);
    if (!committed)
        return fail(file.ErrorText());

    std::unique_ptr<MonitorSession> session(new MonitorSession(path, start));
    if (!session->OpenForAppending(target))
        return fail(session->ErrorText());
    return session;
}

// The event tracker works in milliseconds: an interval of 5 seconds is passed as 5000.
MonitorSession::MonitorSession(QString path, const MonitorStart &start)
    : m_path(std::move(path)), m_start(start), m_events(start.minPolls, std::int64_t(start.pollInterval) * 1000)
{
}

// Without an earlier Close no end_ms is written, so the session reads as one that was cut short.
MonitorSession::~MonitorSession() { CloseDatabase(); }

bool MonitorSession::OpenForAppending(const QString &file)
{
    const int result = m_db.Open(file, SqliteDatabase::Mode::ReadWrite);
    if (result != SQLITE_OK)
        return Fail(SqliteDatabase::ErrorText(result));
    // Asking reads the file through its log, whose index must be made first (on a full disk
    // that fails, which is not a file without a log).
    const QString journal = m_db.PragmaText("PRAGMA journal_mode");
    if (journal.isEmpty())
        return Fail(m_db.WriteErrorText());
    if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return Fail(QStringLiteral("The session file keeps no write-ahead log"));
    if (m_db.Exec("PRAGMA synchronous=NORMAL") != SQLITE_OK)
        return Fail(m_db.WriteErrorText());
    m_begin = m_db.Prepare("BEGIN");
    m_commit = m_db.Prepare("COMMIT");
    m_rollback = m_db.Prepare("ROLLBACK");
    m_syncFull = m_db.Prepare("PRAGMA synchronous=FULL");
    m_syncNormal = m_db.Prepare("PRAGMA synchronous=NORMAL");
    m_insertReading = m_db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed, low_limit,"
                                   " high_limit) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    m_openGap = m_db.Prepare("INSERT INTO events(kind, start_ms, from_reading) VALUES('gap', ?1, ?2)");
    m_closeGap = m_db.Prepare("UPDATE events SET end_ms = ?2, to_reading = ?3 WHERE id = ?1");
    m_insertHigh = m_db.Prepare("INSERT INTO events(kind, start_ms, end_ms, from_reading, to_reading, lmax)"
                                " VALUES('high', ?1, ?2, ?3, ?4, ?5)");
    m_updateHigh = m_db.Prepare("UPDATE events SET end_ms = ?2, to_reading = ?3, lmax = ?4 WHERE id = ?1");
    m_putMeta = m_db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    for (const SqliteStatement *s : {&m_begin, &m_commit, &m_rollback, &m_syncFull, &m_syncNormal, &m_insertReading,
                                     &m_openGap, &m_closeGap, &m_insertHigh, &m_updateHigh, &m_putMeta})
        if (!s->Ok())
            return Fail(m_db.WriteErrorText());
    return true;
}

// Returns false so that callers can return it directly. m_failed is not reset here, and Begin
// refuses to start once it is set.
bool MonitorSession::Fail(const QString &what)
{
    m_error = what;
    m_failed = true;
    return false;
}

bool MonitorSession::Begin(std::int64_t pcMs, bool sync)
{
    if (m_failed || !m_db.IsOpen())
        return false;
    // The synchronous level can only change outside a transaction.
    m_syncThis = sync || !m_synced || pcMs - m_lastSyncMs >= kSyncEveryMs || pcMs < m_lastSyncMs;
    if (m_syncThis && m_syncFull.Run() != SQLITE_OK)
        return Fail(m_db.WriteErrorText());
    if (m_begin.Run() != SQLITE_OK)
        return Fail(m_db.WriteErrorText());
    return true;
}

bool MonitorSession::Commit(std::int64_t pcMs)
{
    if (m_commit.Run() != SQLITE_OK) {
        const QString why = m_db.WriteErrorText();
        m_rollback.Run();
        return Fail(why);
    }
    if (m_syncThis) {
        m_synced = true;
        m_lastSyncMs = pcMs;
        ++m_syncedCommits;
        if (m_syncNormal.Run() != SQLITE_OK)
            return Fail(m_db.WriteErrorText());
    }
    return true;
}

bool MonitorSession::Abandon()
{
    const QString why = m_db.WriteErrorText();
    m_rollback.Run();
    return Fail(why);
}

// The reading, the end of an open gap and the change to a high event go into one transaction, so a
// reader sees all of them or none. A failure may leave m_events ahead of the database, but the
// latched error keeps later writes from building on it.
bool MonitorSession::Append(const MonitorReading &reading)
{
    if (!Begin(reading.pcMs))
        return false;
    // Ids continue from the committed count: after 41 readings the next is 42, and the same number
    // goes into the event rows.
    const std::int64_t id = m_readings + 1;
    SqliteStatement &insert = m_insertReading;
    if (!insert.Bind(1, id) || !insert.Bind(2, reading.pcMs) || !insert.Bind(3, std::int64_t(reading.deviceTime))
        || !insert.Bind(4, std::int64_t(reading.level)) || !insert.Bind(5, std::int64_t(reading.weighting))
        || !insert.Bind(6, std::int64_t(reading.speed)) || !insert.Bind(7, std::int64_t(reading.lowLimit))
        || !insert.Bind(8, std::int64_t(reading.highLimit)) || insert.Run() != SQLITE_OK)
        return Abandon();
    // A gap opened after reading 41 has from_reading 41; reading 42 closes it with to_reading 42
    // and its own time as the end.
    if (m_gapEvent != 0) {
        if (!m_closeGap.Bind(1, m_gapEvent) || !m_closeGap.Bind(2, reading.pcMs) || !m_closeGap.Bind(3, id)
            || m_closeGap.Run() != SQLITE_OK)
            return Abandon();
    }
    const HighLevelEvents::Change change = m_events.AddReading(reading.pcMs, reading.level, reading.highLimit, id);
    if (!WriteHighEvent(change))
        return Abandon();
    if (!Commit(reading.pcMs))
        return false;
    // Members follow only now, so they describe committed rows.
    m_readings = id;
    m_gapEvent = 0;
    // The row id was pending until the commit. An extended event keeps its id.
    if (change == HighLevelEvents::Change::Started)
        m_highEvent = m_pendingHighEvent;
    else if (change == HighLevelEvents::Change::Ended)
        m_highEvent = 0;
    return true;
}

// A started event is inserted and an extended one updated in place. Ended needs no write, since
// the row already holds the last reading above the limit. Rolling back is left to Append.
bool MonitorSession::WriteHighEvent(HighLevelEvents::Change change)
{
    if (change != HighLevelEvents::Change::Started && change != HighLevelEvents::Change::Extended)
        return true;
    const HighLevelEvent &e = m_events.Events().back();
    const std::int64_t endMs = e.startMs + e.durationMs;
    if (change == HighLevelEvents::Change::Started) {
        if (!m_insertHigh.Bind(1, e.startMs) || !m_insertHigh.Bind(2, endMs) || !m_insertHigh.Bind(3, e.firstReading)
            || !m_insertHigh.Bind(4, e.lastReading) || !m_insertHigh.Bind(5, std::int64_t(e.lmax))
            || m_insertHigh.Run() != SQLITE_OK)
            return false;
        m_pendingHighEvent = m_db.LastInsertId();
        return true;
    }
    return m_updateHigh.Bind(1, m_highEvent) && m_updateHigh.Bind(2, endMs) && m_updateHigh.Bind(3, e.lastReading)
           && m_updateHigh.Bind(4, std::int64_t(e.lmax)) && m_updateHigh.Run() == SQLITE_OK;
}

// Repeated calls during one gap write nothing, so its row keeps the time of the first call. Before
// any reading, from_reading is 0.
bool MonitorSession::MarkGap(std::int64_t pcMs)
{
    if (m_gapEvent != 0)
        return !m_failed;
    if (!Begin(pcMs))
        return false;
    if (!m_openGap.Bind(1, pcMs) || !m_openGap.Bind(2, m_readings) || m_openGap.Run() != SQLITE_OK)
        return Abandon();
    // Taken right after the insert, but stored in m_gapEvent only once the row is committed.
    const std::int64_t gap = m_db.LastInsertId();
    if (!Commit(pcMs))
        return false;
    m_gapEvent = gap;
    // The level is unknown from here: a stretch above the limit ends with the last reading.
    if (m_events.AddGap() == HighLevelEvents::Change::Ended)
        m_highEvent = 0;
    return true;
}

// A second call only repeats whether the session has failed. When Begin refuses, the writes are
// skipped but the database is still closed.
bool MonitorSession::Close(std::int64_t pcMs)
{
    if (m_closed)
        return !m_failed;
    bool ok = false;
    if (Begin(pcMs, true)) { // the last commit is always synced
        ok = true;
        // No reading followed this gap, so it ends at the closing time and to_reading stays NULL.
        if (m_gapEvent != 0)
            ok = m_closeGap.Bind(1, m_gapEvent) && m_closeGap.Bind(2, pcMs) && m_closeGap.BindNull(3)
                 && m_closeGap.Run() == SQLITE_OK;
        // end_ms shares the transaction with the gap's end; its presence marks a session that was
        // closed properly.
        ok = ok && m_putMeta.Bind(1, QString::fromLatin1(MonitorSchema::Meta::kEndMs)) && m_putMeta.Bind(2, pcMs)
             && m_putMeta.Run() == SQLITE_OK;
        ok = ok ? Commit(pcMs) : Abandon();
        if (ok) {
            m_gapEvent = 0;
            m_events.Finish();
            m_highEvent = 0;
        }
    }
    const int result = CloseDatabase();
    // An error from closing is recorded only if nothing failed before, so the first reason is
    // kept.
    if (ok && result != SQLITE_OK)
        ok = Fail(SqliteDatabase::ErrorText(result));
    return ok;
}

int MonitorSession::CloseDatabase()
{
    m_closed = true;
    // Every statement is released before the connection closes, as an unfinalized one would hold
    // it open.
    for (SqliteStatement *s : {&m_begin, &m_commit, &m_rollback, &m_syncFull, &m_syncNormal, &m_insertReading,
                               &m_openGap, &m_closeGap, &m_insertHigh, &m_updateHigh, &m_putMeta})
        *s = SqliteStatement();
    return m_db.Close();
}
