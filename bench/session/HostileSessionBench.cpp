// Hostile sessions refused: how long the refusal takes and how much memory it needs, one
// benchmark a kind. Each file is a small session changed the way someone who wants its reader
// to hang or run out of memory would change it (a view of an endless query in the readings'
// place, twenty million made-up rows, a 900 MB value, a generated column, a virtual table), and
// a week of readings whose last level is 1e308, refused only at that row. The goal: every one
// refused within a second and 50 MB.
//
// Counters: sqliteMB, the most SQLite held at once during a refusal; growthMB, how far the
// process's peak resident memory rose above what it held before (a child per kind, its peak
// reset before it reads). Windows resets no process's peak and forks none: there growthMB is
// left out.

#include "BenchWeekSession.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "SqliteDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#ifndef _WIN32
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

const char *const kReadingColumns = "i AS id, i * 1000 AS pc_ms, i AS device_time, 500 AS level, 0 AS weighting, "
                                    "0 AS speed, 0 AS low_limit, 0 AS high_limit";

struct Kind {
    const char *name;
    QByteArray sql;
    bool week; // the week of readings, not a small session
};

const Kind &KindAt(std::int64_t i)
{
    static const Kind kinds[] = {
        {"endless view", QByteArray("ALTER TABLE readings RENAME TO kept; CREATE VIEW readings AS WITH RECURSIVE c(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT ")
                             + kReadingColumns + " FROM c",
         false},
        {"twenty million rows", QByteArray("DROP TABLE readings; CREATE VIEW readings AS WITH RECURSIVE c(i) AS (SELECT 1 "
                                           "UNION ALL SELECT i + 1 FROM c WHERE i < 20000000) SELECT ")
                                    + kReadingColumns + " FROM c",
         false},
        {"900 MB value", "DROP TABLE readings; CREATE VIEW readings AS SELECT 1 AS id, 0 AS pc_ms, 0 AS device_time, "
                         "randomblob(900000000) AS level, 0 AS weighting, 0 AS speed, 0 AS low_limit, 0 AS high_limit",
         false},
        {"generated column", "DROP TABLE readings; CREATE TABLE readings(id INTEGER PRIMARY KEY, pc_ms INTEGER NOT NULL,"
                             " device_time INTEGER NOT NULL, level INTEGER GENERATED ALWAYS AS"
                             " (length(zeroblob(900000000))), weighting INTEGER NOT NULL, speed INTEGER NOT NULL,"
                             " low_limit INTEGER NOT NULL, high_limit INTEGER NOT NULL)",
         false},
        {"virtual table", "DROP TABLE readings; CREATE VIRTUAL TABLE readings USING fts5(level)", false},
        {"endless meta", "DROP TABLE meta; CREATE VIEW meta(key, value) AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                         "SELECT i + 1 FROM c) SELECT 'k' || i, zeroblob(60000) FROM c",
         false},
        {"1e308 in a week's last reading", "UPDATE readings SET level = 1e308 WHERE id = (SELECT max(id) FROM readings)",
         true},
    };
    return kinds[i];
}
constexpr std::int64_t kKinds = 7;

// The hostile file of a kind, made once.
QString HostileFile(std::int64_t i)
{
    static QTemporaryDir dir(BenchWeekSession::Folder() + QStringLiteral("/orv-bench-XXXXXX"));
    const Kind &kind = KindAt(i);
    const QString path = dir.filePath(QStringLiteral("hostile%1.WMon").arg(i));
    if (QFile::exists(path))
        return path;
    if (kind.week) {
        if (!QFile::copy(BenchWeekSession::Path(), path))
            std::abort();
    } else {
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = BenchWeekSession::kStartMs;
        QString why;
        std::unique_ptr<MonitorSession> session = MonitorSession::Create(path, start, {}, &why);
        for (int r = 1; session && r <= 20; ++r) {
            MonitorReading reading;
            reading.pcMs = start.startMs + r * 1000;
            reading.level = std::uint16_t(500 + r);
            session->Append(reading);
        }
        if (!session || !session->Close(start.startMs + 21'000))
            std::abort();
    }
    SqliteDatabase db;
    if (db.Open(path, SqliteDatabase::Mode::ReadWrite) != SQLITE_OK || db.Exec(kind.sql.constData()) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", kind.name, qPrintable(db.ErrorText()));
        std::abort();
    }
    db.Close();
    return path;
}

#ifndef _WIN32
// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:").
long StatusKb(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, key, &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

// How far a child's peak resident memory rises above where it started while it refuses path.
double PeakGrowthMb(const QString &path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The parent's freed heap would otherwise be reused unseen; the peak starts from here.
        ::malloc_trim(0);
        const long start = StatusKb("VmRSS: %ld");
        std::FILE *reset = std::fopen("/proc/self/clear_refs", "w");
        if (reset != nullptr) {
            std::fputs("5", reset); // the peak (VmHWM) back to what is resident now
            std::fclose(reset);
        }
        RecordSet set;
        LoadRecordsFile(path, set);
        const long growth = StatusKb("VmHWM: %ld") - start;
        [[maybe_unused]] const ssize_t written = ::write(fds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(fds[1]);
    long growth = -1;
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != ssize_t(sizeof growth))
        growth = -1;
    ::close(fds[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return double(growth) / 1024.0;
}
#endif

void BM_RefuseHostileSession(benchmark::State &state)
{
    const std::int64_t i = state.range(0);
    const QString path = HostileFile(i);
    state.SetLabel(KindAt(i).name);
    double sqliteMb = 0;
    for (auto _ : state) {
        sqlite3_memory_highwater(1);
        RecordSet set;
        QString reason;
        if (LoadRecordsFile(path, set, &reason) || reason.isEmpty())
            state.SkipWithError("not refused");
        sqliteMb = std::max(sqliteMb, double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0));
    }
    state.counters["sqliteMB"] = sqliteMb;
#ifndef _WIN32
    state.counters["growthMB"] = PeakGrowthMb(path);
#endif
}
BENCHMARK(BM_RefuseHostileSession)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace
