// The program's link against the simulated instrument, reached both without a chip and through
// the CH9326 backend over the simulated chip: exchanges and whole downloads.
#include "CivilTime.h"
#include "DeviceTime.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "BridgeFactory.h"
#include "SimChipBridge.h"
#include "SimulatedBridge.h"
#include "SimKinds.h"
#include "SimTestSupport.h"
#include "TzGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Stands in for the user: it agrees to stop whenever asked, and keeps the warnings in order so
// that a test can compare the whole list.
class QuietObserver : public DownloadObserver
{
public:
    std::vector<QString> warnings;
    int result = 0;
    void Notify(int code, int value) override
    {
        if (code == DownloadNotify::kEnd)
            result = value;
    }
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return true; }
    void Warn(const QString &message) override { warnings.push_back(message); }
};

// Each TEST_P below runs once for each simulated kind, GetParam() choosing the bridge. A test
// fills in options first and then calls Start, which builds the simulation from them. The link
// works on *bridge and live, so both are declared before it and outlive it when the members are
// destroyed in reverse order.
class LinkOverSimTest : public ::testing::TestWithParam<SimKind>
{
protected:
    void Start(int records)
    {
        options.records = records;
        options.lineLatency = false;
        bridge = CreateSimulatedBridge(GetParam(), options, host.Fn());
        link = std::make_unique<InstrumentLink>(*bridge, live);
        link->SetClock([this] { return host.ms.load() / 1000; });
        ASSERT_TRUE(link->ConnectAttempt());
    }

    // Prepares and runs a download with the pacing waits skipped; the DownloadResult.
    int Download()
    {
        // A failed preparation gives 0 and the loop never runs, so progress and observer stay as
        // they were.
        if (!DownloadLoop::Prepare(*link, buffer, host.ms / 1000))
            return 0;
        DownloadLoop loop(*link, buffer, 10);
        loop.SetPacingWait([](ManualResetEvent &, int) {});
        return loop.Run(progress, observer);
    }

    ManualHost host;
    SimOptions options;
    std::unique_ptr<SimulatedBridge> bridge;
    LiveValues live;
    std::unique_ptr<InstrumentLink> link;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(RecordLayout::kDownloadBufferSize, 0);
    DownloadProgress progress;
    QuietObserver observer;
};

bool SameBlock(const ParamBlock &a, const ParamBlock &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_P(LinkOverSimTest, ReadsWhatTheInstrumentHolds)
{
    Start(250);
    ASSERT_TRUE(link->ReadLiveValues());
    // Taken from the instrument itself, not over the wire. The times agree because the test does
    // not advance the host in between.
    const LiveValues truth = bridge->WithInstrument([](SimInstrument &sim) { return sim.Live(); });
    EXPECT_EQ(live.deviceTime, truth.deviceTime);
    EXPECT_EQ(live.storedCount, 250);
    EXPECT_EQ(live.statusBits, 3);
    EXPECT_EQ(live.level, truth.level);

    ParamBlock programmed;
    ParamBlock recording;
    ASSERT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Programmed, programmed));
    ASSERT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Recording, recording));
    EXPECT_TRUE(SameBlock(programmed, bridge->WithInstrument([](SimInstrument &s) { return s.ProgrammedBlock(); })));
    EXPECT_TRUE(SameBlock(recording, bridge->WithInstrument([](SimInstrument &s) { return s.RecordingBlock(); })));
}

TEST_P(LinkOverSimTest, WrittenSettingsComeBackWithTheStampAndStartARecording)
{
    Start(0);
    ParamBlock block = DefaultParamBlock();
    block.address = 17;
    block.totalRecords = 40;
    block.intervalValue = 2;
    block.alarmHigh = 900;
    block.startMode = 1;
    block.testRecords = 0x1234; // the instrument's; sent in memory order and ignored
    ASSERT_TRUE(link->WriteParamBlock(block));
    ParamBlock back;
    ASSERT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Programmed, back));
    EXPECT_EQ(back.address, 17);
    EXPECT_EQ(+back.totalRecords, 40);
    EXPECT_EQ(+back.alarmHigh, 900);
    EXPECT_EQ(+back.settingTime, *CountFromTime(host.ms / 1000));
    EXPECT_EQ(+back.testRecords, 0);

    // One reading at the start and one every 2 s: 30 / 2 + 1 = 16, fewer than the 40 asked for, so
    // the recording is still running.
    host.Advance(30);
    ASSERT_TRUE(link->ReadLiveValues());
    EXPECT_EQ(live.recordingFlag, 1);
    EXPECT_EQ(live.storedCount, 16);
    ParamBlock stopped;
    // Reading the block in Stop mode also ends the recording, so the live values that show it
    // running have to be read before this.
    ASSERT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Stop, stopped));
    EXPECT_EQ(+stopped.testRecords, 16);
    ASSERT_TRUE(link->ReadLiveValues());
    EXPECT_EQ(live.recordingFlag, 0);
}

TEST_P(LinkOverSimTest, ClockIsSetToTheLocalWallClock)
{
    Start(0);
    ASSERT_TRUE(link->SetDeviceClock());
    ASSERT_TRUE(link->ReadLiveValues());
    EXPECT_EQ(live.deviceTime, *CountFromTime(host.ms / 1000));
}

// The PC's clock past 2038 (when 32 signed bits of seconds run out) reaches the instrument as the
// count of its local wall clock, through Set Time and through the setting time of Set Parameters;
// past the count's last second (2106-02-07 06:28:15 on the wall clock) nothing is sent.
TEST_P(LinkOverSimTest, ClockAndSettingTimePast2038)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    // The count has 64 bits so that -1 stays distinct from 0xFFFFFFFF, the largest count 32 bits
    // hold. Winter rows lie one hour ahead of UTC, the summer row two: 10:00 UTC on 1 July counts
    // as 12:00.
    struct Case {
        const char *name;
        std::int64_t pc;     // the PC's clock, seconds since 1970 UTC
        std::int64_t count;  // its Berlin wall clock counted as if UTC; -1: no count
    } cases[] = {
        {"2038-01-20", CivilUtcSeconds(2038, 1, 20, 11, 0, 0), CivilUtcSeconds(2038, 1, 20, 12, 0, 0)},
        {"2040 summer", CivilUtcSeconds(2040, 7, 1, 10, 0, 0), CivilUtcSeconds(2040, 7, 1, 12, 0, 0)},
        {"2105", CivilUtcSeconds(2105, 12, 31, 22, 59, 59), CivilUtcSeconds(2105, 12, 31, 23, 59, 59)},
        {"the last second", CivilUtcSeconds(2106, 2, 7, 5, 28, 15), 0xFFFFFFFFll},
        {"one second more", CivilUtcSeconds(2106, 2, 7, 5, 28, 16), -1},
    };
    Start(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.ms = c.pc * 1000;
        // Read after the jump, because the instrument's clock moves along with the host's; an
        // earlier value would not match when the setting is refused.
        ASSERT_TRUE(link->ReadLiveValues());
        const std::uint32_t before = live.deviceTime;
        ParamBlock block = DefaultParamBlock();
        // A marker: a write that goes out replaces it with the count, in the caller's block too.
        block.settingTime = 7;
        EXPECT_EQ(link->SetDeviceClock(), c.count >= 0);
        EXPECT_EQ(link->WriteParamBlock(block), c.count >= 0);
        ASSERT_TRUE(link->ReadLiveValues());
        ParamBlock back;
        ASSERT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Programmed, back));
        if (c.count >= 0) {
            EXPECT_EQ(std::int64_t(live.deviceTime), c.count);
            EXPECT_EQ(std::int64_t(back.settingTime), c.count);
            EXPECT_EQ(std::int64_t(block.settingTime), c.count);
            EXPECT_EQ(link->NowCount(), std::optional<std::uint32_t>(std::uint32_t(c.count)));
        } else {
            EXPECT_EQ(link->NowCount(), std::nullopt);
            EXPECT_EQ(live.deviceTime, before); // the clock runs on where it was
            EXPECT_EQ(+block.settingTime, 7u);  // the caller's block untouched
            EXPECT_NE(std::int64_t(back.settingTime), c.count);
        }
    }
}

// Compares a finished download with the instrument's own memory: the count, then each decoded
// level and time. Memory holds tenths, so a stored 456 must decode to 45.6. The times assume the 5
// s interval of a fresh instrument's recording: reading 3 lies 15 s after startTime. A recording
// with another interval would fail here.
void ExpectBufferMatches(const std::vector<std::uint8_t> &buffer, SimulatedBridge &bridge)
{
    const std::vector<std::uint16_t> readings = bridge.Memory().readings;
    const ParamBlock rec = bridge.WithInstrument([](SimInstrument &s) { return s.RecordingBlock(); });
    ASSERT_EQ(BufferTestRecords(buffer), readings.size());
    RecordSet set;
    DecodeRecords(buffer, set, 10);
    ASSERT_EQ(set.Count(), static_cast<int>(readings.size()));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        ASSERT_FLOAT_EQ(set.readings[i].Level(), readings[i] / 10.0f) << i;
        ASSERT_EQ(ReadingTime(set.header, static_cast<std::uint32_t>(i)), rec.startTime + 5 * i) << i;
    }
}

TEST_P(LinkOverSimTest, AFullMemoryDownloadBringsEveryReading)
{
    // At 13 readings a block this takes 2501 blocks, the last one holding 12 readings.
    Start(32512);
    EXPECT_EQ(Download(), DownloadResult::kComplete);
    EXPECT_TRUE(observer.warnings.empty());
    EXPECT_EQ(progress.Text(), QStringLiteral("100%(32512/32512)"));
    ExpectBufferMatches(buffer, *bridge);
}

TEST_P(LinkOverSimTest, FaultsTheRetryAbsorbsLeaveTheDownloadWhole)
{
    options.seed = 7;
    options.faults.drop = 0.04;
    options.faults.shortReply = 0.02;
    options.faults.longReply = 0.02;
    options.faults.echo = 0.02;
    options.cleanExchanges = 5;
    Start(3000);
    const int before = bridge->Exchanges();
    EXPECT_EQ(Download(), DownloadResult::kComplete);
    ExpectBufferMatches(buffer, *bridge);
    // Preparation takes 4 exchanges, and 3000 readings at 13 a block take 231 blocks. Fault rates
    // adding up to 0.10 bring roughly 23 faults over those blocks, so more than 10 extra exchanges
    // are expected.
    EXPECT_GT(bridge->Exchanges() - before, 4 + 231 + 10); // some blocks were asked for again
}

TEST_P(LinkOverSimTest, FaultsBeyondTheRetryEndInDownloadErrorWithTheBridgeClosed)
{
    options.faults.drop = 0.9;
    options.cleanExchanges = 5; // connect and preparation pass; then nine replies in ten are lost
    Start(3000);
    EXPECT_EQ(Download(), DownloadResult::kError);
    // Comparing the whole list also proves that the user is warned once, not for each lost reply.
    EXPECT_EQ(observer.warnings, std::vector<QString>{QStringLiteral("Download Error!")});
    EXPECT_FALSE(link->IsOpen());
}

TEST_P(LinkOverSimTest, PullingTheCableMidwayIsADownloadErrorAndPluggingItBackLetsTheNextExchangeIn)
{
    options.unplugAfter = 60;
    Start(3000);
    EXPECT_EQ(Download(), DownloadResult::kError);
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->ReadLiveValues()); // the lazy re-open finds no bridge
    bridge->PlugCable();
    EXPECT_TRUE(link->ConnectAttempt()); // what the frame does on arrival
    EXPECT_TRUE(link->ReadLiveValues());
}

TEST_P(LinkOverSimTest, AfterADownloadErrorTheNextExchangeReOpensLazilyAndWorks)
{
    options.faults.drop = 1.0;
    options.cleanExchanges = 5; // connect and preparation pass; then every reply is lost ...
    Start(3000);
    EXPECT_EQ(Download(), DownloadResult::kError);
    EXPECT_FALSE(link->IsOpen());
    // The bridge is already running, so its faults are cleared at the cable and not through
    // options.
    bridge->Cable().SetFaults({}); // ... until the line is clean again
    EXPECT_TRUE(link->ReadLiveValues()); // no connect: the open alone, with the connect's time-outs
    EXPECT_TRUE(link->IsOpen());
    EXPECT_EQ(live.storedCount, 3000);
    ParamBlock block;
    EXPECT_TRUE(link->ReadParamBlock(InstrumentLink::ParamMode::Recording, block));
}

// A whole download of a fresh instrument made from options, connected as the companion does
// it (up to six attempts, then the live values); the buffer when the download completed.
std::optional<std::vector<std::uint8_t>> DownloadOf(SimKind kind, const SimOptions &options, ManualHost &host,
                                                    ReplyChecksum::State *state = nullptr)
{
    // A new bridge for each call means a new instrument and a new link, so nothing learned in one
    // download reaches the next.
    const std::unique_ptr<SimulatedBridge> bridge = CreateSimulatedBridge(kind, options, host.Fn());
    LiveValues live;
    InstrumentLink link(*bridge, live);
    link.SetClock([&host] { return host.ms.load() / 1000; });
    // No exchange is clean by default here, so noise can spoil the identification too. The first
    // success ends the attempts; six failures give nullopt.
    bool connected = false;
    for (int attempt = 0; attempt < 6 && !connected; ++attempt)
        connected = link.ConnectAttempt();
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    if (!connected || !link.ReadLiveValues() || !DownloadLoop::Prepare(link, buffer, host.ms / 1000))
        return std::nullopt;
    DownloadLoop loop(link, buffer, 10);
    loop.SetPacingWait([](ManualResetEvent &, int) {});
    DownloadProgress progress;
    QuietObserver observer;
    const int result = loop.Run(progress, observer);
    // Handed out before the result is judged, so a download that ran but failed still reports its
    // state. If connecting or preparing fails, *state keeps the caller's value.
    if (state != nullptr)
        *state = link.ChecksumState();
    if (result != DownloadResult::kComplete)
        return std::nullopt;
    return buffer;
}

// Noise may make a download fail, but it must never get into a buffer that counts as complete. For
// each seed a clean run gives the expected bytes, and a second run differs from it only in its
// corrupt rate. The host clock is not moved between them, so a differing byte can only come from
// the line.
TEST_P(LinkOverSimTest, OnANoisyLineEveryCompletedDownloadIsTheCleanOne)
{
    constexpr int kInstruments = 40;
    int completed = 0;
    for (int seed = 1; seed <= kInstruments; ++seed) {
        SCOPED_TRACE(seed);
        SimOptions clean;
        clean.seed = static_cast<std::uint64_t>(seed);
        // The counts spread over 1 to 4000: seed 1 gives 978, seed 5 gives 1 + 4885 % 4000 = 886.
        clean.records = 1 + (seed * 977) % 4000;
        clean.lineLatency = false;
        const auto want = DownloadOf(GetParam(), clean, host);
        ASSERT_TRUE(want);
        SimOptions noisy = clean;
        noisy.faults.corrupt = 0.03;
        ReplyChecksum::State state = ReplyChecksum::State::Learning;
        if (const auto got = DownloadOf(GetParam(), noisy, host, &state)) {
            ++completed;
            // A link still in Learning could have got the right bytes by luck, so the state is
            // checked as well as the data.
            EXPECT_EQ(state, ReplyChecksum::State::Checking);
            ASSERT_EQ(got->size(), want->size());
            const auto differ = std::mismatch(got->begin(), got->end(), want->begin());
            EXPECT_TRUE(differ.first == got->end()) << "byte " << (differ.first - got->begin()) << " differs";
        }
    }
    std::printf("corrupt=0.03: %d of %d downloads completed\n", completed, kInstruments);
    // Some failures are allowed, but at least 40 * 3 / 4 = 30 downloads must complete, or too few
    // buffers would have been compared.
    EXPECT_GE(completed, kInstruments * 3 / 4);
}

TEST_P(LinkOverSimTest, AnInstrumentWithoutSumsDownloadsAsBefore)
{
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SimOptions withSums;
        withSums.seed = static_cast<std::uint64_t>(seed);
        withSums.records = 2000 + seed;
        withSums.lineLatency = false;
        withSums.faults.drop = 0.04;
        withSums.faults.shortReply = 0.02;
        withSums.faults.echo = 0.02;
        // One more than in the tests above, because DownloadOf also reads the live values:
        // connect, live values and the 4 exchanges of preparation pass, and the faults begin with
        // the record blocks.
        withSums.cleanExchanges = 6;
        SimOptions without = withSums;
        without.replySums = false;
        ReplyChecksum::State state = ReplyChecksum::State::Learning;
        const auto want = DownloadOf(GetParam(), withSums, host);
        const auto got = DownloadOf(GetParam(), without, host, &state);
        ASSERT_TRUE(want && got);
        EXPECT_TRUE(*got == *want);
        // The link must have noticed that the last bytes are not sums; had it insisted on them, it
        // would have refused good replies.
        EXPECT_EQ(state, ReplyChecksum::State::Unchecked);
    }
}

// A TEST_P body runs only through an instantiation, so without this line none of the tests above
// would run.
INSTANTIATE_TEST_SUITE_P(Bridges, LinkOverSimTest, kBothSimKinds, SimKindName);

} // namespace
