/*
 * Drives an InstrumentLink against a scripted bridge and checks both the exact bridge calls it
 * makes and what it does with the replies. Requests land in the bridge's log as text; replies come
 * from a queue the test fills or, once that is empty, from a responder that plays the instrument.
 * The fixture supplies a fixed clock and counts display refreshes. Most tests connect first, which
 * clears the log, then script a fault and look at the result, the log and the caller's data. The
 * last tests follow the reply-sum check, whose state builds up over successive replies on one
 * connection.
 */
#include "CTestCtrl.h"
#include "PaddedBytes.h"
#include "DeviceTime.h"
#include "InstrumentLink.h"
#include "ManualResetEvent.h"
#include "ParamWire.h"
#include "Protocol.h"
#include "ScriptedBridge.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Log = std::vector<std::string>;

// The digits 504 matter: the same reply with 505 makes the connect attempt fail.
const Bytes kIdentity = ReplyOf({'Z', 0x00, 'Z', 'N', '5', '0', '4', 0, 0, 0});

// Builds a 31-byte parameter reply: three header bytes, 27 payload bytes all equal to fill, and a
// last byte of 0 where the sum would stand. The uniform fill shows which segment a byte came from.
Bytes SegmentReply(std::uint8_t command, std::uint8_t segment, std::uint8_t fill)
{
    Bytes reply = PaddedBytes({'Z', command, segment}, 31, fill);
    reply[30] = 0;
    return reply;
}

// Builds a 31-byte record reply: the block number most significant byte first (258 gives 01 02),
// 26 data bytes counting up from fill, and a final 0. Rising data makes a shifted or shortened
// copy visible.
Bytes BlockReply(std::uint16_t n, std::uint8_t fill)
{
    Bytes reply = {'Z', 0x08, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    for (int i = 0; i < 26; ++i)
        reply.push_back(static_cast<std::uint8_t>(fill + i));
    reply.push_back(0);
    return reply;
}

// The instrument as far as these tests need it: answers every request correctly.
ScriptedBridge::ReadResult GoodReply(std::span<const std::uint8_t> request)
{
    switch (request[1]) {
    case Command::kIdentify: return kIdentity;
    // Bytes 2-5 give the device time 9, bytes 6-7 the stored count 4 and bytes 11-12 (01 F4) the
    // level 500, which the live-values test expects.
    case Command::kLiveValues: return ReplyOf({'Z', 1, 0, 0, 0, 9, 0, 4, 3, 0, 0x10, 0x01, 0xF4, 1, 0x2C, 5, 0x14});
    case Command::kSetClock:
    case Command::kControl: return ReplyOf({'Z', request[1], 'U'});
    // The acknowledgement repeats the segment number, and a write is accepted only if it matches
    // the segment just sent.
    case Command::kWriteParams: return ReplyOf({'Z', 4, request[2]});
    case Command::kReadParams:
    case Command::kReadRecParams: return SegmentReply(request[1], request[2], static_cast<std::uint8_t>(0x40 + request[2]));
    case Command::kReadRecords: return BlockReply(static_cast<std::uint16_t>(request[2] << 8 | request[3]), 0x80);
    }
    // An unknown command goes unanswered, which the link sees as a read without a reply.
    return std::nullopt;
}

class InstrumentLinkTest : public ::testing::Test
{
protected:
    InstrumentLinkTest()
    {
        bridge.responder = GoodReply;
        // The clock reads now at each call, so a count computed from now in a test matches what
        // the link sends.
        link.SetClock([this] { return now; });
        link.SetRefreshDisplay([this] { ++refreshes; });
    }

    // Opens the link through a connect attempt and forgets the log.
    void Connect()
    {
        // A failed assertion here returns from Connect only; the calling test still runs on.
        ASSERT_TRUE(link.ConnectAttempt());
        bridge.log.clear();
    }

    ScriptedBridge bridge;
    LiveValues live;
    // Declared after bridge and live because it is constructed from both.
    InstrumentLink link{bridge, live};
    std::int64_t now = 1'781'431'565; // 14 December 2026 10:06:05 UTC
    int refreshes = 0;
};

// Connection -----------------------------------------------------------------------------------

TEST_F(InstrumentLinkTest, ConnectAttemptOpensSetsTheLineAndIdentifies)
{
    // Cleared so that the final check proves the attempt itself set the type.
    g_nDevType = 0;
    EXPECT_TRUE(link.ConnectAttempt());
    // The order counts: line settings and timeouts are in place before the first request. The
    // request's last byte is the low byte of the sum of those before it: A5 + 00 = A5.
    EXPECT_EQ(bridge.log, (Log{"Open 1A86 E010", "SetRate 7 13 4 1 4 16", "SetTimeOut 7 400 400", "Write A5 00 A5",
                               "Read 100"}));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.Handle(), 7);
    EXPECT_EQ(g_nDevType, kNoiseLoggerType);
}

TEST_F(InstrumentLinkTest, ConnectAttemptClosesAnOpenHandleFirst)
{
    Connect();
    // A different handle number tells the new handle from the closed one.
    bridge.nextHandle = 9;
    EXPECT_TRUE(link.ConnectAttempt());
    EXPECT_EQ(bridge.log.front(), "Close 7");
    EXPECT_EQ(bridge.log.at(1), "Open 1A86 E010");
    EXPECT_EQ(link.Handle(), 9);
}

TEST_F(InstrumentLinkTest, FailedOpenEndsTheAttempt)
{
    bridge.openSucceeds = false;
    EXPECT_FALSE(link.ConnectAttempt());
    // Nothing follows the open: without a handle there is no line to set and no instrument to ask.
    EXPECT_EQ(bridge.log, Log{"Open 1A86 E010"});
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Handle(), kNoHandle);
}

TEST_F(InstrumentLinkTest, FailedIdentificationLeavesTheHandleOpen)
{
    bridge.replies.push_back(ReplyOf({'Z', 0x00, 'Z', 'N', '5', '0', '5', 0, 0, 0}));
    EXPECT_FALSE(link.ConnectAttempt());
    // The attempt fails but keeps its handle, so a false result does not mean the link is closed.
    // The caller has to close it or try again, which closes it first.
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.Handle(), 7);
}

TEST_F(InstrumentLinkTest, CloseOnlyClosesWhatIsOpen)
{
    link.Close();
    EXPECT_TRUE(bridge.log.empty());
    Connect();
    link.Close();
    link.Close();
    // One entry for three calls: closing before any open and closing a second time never reach the
    // bridge.
    EXPECT_EQ(bridge.log, Log{"Close 7"});
    EXPECT_EQ(link.Handle(), kNoHandle);
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(InstrumentLinkTest, ExchangesReopenLazilyWithTheOpenAlone)
{
    Connect();
    link.Close();
    // Drops the "Close 7" entry, leaving just what the exchange itself causes.
    bridge.log.clear();
    EXPECT_TRUE(link.ReadLiveValues());
    // Unlike a connect attempt, a lazy open neither sets the line and timeouts nor identifies the
    // instrument.
    EXPECT_EQ(bridge.log, (Log{"Open 1A86 E010", "Write A5 01 A6", "Read 100"}));
    EXPECT_TRUE(link.IsOpen());
}

TEST_F(InstrumentLinkTest, ExchangesThatMayNotOpenFailWithoutTouchingTheBridge)
{
    // The link was never connected here. These two calls need an open handle and, unlike the other
    // exchanges, do not open one themselves.
    EXPECT_FALSE(link.Identify());
    EXPECT_FALSE(link.SendControl(ControlOp::kStop));
    EXPECT_TRUE(bridge.log.empty());
}

TEST_F(InstrumentLinkTest, AFailedLazyOpenSendsNothing)
{
    bridge.openSucceeds = false;
    ParamBlock block = ZeroParamBlock();
    std::array<std::uint8_t, 26> dest{};
    EXPECT_FALSE(link.ReadLiveValues());
    EXPECT_FALSE(link.SetDeviceClock());
    EXPECT_FALSE(link.ReadParamBlock(InstrumentLink::ParamMode::Stop, block));
    EXPECT_FALSE(link.WriteParamBlock(block));
    EXPECT_FALSE(link.ReadRecordBlock(0, dest, 2, nullptr));
    // One open for each of the five calls and no write. A record read does not use its second try
    // on a failed open, and a Stop read does not send its control command.
    EXPECT_EQ(bridge.log, Log(5, "Open 1A86 E010"));
}

TEST_F(InstrumentLinkTest, AFailedWriteIsNotFollowedByARead)
{
    Connect();
    bridge.writeResults.push_back(false);
    EXPECT_FALSE(link.SetDeviceClock());
    EXPECT_TRUE(bridge.Lines("Read").empty());
    EXPECT_TRUE(link.IsOpen()); // failures leave the handle open
}

// Live values ------------------------------------------------------------------------------------

TEST_F(InstrumentLinkTest, LiveValuesAreStoredThenTheDisplayRefreshed)
{
    Connect();
    bridge.responder = [this](std::span<const std::uint8_t> request) {
        // The responder runs while the exchange is still under way, so a refresh made too early
        // would already be counted here.
        EXPECT_EQ(refreshes, 0); // not before the reply is in
        return GoodReply(request);
    };
    EXPECT_TRUE(link.ReadLiveValues());
    EXPECT_EQ(live.level, 500);
    EXPECT_EQ(live.storedCount, 4);
    EXPECT_EQ(live.deviceTime, 9u);
    EXPECT_EQ(live.valid, 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(InstrumentLinkTest, ARejectedLiveReplyChangesNothing)
{
    Connect();
    live.level = 123;
    // A valid reply with one byte too many: the length must match exactly, as extra bytes are not
    // ignored.
    Bytes longReply = *GoodReply(BuildLiveValuesRequest().View());
    longReply.push_back(0);
    bridge.replies.push_back(longReply);
    EXPECT_FALSE(link.ReadLiveValues());
    EXPECT_EQ(live.level, 123);
    EXPECT_EQ(live.valid, 0);
    EXPECT_EQ(refreshes, 0);
}

// Clock ------------------------------------------------------------------------------------------

TEST_F(InstrumentLinkTest, ClockRequestCarriesTheLocalWallClockCount)
{
    Connect();
    EXPECT_TRUE(link.SetDeviceClock());
    // Eight hours are 28,800 seconds, so the count sent is 1,781,460,365.
    const Request expected = BuildClockRequest(*CountFromTime(now));
    EXPECT_EQ(bridge.log, (Log{"Write " + Hex(expected.View()), "Read 100"}));
    // Shanghai is 8 hours ahead: the count is the wall clock's, not UTC's.
    EXPECT_EQ(CountFromTime(now), now + 8 * 3600);

    // N in place of the U that acknowledges: a reply that arrives but refuses counts as failure.
    bridge.replies.push_back(ReplyOf({'Z', 0x02, 'N'}));
    EXPECT_FALSE(link.SetDeviceClock());
}

// Parameter blocks -------------------------------------------------------------------------------

struct ModeCase {
    InstrumentLink::ParamMode mode;
    Log writes;
};

TEST_F(InstrumentLinkTest, ParameterReadModesSendTheirRequestsInOrder)
{
    // Programmed and Recording differ only in the command byte, 05 or 06. Stop and Download read
    // the recording's block too, but send their control command first. The sums follow: A5 + 03 +
    // 00 + 40 = E8.
    const ModeCase cases[] = {
        {InstrumentLink::ParamMode::Programmed, {"Write A5 05 00 AA", "Write A5 05 01 AB", "Write A5 05 02 AC"}},
        {InstrumentLink::ParamMode::Recording, {"Write A5 06 00 AB", "Write A5 06 01 AC", "Write A5 06 02 AD"}},
        {InstrumentLink::ParamMode::Stop,
         {"Write A5 03 00 00 A8", "Write A5 06 00 AB", "Write A5 06 01 AC", "Write A5 06 02 AD"}},
        {InstrumentLink::ParamMode::Download,
         {"Write A5 03 00 40 E8", "Write A5 06 00 AB", "Write A5 06 01 AC", "Write A5 06 02 AD"}},
    };
    Connect();
    for (const ModeCase &c : cases) {
        bridge.log.clear();
        ParamBlock block;
        EXPECT_TRUE(link.ReadParamBlock(c.mode, block));
        EXPECT_EQ(bridge.Lines("Write"), c.writes);
    }
}

TEST_F(InstrumentLinkTest, ParameterBlockIsTheThreeSegmentsUnpacked)
{
    Connect();
    ParamBlock block;
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block));
    std::array<std::uint8_t, kParamWireBytes> wire;
    // Each segment carries 27 bytes, so the fills change at 27 and 54, and a segment stored in the
    // wrong place would show.
    std::fill(wire.begin(), wire.begin() + 27, 0x40);
    std::fill(wire.begin() + 27, wire.begin() + 54, 0x41);
    std::fill(wire.begin() + 54, wire.end(), 0x42);
    ParamBlock expected;
    UnpackParamBlock(wire, expected);
    EXPECT_EQ(std::memcmp(&block, &expected, sizeof block), 0);
    // Block byte 51 is byte 24 of segment 1 (51 - 27). Both bytes are 0x41, so this says nothing
    // about their order; the write test covers that.
    EXPECT_EQ(+block.totalRecords, 0x4141); // bytes 51-52 come from segment 1
}

TEST_F(InstrumentLinkTest, AParameterReadIsAllOrNothing)
{
    Connect();
    ParamBlock block;
    // A recognisable fill, so that even a single byte stored from the good segment 0 would show in
    // the comparison.
    std::memset(&block, 0xA7, sizeof block);
    const ParamBlock before = block;
    bridge.replies = {SegmentReply(0x05, 0, 1), SegmentReply(0x05, 2, 1)}; // segment 1 answers as 2
    EXPECT_FALSE(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block));
    EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
    EXPECT_EQ(bridge.Lines("Write").size(), 2u); // no third request
}

TEST_F(InstrumentLinkTest, TheControlResultDoesNotStopTheRead)
{
    Connect();
    // Only the control command uses up this entry; the three segment reads after it get the
    // responder's normal replies.
    bridge.replies.push_back(std::nullopt); // the stop command goes unanswered
    ParamBlock block;
    EXPECT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Stop, block));
}

TEST_F(InstrumentLinkTest, WriteStampsTheBlockAndSendsTheStagedSegments)
{
    Connect();
    ParamBlock block = DefaultParamBlock();
    // Both counts get the same value because they cross the wire in opposite byte orders, 12 34
    // and 34 12, as the checks below show.
    block.totalRecords = 0x1234;
    block.testRecords = 0x1234;
    EXPECT_TRUE(link.WriteParamBlock(block));
    const std::uint32_t stamp = *CountFromTime(now);
    EXPECT_EQ(block.settingTime, stamp); // the caller's block keeps the stamp

    std::array<std::uint8_t, kParamStagingBytes> staging;
    // Packed after the call, so the expected bytes include the stamp that WriteParamBlock put into
    // the block.
    PackParamBlock(block, staging);
    const auto writes = bridge.Lines("Write");
    ASSERT_EQ(writes.size(), 3u);
    for (std::uint8_t s = 0; s < 3; ++s) {
        // Segment s starts at staging byte 27 * s, so segment 2 covers bytes 54 to 80 and the
        // buffer must hold all 81.
        const Request r = BuildParamWriteRequest(s, std::span<const std::uint8_t, 27>(staging.data() + 27 * s, 27));
        EXPECT_EQ(writes[s], "Write " + Hex(r.View()));
    }
    // Spot checks of what crosses the wire: segment 1 bytes 24-25 are block 51-52 (total,
    // most significant first), segment 2 bytes 10-13 the stamp, 19-20 testRecords in memory
    // order, and the 81st byte zero.
    const Request seg1 = BuildParamWriteRequest(1, std::span<const std::uint8_t, 27>(staging.data() + 27, 27));
    // The 3 skips the request's header, which puts payload byte 24 at index 27.
    EXPECT_EQ(seg1.bytes[3 + 24], 0x12);
    EXPECT_EQ(seg1.bytes[3 + 25], 0x34);
    const Request seg2 = BuildParamWriteRequest(2, std::span<const std::uint8_t, 27>(staging.data() + 54, 27));
    EXPECT_EQ(GetBigEndian32(&seg2.bytes[3 + 10]), stamp);
    EXPECT_EQ(seg2.bytes[3 + 19], 0x34);
    EXPECT_EQ(seg2.bytes[3 + 20], 0x12);
    EXPECT_EQ(seg2.bytes[3 + 26], 0);
}

TEST_F(InstrumentLinkTest, WriteStopsAtTheFirstRejectedSegment)
{
    Connect();
    bridge.replies = {ReplyOf({'Z', 4, 0}), ReplyOf({'Z', 4, 0})}; // segment 1 acknowledged as 0
    ParamBlock block = DefaultParamBlock();
    EXPECT_FALSE(link.WriteParamBlock(block));
    // Segment 2 is never sent and nothing is written to undo segment 0, so after a failure the
    // instrument may have taken part of the block.
    EXPECT_EQ(bridge.Lines("Write").size(), 2u);
}

// Record blocks ----------------------------------------------------------------------------------

TEST_F(InstrumentLinkTest, RecordBlockIsCopiedWhole)
{
    Connect();
    std::array<std::uint8_t, 26> dest{};
    ManualResetEvent event;
    EXPECT_TRUE(link.ReadRecordBlock(258, dest, 2, &event));
    // Block 258 is 0x0102 and travels as 01 02; the sum is A5 + 08 + 01 + 02 + 00 = B0.
    EXPECT_EQ(bridge.log, (Log{"Write A5 08 01 02 00 B0", "Read 100"}));
    EXPECT_EQ(dest[0], 0x80);
    EXPECT_EQ(dest[25], 0x80 + 25);
    EXPECT_FALSE(event.IsSet()); // the bridge leaves the download event alone
}

TEST_F(InstrumentLinkTest, RecordBlockCopiesOnlyWholeReadings)
{
    Connect();
    std::array<std::uint8_t, 26> dest{};
    // 26 / 3 gives 8 whole readings, or 24 bytes. The last two data bytes belong to no reading, so
    // dest keeps its zeros there.
    EXPECT_TRUE(link.ReadRecordBlock(0, dest, 3, nullptr)); // 8 readings of 3 bytes
    EXPECT_EQ(dest[23], 0x80 + 23);
    EXPECT_EQ(dest[24], 0);
    EXPECT_EQ(dest[25], 0);
}

// One scripted run of a record read: what the bridge returns, the expected result and how many
// requests go out. An empty writes queue lets every write succeed.
struct RetryCase {
    const char *name;
    std::deque<ScriptedBridge::ReadResult> replies;
    std::deque<bool> writes;
    bool result;
    std::size_t writesMade;
};

TEST_F(InstrumentLinkTest, RecordBlockIsAskedForTwiceAtMost)
{
    const Bytes good = BlockReply(5, 0x10);
    const Bytes wrongBlock = BlockReply(6, 0x10);
    // A missing or rejected reply earns one more request, while a failed write ends the call at
    // once. A reply for block 6 to a request for block 5 is well formed but still rejected.
    const RetryCase cases[] = {
        {"first accepted", {good}, {}, true, 1},
        {"rejected, then accepted", {wrongBlock, good}, {}, true, 2},
        {"no reply, then accepted", {std::nullopt, good}, {}, true, 2},
        {"rejected twice", {wrongBlock, wrongBlock}, {}, false, 2},
        {"write fails", {}, {false}, false, 1},
        {"second write fails", {wrongBlock}, {true, false}, false, 2},
    };
    Connect();
    for (const RetryCase &c : cases) {
        bridge.log.clear();
        bridge.replies = c.replies;
        bridge.writeResults = c.writes;
        std::array<std::uint8_t, 26> dest{};
        EXPECT_EQ(link.ReadRecordBlock(5, dest, 2, nullptr), c.result) << c.name;
        EXPECT_EQ(bridge.Lines("Write").size(), c.writesMade) << c.name;
        // A failed read leaves dest as it was, so data from a rejected reply is never copied.
        EXPECT_EQ(dest[0], c.result ? 0x10 : 0) << c.name;
        bridge.replies.clear();
    }
}

// Reply sums -----------------------------------------------------------------------------------

// The instrument as a ZN-504 answers: every reply ends with its sum.
ScriptedBridge::ReadResult SummedReply(std::span<const std::uint8_t> request)
{
    ScriptedBridge::ReadResult reply = GoodReply(request);
    // A missing reply stays missing; there is nothing to sum.
    if (reply)
        *reply = WithSum(*reply);
    return reply;
}

Bytes WrongSum(Bytes reply)
{
    // Flipping one bit of a correct sum always makes it wrong and leaves the rest intact, so only
    // the sum check can reject the result. Expects a reply that already ends with its sum.
    reply.back() ^= 0x10;
    return reply;
}

TEST_F(InstrumentLinkTest, RepliesWithTheirSumSwitchTheCheckOnForTheConnection)
{
    bridge.responder = SummedReply;
    Connect(); // identification: one reply with its sum
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Learning);
    ASSERT_TRUE(link.ReadLiveValues());
    ParamBlock block;
    // Identification and the live values were replies one and two, so segment 0 completes the run
    // of three and the other two segments are already checked.
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block)); // the third on
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Checking);

    // A reply whose last byte is not its sum is now spoilt like any other: a record block is
    // asked for again, and fails when both replies are spoilt.
    const Bytes good = WithSum(BlockReply(5, 0x10));
    const RetryCase cases[] = {
        {"spoilt, then whole", {WrongSum(good), good}, {}, true, 2},
        {"spoilt twice", {WrongSum(good), WrongSum(good)}, {}, false, 2},
    };
    for (const RetryCase &c : cases) {
        bridge.log.clear();
        bridge.replies = c.replies;
        std::array<std::uint8_t, 26> dest{};
        EXPECT_EQ(link.ReadRecordBlock(5, dest, 2, nullptr), c.result) << c.name;
        EXPECT_EQ(bridge.Lines("Write").size(), c.writesMade) << c.name;
        EXPECT_EQ(dest[0], c.result ? 0x10 : 0) << c.name;
    }
    const LiveValues before = live;
    bridge.replies.push_back(WrongSum(*SummedReply(BuildLiveValuesRequest().View())));
    // The earlier read stored 500, which the spoilt reply carries as well. The marker 1 makes an
    // unwanted store visible.
    live.level = 1;
    EXPECT_FALSE(link.ReadLiveValues());
    EXPECT_EQ(live.level, 1);
    live = before;

    // Every open learns anew: the device behind a new handle may be another instrument.
    EXPECT_TRUE(link.ConnectAttempt());
    // The identification reply is the first of a new run, so the state is Learning again although
    // it was Checking before.
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Learning);
    // Segments 0 and 1 are replies two and three, enough to switch the check on again.
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Recording, block));
    ASSERT_EQ(link.ChecksumState(), ReplyChecksum::State::Checking);
    link.Close();
    ASSERT_TRUE(link.ReadLiveValues()); // the lazy open
    // A lazy open also starts the learning over, and a single live reply is too little to finish
    // it.
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Learning);
}

TEST_F(InstrumentLinkTest, AnInstrumentWithoutSumsIsNeverChecked)
{
    // GoodReply ends every reply with 0, which is none of their sums.
    Connect();
    ASSERT_TRUE(link.ReadLiveValues());
    ParamBlock block;
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block));
    // Identification, live values and twice three segments make eight. Reading in the other mode
    // changes the command byte, so no reply repeats the one before it, which would not count as
    // evidence.
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Recording, block)); // the eighth
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Unchecked);
    // Not even three replies in a row that happen to end with their sum switch it on.
    bridge.responder = SummedReply;
    ASSERT_TRUE(link.ReadParamBlock(InstrumentLink::ParamMode::Programmed, block));
    std::array<std::uint8_t, 26> dest{};
    // The same kind of spoilt reply that failed while checking is accepted here, because Unchecked
    // is final until the next open.
    bridge.replies.push_back(WrongSum(WithSum(BlockReply(5, 0x10))));
    EXPECT_TRUE(link.ReadRecordBlock(5, dest, 2, nullptr));
    EXPECT_EQ(link.ChecksumState(), ReplyChecksum::State::Unchecked);
}

} // namespace
