/*
 * Hands request frames straight to the simulated instrument, with no link or bridge between, and
 * judges the raw replies by the protocol's own acceptance rules. The instruments share one seed
 * and take their time from the fixture's host, which stands still until a test advances it. That
 * makes readings predictable: a test recomputes the expected level from the seed and the device
 * time and compares it with what was stored. Settings travel as three 27-byte segments each way,
 * and a recording is followed by writing settings, advancing the host and asking for live values
 * again.
 */
#include "DeviceTime.h"
#include "ParamWire.h"
#include "SimLevel.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class SimInstrumentTest : public ::testing::Test
{
protected:
    // The seed 42 comes back in each SimLevelAt call below, so both have to change together. The
    // accel factor says how many device seconds pass in one host second.
    SimInstrument Make(int records, double accel = 1.0) { return SimInstrument(42, records, host.Fn(), accel); }

    LiveValues Live(SimInstrument &sim)
    {
        const Bytes reply = Ask(sim, BuildLiveValuesRequest());
        LiveValues live;
        if (!AcceptReply(reply, LiveValuesRule())) {
            ADD_FAILURE() << "live values refused"; // nothing to decode: the values stay zero
            return live;
        }
        DecodeLiveValues(reply, live);
        return live;
    }

    // Reads a block the way the program does, through the wire.
    ParamBlock ReadBlock(SimInstrument &sim, std::uint8_t command)
    {
        // The command chooses between the programmed block and the recording's block. The segments
        // land at offsets 0, 27 and 54; a refused one leaves its 27 bytes zero while the others
        // are still read, so one failure does not hide the rest.
        std::array<std::uint8_t, kParamWireBytes> wire{};
        for (std::uint8_t s = 0; s < 3; ++s) {
            const Bytes reply = Ask(sim, BuildParamReadRequest(command, s));
            if (!AcceptReply(reply, SegmentRule(command, s))) {
                ADD_FAILURE() << "segment " << int(s) << " refused"; // no payload to copy
                continue;
            }
            const auto payload = SegmentPayload(reply);
            std::copy(payload.begin(), payload.end(), wire.begin() + 27 * s);
        }
        ParamBlock block;
        UnpackParamBlock(wire, block);
        return block;
    }

    void WriteBlock(SimInstrument &sim, const ParamBlock &block)
    {
        std::array<std::uint8_t, kParamStagingBytes> staging;
        PackParamBlock(block, staging);
        // The whole block goes out even when a single field changed, and each segment has to be
        // acknowledged under its own number.
        for (std::uint8_t s = 0; s < 3; ++s) {
            const Bytes reply = Ask(
                sim, BuildParamWriteRequest(s, std::span<const std::uint8_t, 27>(staging.data() + 27 * s, 27)));
            EXPECT_TRUE(AcceptReply(reply, SegmentRule(Command::kWriteParams, s)));
        }
    }

    bool Control(SimInstrument &sim, std::uint8_t op)
    {
        return AcceptReply(Ask(sim, BuildControlRequest(op)), AckRule(Command::kControl));
    }

    ManualHost host;
};

TEST_F(SimInstrumentTest, IdentifiesAsTheLogger)
{
    SimInstrument sim = Make(0);
    const Bytes reply = Ask(sim, BuildIdentifyRequest());
    ASSERT_TRUE(AcceptReply(reply, IdentifyRule()));
    EXPECT_EQ(reply.back(), FrameChecksum(std::span(reply).first(reply.size() - 1)));
}

TEST_F(SimInstrumentTest, RepliesEndWithTheirSumOrSetSoWithAnotherByte)
{
    std::vector<Request> requests = {BuildIdentifyRequest(), BuildLiveValuesRequest(),
                                     BuildControlRequest(ControlOp::kPrepareDownload)};
    for (std::uint8_t s = 0; s < 3; ++s) {
        requests.push_back(BuildParamReadRequest(Command::kReadParams, s));
        requests.push_back(BuildParamReadRequest(Command::kReadRecParams, s));
    }
    for (std::uint16_t block = 0; block < 40; ++block)
        requests.push_back(BuildRecordRequest(block));
    // Same seed, same count and same host: the two instruments hold identical recordings and can
    // differ only in how they end a reply. With 500 readings at 13 a block, blocks 0 to 38 carry
    // data and block 39 lies past the recording, so erased memory is compared too.
    SimInstrument summed = Make(500);
    SimInstrument plain = Make(500);
    plain.SetSendsSums(false);
    int matches = 0;
    for (const Request &request : requests) {
        SCOPED_TRACE(::testing::Message() << "command " << +request.bytes[1] << ", " << +request.bytes[2] << ' '
                                          << +request.bytes[3]);
        const Bytes a = Ask(summed, request);
        const Bytes b = Ask(plain, request);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GE(a.size(), 4u);
        EXPECT_EQ(a.back(), FrameChecksum(std::span(a).first(a.size() - 1)));
        EXPECT_TRUE(std::equal(a.begin(), a.end() - 1, b.begin())); // all but the last byte
        matches += b.back() == a.back();
    }
    EXPECT_LE(matches, 1); // another byte, the sum only by chance (1 in 256)
}

TEST_F(SimInstrumentTest, StaysSilentOnRequestsItCannotTake)
{
    SimInstrument sim = Make(10);
    // Each case breaks one thing only. Where a byte other than the sum is changed, the sum is
    // computed anew, so the refusal is due to the command or the start byte and not to a wrong
    // sum. The last two are well-formed requests for a segment past 2 and for an unknown control
    // operation.
    Request badSum = BuildLiveValuesRequest();
    badSum.bytes[2] ^= 1;
    Request longer = BuildLiveValuesRequest();
    longer.length = 4;
    Request seven = BuildParamReadRequest(Command::kReadParams, 0);
    seven.bytes[1] = 0x07;
    seven.bytes[3] = FrameChecksum(seven.View().first(3));
    Request noStart = BuildIdentifyRequest();
    noStart.bytes[0] = 0xA4;
    noStart.bytes[2] = FrameChecksum(noStart.View().first(2));
    const Request cases[] = {badSum, longer, seven, noStart, BuildParamReadRequest(Command::kReadParams, 3),
                             BuildControlRequest(0x41)};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Ask(sim, cases[i]).empty()) << "case " << i;
}

TEST_F(SimInstrumentTest, AFreshInstrumentHoldsAFinishedRecording)
{
    SimInstrument sim = Make(100);
    const LiveValues live = Live(sim);
    EXPECT_EQ(live.statusBits, 3);
    EXPECT_EQ(live.storedCount, 100);
    EXPECT_EQ(live.recordingFlag, 0);
    EXPECT_EQ(live.deviceTime, *CountFromTime(kStartHostMs / 1000));

    const ParamBlock rec = ReadBlock(sim, Command::kReadRecParams);
    EXPECT_EQ(+rec.testRecords, 100);
    EXPECT_EQ(+rec.totalRecords, 100);
    // 100 readings at 5 s span 500 s, so the recording ends just as the instrument is made; its
    // last reading was taken 5 s before that.
    EXPECT_EQ(+rec.startTime, live.deviceTime - 500);
    EXPECT_EQ(+rec.intervalValue, 5);
    EXPECT_EQ(+rec.serialNumber[0], 'S');
    const std::vector<std::uint16_t> readings = sim.Readings();
    ASSERT_EQ(readings.size(), 100u);
    for (std::uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(readings[i], SimLevelAt(42, rec.startTime + 5 * i, false, false));

    SimInstrument empty = Make(0);
    // Without stored readings the status is 1 instead of 3.
    EXPECT_EQ(Live(empty).statusBits, 1);
    EXPECT_EQ(Live(empty).storedCount, 0);
}

// The readings start at byte 4, two bytes each, so j runs from 0 to 12 and the caller must have
// accepted the reply first. Bytes 0xC2 0x01 give 0x01C2, which is 450.
std::uint16_t BlockReading(const Bytes &reply, int j)
{
    return static_cast<std::uint16_t>(reply[4 + 2 * j] | reply[5 + 2 * j] << 8);
}

TEST_F(SimInstrumentTest, RecordBlocksCarryReadingsLeastSignificantFirst)
{
    SimInstrument sim = Make(20);
    const std::vector<std::uint16_t> readings = sim.Readings();
    ASSERT_EQ(readings.size(), 20u);
    const Bytes first = Ask(sim, BuildRecordRequest(0));
    ASSERT_TRUE(AcceptReply(first, BlockRule(0)));
    for (int j = 0; j < 13; ++j)
        EXPECT_EQ(BlockReading(first, j), readings[j]);
    const Bytes second = Ask(sim, BuildRecordRequest(1));
    ASSERT_TRUE(AcceptReply(second, BlockRule(1)));
    // Block 1 starts at reading 13, so reading 19, the last of the 20, is its entry 6.
    EXPECT_EQ(BlockReading(second, 6), readings[19]);
    EXPECT_EQ(BlockReading(second, 7), 0xFFFF); // past the recording: erased memory
    // 258 does not fit in one byte, so the reply is accepted only if both bytes of the block
    // number are carried and echoed.
    EXPECT_TRUE(AcceptReply(Ask(sim, BuildRecordRequest(258)), BlockRule(258)));
}

TEST_F(SimInstrumentTest, WritingImmediateSettingsStartsARecordingThatFillsWithTime)
{
    SimInstrument sim = Make(100);
    ParamBlock block = DefaultParamBlock();
    block.totalRecords = 50;
    block.intervalValue = 1;
    block.startMode = 1;
    block.settingTime = 0x12345678;
    block.startTime = 0x11223344; // the instrument's own fields: ignored on writing
    block.testRecords = 0x0102;
    WriteBlock(sim, block);

    // The host has not moved since the write, so this is also the time of the first reading.
    const std::uint32_t start = Live(sim).deviceTime;
    EXPECT_EQ(Live(sim).recordingFlag, 1);
    EXPECT_EQ(Live(sim).storedCount, 1); // the first reading is taken at the start
    host.Advance(10);
    EXPECT_EQ(Live(sim).storedCount, 11);
    host.Advance(100);
    // 110 s after the start there would be 111 readings, but the recording ends itself at the 50
    // asked for.
    const LiveValues done = Live(sim);
    EXPECT_EQ(done.storedCount, 50);
    EXPECT_EQ(done.recordingFlag, 0);

    const ParamBlock prog = ReadBlock(sim, Command::kReadParams);
    EXPECT_EQ(+prog.settingTime, 0x12345678u);
    EXPECT_EQ(+prog.totalRecords, 50);
    EXPECT_EQ(+prog.startTime, 0u);
    EXPECT_EQ(+prog.testRecords, 0);
    const ParamBlock rec = ReadBlock(sim, Command::kReadRecParams);
    EXPECT_EQ(+rec.startTime, start);
    EXPECT_EQ(+rec.testRecords, 50);
    const std::vector<std::uint16_t> readings = sim.Readings();
    for (std::uint32_t i = 0; i < 50; ++i)
        ASSERT_EQ(readings[i], SimLevelAt(42, start + i, false, false));
}

TEST_F(SimInstrumentTest, ManualSettingsWaitForTheButtonAndKeepTheOldRecording)
{
    SimInstrument sim = Make(30);
    ParamBlock block = DefaultParamBlock();
    block.intervalValue = 2;
    block.intervalUnit = 1; // minutes
    block.weighting = 1;
    WriteBlock(sim, block);
    // The default start mode is not the immediate one, so the 30 old readings stay until the
    // button is pressed.
    EXPECT_EQ(Live(sim).recordingFlag, 0);
    EXPECT_EQ(Live(sim).storedCount, 30);
    EXPECT_EQ(Live(sim).modeBits, 0x01);

    sim.PressButton();
    const std::uint32_t start = Live(sim).deviceTime;
    host.Advance(5 * 60);
    EXPECT_EQ(Live(sim).storedCount, 3); // 0, 2 and 4 minutes
    ASSERT_EQ(sim.Readings().size(), 3u);
    // Reading 2 was taken 4 minutes after the start; the last argument is true because the
    // settings chose weighting 1.
    EXPECT_EQ(sim.Readings()[2], SimLevelAt(42, start + 240, false, true));
}

TEST_F(SimInstrumentTest, StopEndsTheRecordingAndPreparationKeepsIt)
{
    SimInstrument sim = Make(0);
    ParamBlock block = DefaultParamBlock();
    block.intervalValue = 1;
    block.startMode = 1;
    WriteBlock(sim, block);
    host.Advance(9);
    EXPECT_TRUE(Control(sim, ControlOp::kPrepareDownload));
    EXPECT_EQ(Live(sim).recordingFlag, 1);
    EXPECT_TRUE(Control(sim, ControlOp::kStop));
    // A minute that must add nothing: the count stays at the 10 readings taken from second 0 to
    // second 9.
    host.Advance(60);
    const LiveValues live = Live(sim);
    EXPECT_EQ(live.recordingFlag, 0);
    EXPECT_EQ(live.storedCount, 10);
    EXPECT_EQ(+ReadBlock(sim, Command::kReadRecParams).testRecords, 10);
}

TEST_F(SimInstrumentTest, TheClockRunsFromWhereItWasSetAndCanRunFaster)
{
    SimInstrument sim = Make(0, 60.0);
    const Bytes ack = Ask(sim, BuildClockRequest(1'000'000'000));
    EXPECT_TRUE(AcceptReply(ack, AckRule(Command::kSetClock)));
    EXPECT_EQ(Live(sim).deviceTime, 1'000'000'000u);
    // Two host seconds at a factor of 60 are 120 device seconds.
    host.Advance(2);
    EXPECT_EQ(Live(sim).deviceTime, 1'000'000'120u);
}

TEST_F(SimInstrumentTest, LiveValuesFollowTheProgrammedSettings)
{
    SimInstrument sim = Make(0);
    ParamBlock block = DefaultParamBlock();
    block.alarmLow = 450;
    block.alarmHigh = 950;
    block.sampleSpeed = 1;
    WriteBlock(sim, block);
    const LiveValues live = Live(sim);
    EXPECT_EQ(live.lowLimit, 450);
    EXPECT_EQ(live.highLimit, 950);
    EXPECT_EQ(live.modeBits, 0x10);
    // The level follows the new sample speed at once, although these settings do not start a
    // recording.
    EXPECT_EQ(live.level, SimLevelAt(42, live.deviceTime, true, false));
    EXPECT_GE(live.level, SimLevel::kFloorTenths);
    EXPECT_LE(live.level, SimLevel::kCeilingTenths);
}

} // namespace
