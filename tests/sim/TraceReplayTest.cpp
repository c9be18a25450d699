// Cable traces recorded over both simulated bridges and played back: a session of connect,
// parameter read and write, set time, stop and a full download gives the same exchanges byte
// for byte, the same results and the same download; traces of faulty lines give the same
// failures; a trace cut at any line is replayed up to its end.

#include "BridgeFactory.h"
#include "DeviceWatcher.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "ManualResetEvent.h"
#include "ParamBlock.h"
#include "RecordFile.h"
#include "ReplayKey.h"
#include "SimKinds.h"
#include "SimOptions.h"
#include "SimTestSupport.h"
#include "SimChipBridge.h"
#include "SimulatedBridge.h"
#include "TraceReader.h"
#include "TraceRecorder.h"
#include "TraceSession.h"
#include "TracingBridge.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FaultRow {
    const char *name;
    const char *options;
};

// The live run's options: a short recording, the line free, and the row's faults.
SimOptions LiveOptionsOf(const char *faults)
{
    SimOptions options;
    options.records = 40;
    options.lineLatency = false;
    QString error;
    EXPECT_TRUE(ParseSimOptions(QLatin1String(faults), options, &error)) << error.toStdString();
    return options;
}

class TraceReplayTest : public ::testing::TestWithParam<std::tuple<SimKind, FaultRow>>
{
protected:
    SimOptions LiveOptions() const { return LiveOptionsOf(std::get<1>(GetParam()).options); }

    QTemporaryDir dir;
};

// Of a clean trace, once for each simulated bridge.
class TraceCutTest : public ::testing::TestWithParam<SimKind>
{
protected:
    QTemporaryDir dir;
};

} // namespace

// Clean and each fault of the simulator: the replay shows the program what the live run showed.
TEST_P(TraceReplayTest, ReplayGivesWhatTheLiveRunGave)
{
    const SimKind kind = std::get<0>(GetParam());
    ManualHost host;
    const QString liveTrace = dir.filePath(QStringLiteral("live.trace"));
    const QString replayTrace = dir.filePath(QStringLiteral("replay.trace"));
    const Outcome live = Traced(CreateSimulatedBridge(kind, LiveOptions(), host.Fn()), liveTrace, kLiveSeconds);
    const Outcome replay = Traced(Replay(kind, liveTrace), replayTrace, kReplaySeconds);

    EXPECT_EQ(replay.results, live.results);
    EXPECT_EQ(replay.warnings, live.warnings);
    ExpectSameDownload(live.buffer, replay.buffer);
    const std::vector<Exchange> liveExchanges = ExchangesOf(liveTrace);
    EXPECT_EQ(ExchangesOf(replayTrace), liveExchanges);
    if (std::string(std::get<1>(GetParam()).name) == "clean") {
        EXPECT_EQ(live.results, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, DownloadResult::kComplete}));
        EXPECT_GT(liveExchanges.size(), 20u);
    } else {
        // The fault showed on the line: the run differs from a clean one.
        SimOptions clean;
        clean.records = 40;
        clean.lineLatency = false;
        ManualHost cleanHost;
        const QString cleanTrace = dir.filePath(QStringLiteral("clean.trace"));
        Traced(CreateSimulatedBridge(kind, clean, cleanHost.Fn()), cleanTrace, kLiveSeconds);
        EXPECT_NE(ExchangesOf(cleanTrace), liveExchanges);
    }
}

// Cut at every line, a trace is replayed up to its end and no further: what it still holds
// is answered as recorded, and the rest meets a silent instrument.
TEST_P(TraceCutTest, ACutTraceIsReplayedUpToItsEnd)
{
    const SimKind kind = GetParam();
    ManualHost host;
    const QString liveTrace = dir.filePath(QStringLiteral("live.trace"));
    Traced(CreateSimulatedBridge(kind, LiveOptionsOf(""), host.Fn()), liveTrace, kLiveSeconds);
    QFile file(liveTrace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const std::vector<Exchange> whole = ExchangesOf(liveTrace);
    const QString cutTrace = dir.filePath(QStringLiteral("cut.trace"));
    const QString replayTrace = dir.filePath(QStringLiteral("replay.trace"));
    // A chip replay needs a HID report: a trace cut before its first is refused (tested below).
    qsizetype first = 1;
    while (kind == SimKind::Chip && first < lines.size() && !lines[first - 1].contains(" hid-"))
        ++first;
    for (qsizetype keep = first; keep < lines.size(); keep += kind == SimKind::Chip ? 3 : 1) {
        SCOPED_TRACE(keep);
        QFile cut(cutTrace);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (qsizetype i = 0; i < keep; ++i)
            cut.write(lines[i] + '\n');
        cut.write(lines[keep].left(lines[keep].size() / 2)); // and half a line, as a crash leaves it
        cut.close();
        std::unique_ptr<Bridge> bridge = Replay(kind, cutTrace);
        ASSERT_TRUE(bridge);
        Traced(std::move(bridge), replayTrace, kReplaySeconds);
        const std::vector<Exchange> replayed = ExchangesOf(replayTrace);
        int answered = 0;
        for (std::size_t i = 0; i < replayed.size(); ++i) {
            if (replayed[i].reply) {
                ASSERT_LT(i, whole.size());
                EXPECT_EQ(replayed[i], whole[i]) << i;
                ++answered;
            }
        }
        EXPECT_LE(answered, std::count_if(whole.begin(), whole.end(), [](const Exchange &e) { return e.reply.has_value(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, TraceReplayTest,
                         ::testing::Combine(kBothSimKinds,
                                            ::testing::Values(FaultRow{"clean", ""}, FaultRow{"drop", "drop=0.2"},
                                                              FaultRow{"short", "short=0.2"}, FaultRow{"long", "long=0.2"},
                                                              FaultRow{"corrupt", "corrupt=0.2"},
                                                              FaultRow{"echo", "echo=0.2"}, FaultRow{"ident", "ident=1"},
                                                              FaultRow{"unplug", "unplug=12"},
                                                              FaultRow{"manyDrops", "drop=0.5,clean=10"})),
                         [](const auto &row) {
                             return SimKindName({std::get<0>(row.param), row.index}) + "_" + std::get<1>(row.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Bridges, TraceCutTest, kBothSimKinds, SimKindName);

TEST(TraceReplayNoticeTest, APullComesBetweenTheSameExchangesAsInTheTrace)
{
    int argc = 1;
    char name[] = "sim_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pull.trace"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("orvelin-cable-trace 1\n"
            "10 open vid=1A86 pid=E010 handle=0 us=1\n"
            "20 write handle=0 ok=1 us=1 bytes=A501A6\n"
            "30 read handle=0 size=100 expect=18 ok=1 us=1 bytes=5A01000000000000000000000000000000\n"
            "40 notice change=removal path=\\\\?\\HID#VID_1A86&PID_E010#X\n"
            "50 write handle=0 ok=1 us=1 bytes=A501A6\n"
            "60 read handle=0 size=100 expect=18 ok=1 us=1 bytes=5A01000000000000000000000000000000\n");
    f.close();
    std::unique_ptr<Bridge> bridge = Replay(SimKind::Instrument, path);
    ASSERT_TRUE(bridge);
    std::unique_ptr<DeviceWatcher> watcher = bridge->CreateDeviceWatcher(nullptr);
    std::vector<std::pair<DeviceWatcher::Change, QString>> notices;
    QObject::connect(watcher.get(), &DeviceWatcher::DeviceNotice,
                     [&notices](DeviceWatcher::Change c, const QString &p) { notices.emplace_back(c, p); });
    ASSERT_TRUE(watcher->Start());
    const BridgeHandle h = bridge->OpenDevice(0x1A86, 0xE010);
    ASSERT_NE(h, kNoHandle);
    const std::uint8_t request[] = {0xA5, 0x01, 0xA6};
    std::uint8_t buffer[100];
    int length = 100;
    ASSERT_TRUE(bridge->WriteData(h, request, 3, nullptr));
    EXPECT_TRUE(bridge->ReadData(h, buffer, &length, 18, nullptr)); // the pull comes after this reply
    QCoreApplication::processEvents();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, DeviceWatcher::Change::Removal);
    EXPECT_EQ(notices[0].second, QStringLiteral("\\\\?\\HID#VID_1A86&PID_E010#X"));
    // The handle is cut: the second recorded reply is not given, and no open is left.
    EXPECT_FALSE(bridge->WriteData(h, request, 3, nullptr));
    EXPECT_EQ(bridge->OpenDevice(0x1A86, 0xE010), kNoHandle);
}

TEST(TraceReplayNoticeTest, AChipReplayRefusesATraceWithoutReports)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bridge.trace"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("orvelin-cable-trace 1\n10 open vid=1A86 pid=E010 handle=0 us=1\n");
    f.close();
    SimOptions options;
    options.replayFile = path;
    QString error;
    EXPECT_FALSE(CreateReplayBridge(SimKind::Chip, options, &error));
    EXPECT_TRUE(error.contains(QLatin1String("holds no HID reports"))) << error.toStdString();
    EXPECT_TRUE(CreateReplayBridge(SimKind::Instrument, options, &error));
    // A trace refused names its line.
    f.open(QIODevice::WriteOnly | QIODevice::Append);
    f.write("5 close handle=0 us=0\n");
    f.close();
    EXPECT_FALSE(CreateBridge(QStringLiteral("sim:replay=") + path, &error));
    EXPECT_TRUE(error.contains(QLatin1String("line 3: the time goes back"))) << error.toStdString();
}

// Made by hand from the chip model's rules: a reply in pieces around an empty input report,
// and a record block whose last byte comes after the read has given up. Under the real
// CH9326 code the first is taken whole, the second refused and its retry taken.
TEST(TraceReplayChipTest, RepliesInPiecesEmptyReportsAndLateBytesGoThroughTheRealBackend)
{
    std::unique_ptr<Bridge> bridge = Replay(SimKind::Chip, QStringLiteral(ORV_TRACES_DIR "/chip-pieces.trace"));
    ASSERT_TRUE(bridge);
    QTemporaryDir dir;
    TracingBridge traced(std::move(bridge), QStringLiteral("sim-chip:replay"));
    const QString path = dir.filePath(QStringLiteral("again.trace"));
    ASSERT_TRUE(traced.StartTrace(path, TraceRecorder::kDefaultLimitBytes, nullptr));
    LiveValues live;
    InstrumentLink link(traced, live);
    ASSERT_TRUE(link.ConnectAttempt());
    ASSERT_TRUE(link.ReadLiveValues());
    EXPECT_EQ(live.level, 0x0214);
    EXPECT_EQ(live.storedCount, 0x0028);
    std::array<std::uint8_t, 26> block{};
    ManualResetEvent event;
    ASSERT_TRUE(link.ReadRecordBlock(0, block, 2, &event));
    for (std::size_t i = 0; i < block.size(); ++i)
        EXPECT_EQ(block[i], (i * 7) % 256) << i;
    EXPECT_FALSE(link.ReadLiveValues()); // the trace holds no more: a silent instrument
    ASSERT_TRUE(traced.StopTrace(nullptr));

    // The program saw one short reply (30 of 31 bytes, at its time-out) and asked again.
    std::vector<Exchange> seen = ExchangesOf(path);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen[2].reply.has_value() && seen[2].reply->size() == 31);
    EXPECT_EQ(seen[3].request, seen[2].request);
    ASSERT_TRUE(seen[3].reply);
    EXPECT_EQ(seen[3].reply->size(), 31u);
}

namespace {

// The HID events of a trace as the backend met them: kind, result and bytes, without times.
std::vector<QString> HidEventsOf(const QString &path)
{
    std::vector<QString> out;
    TraceReader reader;
    QString error;
    EXPECT_TRUE(reader.Read(path, [&out](const TraceEvent &e, int, QString *) {
        if (e.IsHid() && e.kind != TraceKind::HidLate)
            out.push_back(QStringLiteral("%1 ok=%2 n=%3 %4")
                              .arg(int(e.kind))
                              .arg(e.ok)
                              .arg(e.result)
                              .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(e.bytes.data()),
                                                                  qsizetype(e.bytes.size())).toHex())));
        else if (e.kind == TraceKind::HidLate)
            out.push_back(QStringLiteral("late"));
        return true;
    }, &error)) << error.toStdString();
    return out;
}

// A request given up at its write time-out, the chip taking it afterwards, then the next
// exchanges: what the bridge's calls returned.
std::vector<int> LateWriteSession(Bridge &bridge, SimChip *stuckChip)
{
    std::vector<int> results;
    LiveValues live;
    InstrumentLink link(bridge, live);
    results.push_back(link.ConnectAttempt());
    const BridgeHandle h = link.Handle();
    results.push_back(bridge.SetTimeOut(h, 50, 400));
    if (stuckChip != nullptr)
        stuckChip->SetStuck(true);
    const Request liveRequest = BuildLiveValuesRequest();
    results.push_back(bridge.WriteData(h, liveRequest.bytes.data(), int(liveRequest.length), nullptr));
    std::uint8_t buffer[100];
    int length = 100;
    results.push_back(bridge.ReadData(h, buffer, &length, 18, nullptr)); // nothing read meanwhile
    if (stuckChip != nullptr)
        stuckChip->SetStuck(false); // the live-values request goes out now, and is answered
    const Request identify = BuildIdentifyRequest();
    results.push_back(bridge.WriteData(h, identify.bytes.data(), int(identify.length), nullptr));
    length = 100;
    results.push_back(bridge.ReadData(h, buffer, &length, 11, nullptr));
    results.push_back(length);
    results.push_back(link.ReadLiveValues());
    link.Close();
    return results;
}

} // namespace

// A write given up at its time-out that went out after all: the replay gives it out late as
// the trace says, the backend hears of it and drops its reply before the next request, as on
// the live chip.
TEST(TraceReplayChipTest, AWriteThatWentOutLateGoesOutLateInTheReplay)
{
    QTemporaryDir dir;
    SimOptions options;
    options.lineLatency = false;
    ManualHost host;
    auto chipBridge = std::make_unique<SimChipBridge>(options, host.Fn());
    SimChip *chip = &chipBridge->Chip();
    const QString liveTrace = dir.filePath(QStringLiteral("live.trace"));
    TracingBridge live(std::move(chipBridge), QStringLiteral("sim-chip:latency=off"));
    ASSERT_TRUE(live.StartTrace(liveTrace, TraceRecorder::kDefaultLimitBytes, nullptr));
    const std::vector<int> liveResults = LateWriteSession(live, chip);
    ASSERT_TRUE(live.StopTrace(nullptr));
    EXPECT_EQ(liveResults, (std::vector<int>{1, 1, 0, 0, 1, 1, 11, 1}));
    const std::vector<QString> liveHid = HidEventsOf(liveTrace);
    ASSERT_EQ(std::count(liveHid.begin(), liveHid.end(), QStringLiteral("late")), 1);

    std::unique_ptr<Bridge> replayed = Replay(SimKind::Chip, liveTrace);
    ASSERT_TRUE(replayed);
    const QString replayTrace = dir.filePath(QStringLiteral("replay.trace"));
    TracingBridge replay(std::move(replayed), QStringLiteral("sim-chip:replay"));
    ASSERT_TRUE(replay.StartTrace(replayTrace, TraceRecorder::kDefaultLimitBytes, nullptr));
    EXPECT_EQ(LateWriteSession(replay, nullptr), liveResults);
    ASSERT_TRUE(replay.StopTrace(nullptr));
    EXPECT_EQ(HidEventsOf(replayTrace), liveHid);
    EXPECT_EQ(ExchangesOf(replayTrace), ExchangesOf(liveTrace));
}
