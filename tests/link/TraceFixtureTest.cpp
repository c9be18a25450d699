// Cable traces kept as fixtures (tests/sim/traces/fixtures): a session of connect, live
// values, parameter read and write, set time, stop and a download of a few hundred readings,
// recorded over both simulated bridges, clean and with each of the simulator's faults. Each is
// replayed under the program's link and download (sim:replay, or sim-chip:replay under the
// real CH9326 code) and must show what the live simulator shows for the same options: the
// same results, warnings and download, and the same exchanges as the trace holds.
//
// The fixtures are made again (after a change of the simulator or of the session) by the
// disabled test below, which writes them into the source tree (in the tests' time zone, which
// the instrument's clock follows):
//   build/tests/link/link_replay_tests --gtest_also_run_disabled_tests --gtest_filter='*MakeTheFixtures*'
// It is not run otherwise.

#include "SimKinds.h"
#include "SimulatedBridge.h"
#include "TraceSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>

namespace {

struct FixtureRow {
    const char *name;
    const char *faults; // the simulator's options beyond the session's
};

// Clean, and each fault the simulator draws (SimFaults) or the cable does (SimCable), and
// the chip's own (gap), at rates that show in a session of this length.
constexpr FixtureRow kRows[] = {
    {"clean", ""},
    {"drop", "drop=0.2"},
    {"short", "short=0.2"},
    {"long", "long=0.2"},
    {"corrupt", "corrupt=0.2"},
    {"echo", "echo=0.2"},
    {"ident", "ident=1"},
    {"unplug", "unplug=20"},
    {"replug", "unplug=8,replug=2"},
    {"nosums", "sums=off"},
};
// The chip's own: the instrument pausing in a reply, which then comes in pieces.
constexpr FixtureRow kChipRows[] = {{"gap", "gap=0.5"}};

constexpr char kSessionOptions[] = "records=300,latency=off";

QString SelectionOf(SimKind kind, const FixtureRow &row)
{
    QString options = QLatin1String(kSessionOptions);
    if (*row.faults != '\0')
        options += QLatin1Char(',') + QLatin1String(row.faults);
    return (kind == SimKind::Chip ? QStringLiteral("sim-chip:") : QStringLiteral("sim:")) + options;
}

QString FixturePath(SimKind kind, const FixtureRow &row)
{
    return QStringLiteral(ORV_TRACES_DIR "/fixtures/%1-%2.trace")
        .arg(kind == SimKind::Chip ? QStringLiteral("chip") : QStringLiteral("sim"), QLatin1String(row.name));
}

// The live simulator of a selection, on the tests' PC clock.
std::unique_ptr<SimulatedBridge> LiveBridge(const QString &selection, ManualHost &host)
{
    const qsizetype colon = selection.indexOf(QLatin1Char(':'));
    SimOptions options;
    QString error;
    EXPECT_TRUE(ParseSimOptions(selection.mid(colon + 1), options, &error)) << error.toStdString();
    const SimKind kind = selection.startsWith(QLatin1String("sim-chip")) ? SimKind::Chip : SimKind::Instrument;
    return CreateSimulatedBridge(kind, options, host.Fn());
}

// The session on the live simulator, traced into path under the selection's name.
Outcome LiveSession(const QString &selection, const QString &path)
{
    ManualHost host;
    TracingBridge bridge(LiveBridge(selection, host), selection);
    EXPECT_TRUE(bridge.StartTrace(path, TraceRecorder::kDefaultLimitBytes, nullptr));
    Outcome o = RunSession(bridge, kLiveSeconds);
    EXPECT_TRUE(bridge.StopTrace(nullptr));
    return o;
}

// The input reports of a trace that carried bytes.
int InputReportsOf(const QString &path)
{
    int reports = 0;
    TraceReader reader;
    EXPECT_TRUE(reader.Read(path, [&reports](const TraceEvent &e, int, QString *) {
        reports += e.kind == TraceKind::HidRead && e.result > 0 && !e.bytes.empty() && e.bytes[0] > 0;
        return true;
    }, nullptr));
    return reports;
}

class TraceFixtureTest : public ::testing::TestWithParam<std::tuple<SimKind, FixtureRow>>
{
protected:
    SimKind Kind() const { return std::get<0>(GetParam()); }
    const FixtureRow &Row() const { return std::get<1>(GetParam()); }

    QTemporaryDir dir;
};

} // namespace

TEST_P(TraceFixtureTest, TheReplayShowsWhatTheLiveSimulatorShows)
{
    const QString fixture = FixturePath(Kind(), Row());
    ASSERT_TRUE(QFile::exists(fixture)) << fixture.toStdString() << " (make it with the test below)";
    TraceReader header;
    QString error;
    ASSERT_TRUE(header.Read(fixture, [](const TraceEvent &, int, QString *) { return true; }, &error)) << error.toStdString();
    EXPECT_TRUE(header.Ended());
    const QString selection = header.Header().bridge;
    EXPECT_EQ(selection, SelectionOf(Kind(), Row())); // the fixture says what made it

    const QString liveTrace = dir.filePath(QStringLiteral("live.trace"));
    const Outcome live = LiveSession(selection, liveTrace);
    const std::vector<Exchange> recorded = ExchangesOf(fixture);
    // A simulator that no longer answers as the fixture has it needs the fixtures made again.
    ASSERT_EQ(ExchangesOf(liveTrace), recorded) << "the simulator changed: make the fixtures again";

    const QString replayTrace = dir.filePath(QStringLiteral("replay.trace"));
    const Outcome replay = Traced(Replay(Kind(), fixture), replayTrace, kReplaySeconds);
    EXPECT_EQ(replay.results, live.results);
    EXPECT_EQ(replay.warnings, live.warnings);
    ExpectSameDownload(live.buffer, replay.buffer);
    EXPECT_EQ(ExchangesOf(replayTrace), recorded);

    if (std::string(Row().name) == "gap") {
        // The replies came in more pieces; the backend put them together as before.
        EXPECT_GT(InputReportsOf(fixture), InputReportsOf(FixturePath(Kind(), kRows[0])));
        EXPECT_EQ(recorded, ExchangesOf(FixturePath(Kind(), kRows[0])));
    } else if (std::string(Row().name) != "clean") {
        EXPECT_NE(recorded, ExchangesOf(FixturePath(Kind(), kRows[0]))); // the fault showed on the line
    } else {
        EXPECT_EQ(live.results, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, DownloadResult::kComplete}));
        EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                                [](const Exchange &e) { return e.request.startsWith(QByteArray("\xA5\x08", 2)); }),
                  (300 + 12) / 13); // a few hundred readings, 13 a block
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TraceFixtureTest, ::testing::Combine(kBothSimKinds, ::testing::ValuesIn(kRows)),
                         [](const auto &row) {
                             return SimKindName({std::get<0>(row.param), row.index}) + "_" + std::get<1>(row.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(ChipFixtures, TraceFixtureTest,
                         ::testing::Combine(::testing::Values(SimKind::Chip), ::testing::ValuesIn(kChipRows)),
                         [](const auto &row) { return std::string("Chip_") + std::get<1>(row.param).name; });

// Makes the fixtures again, into the source tree (see the top of this file).
TEST(TraceFixtureMaker, DISABLED_MakeTheFixtures)
{
    // The instrument's clock is the PC's local time: in the zone the test runs see (the tests'
    // CMake file sets it).
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ORV_TRACES_DIR "/fixtures")));
    const auto make = [](SimKind kind, const FixtureRow &row) {
        const QString path = FixturePath(kind, row);
        LiveSession(SelectionOf(kind, row), path);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    };
    for (const SimKind kind : {SimKind::Instrument, SimKind::Chip})
        for (const FixtureRow &row : kRows)
            make(kind, row);
    for (const FixtureRow &row : kChipRows)
        make(SimKind::Chip, row);
}
