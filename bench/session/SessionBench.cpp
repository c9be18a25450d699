// Monitoring session figures: appending one reading (its own committed transaction, with the
// synced commit a minute among them), a week of readings at one a second (604,800) read into a
// record set, their statistics, and the bytes a reading takes on disk. The files are made in
// the folder ORV_BENCH_DIR names (default: the current one), so that they meet the disk a
// session would.

#include "MonitorFile.h"
#include "MonitorSession.h"
#include "NoiseStats.h"
#include "RecordBrowse.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWeek = 604'800;
constexpr std::int64_t kStartMs = 1'772'294'400'000; // 1 March 2026 00:00:00 in Shanghai

QString BenchFolder()
{
    const QByteArray dir = qgetenv("ORV_BENCH_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

MonitorStart Start()
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.params.alarmHigh = 850;
    start.startMs = kStartMs;
    return start;
}

// Reading i: a second apart with the jitter of a timer, levels 35.0 to 94.9 dB in no simple order,
// all below the high limit (95.0 dB): the readings alone, no events.
MonitorReading Reading(std::int64_t i)
{
    static std::uint32_t state = 12345;
    state = state * 1664525u + 1013904223u;
    MonitorReading r;
    r.pcMs = kStartMs + i * 1000 + (state >> 28);
    r.deviceTime = std::uint32_t(1'772'323'200 + i);
    r.level = std::uint16_t(350 + int(state >> 8) % 600);
    r.lowLimit = 300;
    r.highLimit = 950;
    return r;
}

// A week's session, made once: its readings inserted in one transaction (appending them one at
// a time would take minutes), a gap of an hour in the middle, closed.
class WeekSession
{
public:
    static const WeekSession &Get()
    {
        static const WeekSession week;
        return week;
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("week.WMon")); }

private:
    WeekSession() : m_dir(BenchFolder() + QStringLiteral("/orv-bench-XXXXXX"))
    {
        QString why;
        std::unique_ptr<MonitorSession> session = MonitorSession::Create(Path(), Start(), {}, &why);
        if (!session || !session->Close(kStartMs))
            std::abort();
        SqliteDatabase db;
        db.Open(Path(), SqliteDatabase::Mode::ReadWrite);
        db.Exec("BEGIN");
        SqliteStatement insert = db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed,"
                                            " low_limit, high_limit) VALUES(?1, ?2, ?3, ?4, 0, 0, ?5, ?6)");
        for (std::int64_t i = 1; i <= kWeek; ++i) {
            const MonitorReading r = Reading(i);
            insert.Bind(1, i);
            insert.Bind(2, r.pcMs);
            insert.Bind(3, std::int64_t(r.deviceTime));
            insert.Bind(4, std::int64_t(r.level));
            insert.Bind(5, std::int64_t(r.lowLimit));
            insert.Bind(6, std::int64_t(r.highLimit));
            insert.Run();
        }
        db.Exec("INSERT INTO events(kind, start_ms, end_ms, from_reading, to_reading)"
                " VALUES('gap', 1772596800000, 1772600400000, 302400, 302401)");
        if (db.Exec("COMMIT") != 0)
            std::abort();
        insert = SqliteStatement();
        db.Close();
    }
    QTemporaryDir m_dir;
};

void BM_AppendReading(benchmark::State &state)
{
    QTemporaryDir dir(BenchFolder() + QStringLiteral("/orv-bench-XXXXXX"));
    QString why;
    std::unique_ptr<MonitorSession> session =
        MonitorSession::Create(dir.filePath(QStringLiteral("append.WMon")), Start(), {}, &why);
    std::int64_t i = 0;
    for (auto _ : state)
        if (!session->Append(Reading(++i)))
            state.SkipWithError("append failed");
    state.counters["syncedShare"] = double(session->SyncedCommits()) / double(std::max<std::int64_t>(i, 1));
    session->Close(Reading(i + 1).pcMs);
    state.counters["bytesPerReading"] =
        double(QFileInfo(dir.filePath(QStringLiteral("append.WMon"))).size()) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_AppendReading)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_ReadWeekIntoRecordSet(benchmark::State &state)
{
    const QString path = WeekSession::Get().Path();
    for (auto _ : state) {
        RecordSet set;
        if (!LoadRecordsFile(path, set) || set.RecordCount() != kWeek + 1)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.readings.data());
    }
    state.counters["bytesPerReading"] = double(QFileInfo(path).size()) / kWeek;
}
BENCHMARK(BM_ReadWeekIntoRecordSet)->Unit(benchmark::kMillisecond);

void BM_WeekStatistics(benchmark::State &state)
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    RecordSet set;
    LoadRecordsFile(WeekSession::Get().Path(), set);
    KeptReadings kept = KeepReadings(set, -1, -1);
    DropGaps(kept);
    for (auto _ : state) {
        const std::optional<NoiseStats> stats =
            ComputeNoiseStats(kept.times, kept.levels, set.Interval(), 30.0f, 85.0f);
        benchmark::DoNotOptimize(stats->leq);
    }
}
BENCHMARK(BM_WeekStatistics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
