// Monitoring sessions in the views at 1920 x 1080: a week's session at one reading a second
// (604,800 readings and a gap) opened as File > Open opens it, from the file through the
// session's read, the record view's filter, list model, statistics and chart to the painted
// view; and what the live trend dock redoes after each reading with a week behind it: each
// window's chart and the rolling figures. The session file is made in the folder ORV_BENCH_DIR names (default: the current
// one). Runs off screen unless a platform is chosen.

#include "CDataView.h"
#include "LiveRecords.h"
#include "LiveTrendRows.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "RecordTrend.h"
#include "RecordViewHost.h"
#include "RecordsFile.h"
#include "RollingFigures.h"
#include "SqliteDatabase.h"
#include "TrendChart.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWeek = 604'800;
constexpr std::int64_t kStartMs = 1'772'294'400'000; // 1 March 2026 00:00:00 in Shanghai
const QSize kScreen(1920, 1080);

QString BenchFolder()
{
    const QByteArray dir = qgetenv("ORV_BENCH_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

MonitorStart Start()
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.params.alarmLow = 450;
    start.params.alarmHigh = 850;
    start.startMs = kStartMs;
    return start;
}

// Reading i: a second apart with a timer's jitter; levels 35.0 to 94.9 dB in no simple order.
std::uint16_t Level(std::uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return std::uint16_t(350 + int(state >> 8) % 600);
}

// A week's session file, made once: its readings inserted in one transaction (a commit each
// would take minutes), an hour's gap in the middle, closed.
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
        session.reset();
        SqliteDatabase db;
        db.Open(Path(), SqliteDatabase::Mode::ReadWrite);
        db.Exec("BEGIN");
        SqliteStatement insert = db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed,"
                                            " low_limit, high_limit) VALUES(?1, ?2, ?3, ?4, 0, 0, 450, 850)");
        std::uint32_t state = 12345;
        for (std::int64_t i = 1; i <= kWeek; ++i) {
            insert.Bind(1, i);
            insert.Bind(2, kStartMs + i * 1000 + std::int64_t(state >> 28));
            insert.Bind(3, std::int64_t(1'772'323'200 + i));
            insert.Bind(4, std::int64_t(Level(state)));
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

class BenchHost : public RecordViewHost
{
public:
    CDataView *RecordView() const override { return m_view; }
    void SetRecordView(CDataView *view) override { m_view = view; }
    bool RecordsLoaded() const override { return true; }
    void UpdateViewTitle() override {}
    QString RecordFolder() const override { return QString(); }
    QString RecordFile() const override { return QString(); }
    int TrendPos() const override { return 0; }
    void SetTrendPos(int) override {}

private:
    CDataView *m_view = nullptr;
};

// File > Open of the week's session: the read into the frame's record set, the view's load, one
// paint. The record set is the frame's, replaced at each open.
void BM_OpenWeekSessionToPaintedView(benchmark::State &state)
{
    const QString path = WeekSession::Get().Path();
    BenchHost host;
    CDataView view(&host);
    view.resize(kScreen);
    view.show();
    QApplication::processEvents();
    RecordSet records;
    for (auto _ : state) {
        if (!LoadRecordsFile(path, records))
            state.SkipWithError("the session was not read");
        view.LoadRecords(&records);
        view.repaint();
    }
    state.counters["records"] = view.ShownCount();
    state.counters["gaps"] = double(records.gaps.size());
}
BENCHMARK(BM_OpenWeekSessionToPaintedView)->Unit(benchmark::kMillisecond);

// The record view's part of it: the week's record set, read once, loaded and painted.
void BM_WeekSessionLoadedAndPainted(benchmark::State &state)
{
    RecordSet records;
    if (!LoadRecordsFile(WeekSession::Get().Path(), records)) {
        state.SkipWithError("the session was not read");
        return;
    }
    BenchHost host;
    CDataView view(&host);
    view.resize(kScreen);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.LoadRecords(&records);
        view.repaint();
    }
    state.counters["records"] = view.ShownCount();
}
BENCHMARK(BM_WeekSessionLoadedAndPainted)->Unit(benchmark::kMillisecond);

// What the live trend dock does after each reading, a week of readings behind it: the window's
// records into its chart, drawn at a dock's size (a quarter of the screen's width), for each
// window; and the figures since the start and for the last hour.
const LiveRecords &WeekInMemory()
{
    static const LiveRecords week = [] {
        LiveRecords records;
        std::uint32_t state = 12345;
        for (std::int64_t i = 0; i < kWeek; ++i) {
            if (i == kWeek / 2)
                records.AddGap(kStartMs + i * 1000);
            records.AddReading(kStartMs + i * 1000, Level(state));
        }
        return records;
    }();
    return week;
}

constexpr std::int64_t kWeekEnd = kStartMs / 1000 + kWeek;

void BM_LiveWindowRedraw(benchmark::State &state)
{
    const LiveRecords &week = WeekInMemory();
    TrendChart chart;
    SetUpRecordTrend(chart);
    chart.SetClientSize(QSize(kScreen.width() / 4, kScreen.height() / 2));
    const int window = int(state.range(0));
    std::size_t shown = 0;
    for (auto _ : state) {
        const KeptReadings kept = week.RecordsAfter(LiveWindowAfter(window, kWeekEnd));
        std::vector<int> stamps(kept.times.begin(), kept.times.end());
        LoadRecordTrend(chart, kept.levels, stamps, 450, 850, kept.gaps, RecordTrendSpan::All);
        shown = kept.times.size();
    }
    state.counters["records"] = double(shown);
    state.SetLabel(kLiveTrendWindows[std::size_t(window)].text);
}
BENCHMARK(BM_LiveWindowRedraw)->ArgName("window")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RollingFiguresOfAWeek(benchmark::State &state)
{
    const LiveRecords &week = WeekInMemory();
    for (auto _ : state) {
        const RollingFigures figures = ComputeRollingFigures(week, kWeekEnd, 1, 45.0f, 85.0f);
        benchmark::DoNotOptimize(figures.lastHour->leq);
    }
}
BENCHMARK(BM_RollingFiguresOfAWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Shanghai");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
