/*
 * Runs whole record downloads against a scripted bridge and checks the requests sent, the readings
 * stored, the pacing waits and what the observer is told. A test puts a record count into the
 * shared buffer, the loop turns it into numbered block requests through the link, and the
 * responder builds each block from its number, so a misplaced reading shows. Waits are recorded
 * instead of slept, and a hook called from them lets a test ask for a cancel at a chosen block.
 * The plan arithmetic is also checked on its own.
 */
#include "DownloadLoop.h"
#include "DownloadPlan.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "Protocol.h"
#include "RecordFile.h"
#include "RecordingObserver.h"
#include "ScriptedBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Notices = std::vector<std::pair<int, int>>;

// Reading j of the instrument's memory.
std::uint16_t ReadingValue(int j) { return static_cast<std::uint16_t>(1000 + j); }

// Answers identification and record requests; anything else gets no reply. Block n carries
// readings 13n to 13n + 12, so block 1 starts with reading 13, whose value 1013 (0x03F5) is sent
// as F5 03.
ScriptedBridge::ReadResult ServeBlocks(std::span<const std::uint8_t> request)
{
    if (request[1] == Command::kIdentify)
        return Bytes{'Z', 0, 'Z', 'N', '5', '0', '4', 0, 0, 0, 0};
    if (request[1] != Command::kReadRecords)
        return std::nullopt;
    const int n = request[2] << 8 | request[3];
    Bytes reply = {'Z', 0x08, request[2], request[3]};
    for (int j = 0; j < 13; ++j) {
        const std::uint16_t v = ReadingValue(n * 13 + j);
        reply.push_back(static_cast<std::uint8_t>(v)); // readings travel least significant first
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    reply.push_back(0);
    return reply;
}

class DownloadLoopTest : public ::testing::Test
{
protected:
    DownloadLoopTest()
    {
        bridge.responder = ServeBlocks;
        EXPECT_TRUE(link.ConnectAttempt());
        bridge.log.clear();
        // Takes the place of the real wait: it notes the length and returns at once. The hook gets
        // the index of the wait just noted, counted from 0, and runs before the loop goes on.
        loop.SetPacingWait([this](ManualResetEvent &, int ms) {
            waits.push_back(ms);
            if (onWait)
                onWait(static_cast<int>(waits.size()) - 1);
        });
    }

    // Puts the count into the buffer's header, where the loop looks for it. It is held in 16 bits,
    // so 65535 is the highest count a test can ask for.
    int Run(int count)
    {
        SetBufferTestRecords(buffer, static_cast<std::uint16_t>(count));
        return loop.Run(progress, observer);
    }

    std::uint16_t BufferReading(int j) const
    {
        const std::size_t at = RecordLayout::kHeaderSize + 2 * static_cast<std::size_t>(j);
        return static_cast<std::uint16_t>(buffer[at] | buffer[at + 1] << 8);
    }

    ScriptedBridge bridge;
    LiveValues live;
    InstrumentLink link{bridge, live};
    // 0xCC marks bytes the download has not written. The loop is built on this vector and later
    // reads the count from it, so the tests refill it in place and do not resize it.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(RecordLayout::kDownloadBufferSize, 0xCC);
    DownloadLoop loop{link, buffer, 10};
    DownloadProgress progress{QStringLiteral("Downloading, please wait...")};
    RecordingObserver observer;
    std::vector<int> waits;
    std::function<void(int waitIndex)> onWait;
};

struct PlanCase {
    int count;
    int blocks;
    std::vector<QString> firstTexts; // the first texts (all when there are few)
    std::vector<int> firstWaits;
    std::size_t waitCount;
};

TEST_F(DownloadLoopTest, BlocksPercentagesAndWaits)
{
    // With 14 readings, block 0 brings 13 of them: 92.86 plus 0.5, cut to 93. Its wait is 800 ms
    // with two blocks in all, but 50 ms with 100. A count of 0 sends no request and waits for
    // nothing, yet the start, range and end notices still come.
    const PlanCase cases[] = {
        {1, 1, {"100%(1/1)"}, {100}, 1},
        {14, 2, {"93%(13/14)", "100%(14/14)"}, {800, 100}, 2},
        {26, 2, {"50%(13/26)", "100%(26/26)"}, {800, 100}, 2},
        {1300, 100, {"1%(13/1300)", "2%(26/1300)"}, {50, 50}, 100},
        {0, 0, {}, {}, 0},
    };
    for (const PlanCase &c : cases) {
        SCOPED_TRACE(c.count);
        bridge.log.clear();
        observer = RecordingObserver();
        waits.clear();
        // The last case has no readings and follows one with 1300. Without this refill the check
        // for an untouched end would find old readings.
        std::fill(buffer.begin() + RecordLayout::kHeaderSize, buffer.end(), 0xCC);

        EXPECT_EQ(Run(c.count), DownloadResult::kComplete);
        EXPECT_EQ(bridge.Lines("Write").size(), static_cast<std::size_t>(c.blocks));
        if (c.blocks > 0) {
            EXPECT_EQ(bridge.Lines("Write").back(), "Write " + Hex(BuildRecordRequest(c.blocks - 1).View()));
        }
        ASSERT_EQ(observer.texts.size(), static_cast<std::size_t>(c.blocks));
        for (std::size_t i = 0; i < c.firstTexts.size(); ++i)
            EXPECT_EQ(observer.texts[i], c.firstTexts[i]);
        EXPECT_EQ(waits.size(), c.waitCount);
        for (std::size_t i = 0; i < c.firstWaits.size(); ++i)
            EXPECT_EQ(waits[i], c.firstWaits[i]);
        if (c.blocks > 0) {
            EXPECT_EQ(waits.back(), 100); // the last block always waits 100 ms
        }

        // Every reading in place, nothing past the last.
        for (int j = 0; j < c.count; ++j)
            ASSERT_EQ(BufferReading(j), ReadingValue(j)) << "reading " << j;
        // With a count of 1 the reply still carries 13 readings. Reading 1 must stay 0xCCCC, which
        // shows that the rest of the block is not copied.
        EXPECT_EQ(BufferReading(c.count), 0xCCCC);

        EXPECT_EQ(observer.notices.front(), std::make_pair(DownloadNotify::kStarted, 1));
        EXPECT_EQ(observer.notices.at(1), std::make_pair(DownloadNotify::kRange, c.blocks));
        EXPECT_EQ(observer.notices.back(), std::make_pair(DownloadNotify::kEnd, DownloadResult::kComplete));
        EXPECT_TRUE(observer.warnings.empty());
    }
}

TEST_F(DownloadLoopTest, PositionsAreReportedOnlyWhenThePercentageMoves)
{
    // 2600 readings, 200 blocks: the percentage moves on every even block (1% at block 0, still
    // 1% at block 1, 2% at block 2 ...); the last block reports and waits whatever it shows.
    EXPECT_EQ(Run(2600), DownloadResult::kComplete);
    // Block i completes (i + 1) / 2 percent. Even blocks 0 to 198 each raise the rounded figure,
    // which makes 100 positions, and block 199 adds one more although block 198 already showed
    // 100%. Positions count blocks from 1, so block 2 is reported as 3.
    const std::vector<int> positions = observer.Positions();
    ASSERT_EQ(positions.size(), 101u);
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 3);
    EXPECT_EQ(positions[99], 199);
    EXPECT_EQ(positions[100], 200);
    EXPECT_EQ(waits.size(), 101u);
    EXPECT_EQ(observer.texts.at(1), QStringLiteral("1%(26/2600)"));
    EXPECT_EQ(progress.Text(), QStringLiteral("100%(2600/2600)"));
}

TEST_F(DownloadLoopTest, ACountBeyondTheBufferIsCappedBeforeAnyRequest)
{
    const int capacity = static_cast<int>((RecordLayout::kDownloadBufferSize - RecordLayout::kHeaderSize) / 2);
    EXPECT_EQ(Run(65535), DownloadResult::kComplete);
    const int blocks = (capacity + 12) / 13;
    EXPECT_EQ(observer.notices.at(1), std::make_pair(DownloadNotify::kRange, blocks));
    EXPECT_EQ(bridge.Lines("Write").size(), static_cast<std::size_t>(blocks));
    // The lowered count is written back to the header, so it matches the readings the buffer
    // holds.
    EXPECT_EQ(BufferTestRecords(buffer), capacity);
    EXPECT_EQ(BufferReading(capacity - 1), ReadingValue(capacity - 1));
}

TEST_F(DownloadLoopTest, CancelAnsweredWithCancelGoesOn)
{
    // The cancel arrives during the wait after block 0. The observer's answer is left at its
    // default, which lets the download go on. The request is then cleared, or the question would
    // come up again after block 1.
    onWait = [this](int i) {
        if (i == 0)
            progress.RequestCancel();
    };
    EXPECT_EQ(Run(26), DownloadResult::kComplete);
    ASSERT_EQ(observer.questions.size(), 1u);
    EXPECT_EQ(observer.questions[0], QStringLiteral("Do you want to stop downloading records?"));
    EXPECT_FALSE(progress.CancelRequested());
    EXPECT_EQ(bridge.Lines("Write").size(), 2u);
}

TEST_F(DownloadLoopTest, CancelAnsweredWithOkStopsAfterTheCurrentBlock)
{
    observer.answer = [] { return true; };
    onWait = [this](int i) {
        if (i == 0)
            progress.RequestCancel();
    };
    EXPECT_EQ(Run(1300), DownloadResult::kUserBreak);
    EXPECT_EQ(bridge.Lines("Write").size(), 1u);
    EXPECT_EQ(observer.warnings, std::vector<QString>{QStringLiteral("User Break!")});
    EXPECT_EQ(observer.notices.back(), std::make_pair(DownloadNotify::kEnd, DownloadResult::kUserBreak));
    EXPECT_TRUE(link.IsOpen()); // a user break keeps the link
}

TEST_F(DownloadLoopTest, StoppingOnTheLastBlockIsStillAUserBreak)
{
    observer.answer = [] { return true; };
    // Wait 1 follows the last block, when both blocks have arrived. The cancel is still looked at
    // after that wait, so the result is a user break and not a completed download.
    onWait = [this](int i) {
        if (i == 1)
            progress.RequestCancel();
    };
    EXPECT_EQ(Run(26), DownloadResult::kUserBreak);
    EXPECT_EQ(bridge.Lines("Write").size(), 2u);
    EXPECT_EQ(observer.warnings, std::vector<QString>{QStringLiteral("User Break!")});
}

TEST_F(DownloadLoopTest, ABlockThatFailsItsFirstCallIsAskedForAgain)
{
    // Block 0's first call gets two rejected replies; the second call is answered.
    bridge.replies = {Bytes{'Z', 0x08, 0, 9}, std::nullopt};
    EXPECT_EQ(Run(26), DownloadResult::kComplete);
    // Two rejected attempts in the first call, an accepted one in the second, and one for block 1
    // make four. The link asks twice at most in a call, so it is the loop's second call that saves
    // the block.
    EXPECT_EQ(bridge.Lines("Write").size(), 4u);
    EXPECT_EQ(BufferReading(0), ReadingValue(0));
    EXPECT_TRUE(observer.warnings.empty());
}

TEST_F(DownloadLoopTest, ABlockThatFailsTwiceEndsWithDownloadErrorAndClosesTheBridge)
{
    bridge.responder = [](std::span<const std::uint8_t> request) -> ScriptedBridge::ReadResult {
        // Index 3 is the low byte of the block number. A three-byte request such as the
        // identification has no such index, so this responder is installed after the fixture has
        // connected.
        if (request[3] == 1)
            return std::nullopt; // block 1 never answers
        return ServeBlocks(request);
    };
    EXPECT_EQ(Run(39), DownloadResult::kError);
    EXPECT_EQ(bridge.Lines("Write").size(), 1u + 4u); // block 0, then block 1 four times
    EXPECT_EQ(bridge.log.back(), "Close 7");
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(observer.warnings, std::vector<QString>{QStringLiteral("Download Error!")});
    EXPECT_EQ(observer.notices.back(), std::make_pair(DownloadNotify::kEnd, DownloadResult::kError));
}

TEST_F(DownloadLoopTest, PrepareFillsTheHeaderAndSetsTheLine)
{
    bridge.responder = [](std::span<const std::uint8_t> request) -> ScriptedBridge::ReadResult {
        if (request[1] == Command::kControl)
            return Bytes{'Z', 0x03, 'U', 0};
        Bytes reply = {'Z', request[1], request[2]};
        reply.resize(30, 0);
        // Segment 2 starts at block byte 54 and its data at reply index 3, so the index is 3 + 73
        // - 54 + 1 = 23. With index 22 left at 0, this second byte alone gives the count of 40.
        if (request[2] == 2)
            reply[3 + 73 - 54 + 1] = 40; // testRecords 40, most significant byte second
        reply.push_back(0);
        return reply;
    };
    ASSERT_TRUE(DownloadLoop::Prepare(link, buffer, 0x01020304));
    EXPECT_EQ(bridge.Lines("Write").front(), "Write A5 03 00 40 E8");
    EXPECT_EQ(bridge.log.at(bridge.log.size() - 2), "SetRate 7 13 4 1 4 16");
    EXPECT_EQ(bridge.log.back(), "SetTimeOut 7 400 400");
    EXPECT_EQ(BufferDownloadTime(buffer), 0x01020304u);
    EXPECT_EQ(BufferTestRecords(buffer), 40);
    EXPECT_EQ(buffer[RecordLayout::kParamOffset], 0);
    EXPECT_EQ(buffer[0], 0xCC); // the signature is the writer's

    std::fill(buffer.begin(), buffer.end(), 0xCC);
    bridge.log.clear();
    bridge.responder = [](std::span<const std::uint8_t>) { return std::nullopt; };
    EXPECT_FALSE(DownloadLoop::Prepare(link, buffer, 5));
    // A failed preparation leaves the whole buffer alone, the download time and the count
    // included.
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0xCC; }));
    EXPECT_TRUE(bridge.Lines("SetRate").empty());
}

// An instrument that answers every request of a download, its replies ending with their sum
// or not; the replies numbered in `spoilt` (counted from 0) come with a wrong last byte.
struct SumCase {
    const char *name;
    bool sums;
    std::vector<int> spoilt;
    int result;
    int writes; // requests of the download: control, three segments, blocks
};

TEST_F(DownloadLoopTest, ARepliesSumDecidesWhatADownloadKeeps)
{
    // Replies: 0 identification, 1 live values, 2 control, 3-5 segments, 6-8 blocks (30
    // readings), more for blocks asked for again. With sums the check is on from reply 2.
    const SumCase cases[] = {
        {"every reply with its sum", true, {}, DownloadResult::kComplete, 7},
        {"spoilt before the download, which is checked", true, {1}, DownloadResult::kComplete, 7},
        {"the preparation's reply spoilt: its data is not kept", true, {1, 2}, DownloadResult::kComplete, 7},
        {"a block spoilt once is asked for again", true, {7}, DownloadResult::kComplete, 8},
        {"a block spoilt in all four attempts", true, {7, 8, 9, 10}, DownloadResult::kError, 9},
        // Reply 1 spoilt keeps the check off until block 0; the segment spoilt before it was
        // let through, and is known spoilt once the check is on.
        {"a segment let through before the check was on", true, {1, 3}, DownloadResult::kError, 7},
        {"no sums: every reply taken as before", false, {}, DownloadResult::kComplete, 7},
    };
    for (const SumCase &c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        bridge.responder = [&c, &count](std::span<const std::uint8_t> request) -> ScriptedBridge::ReadResult {
            Bytes reply;
            switch (request[1]) {
            case Command::kLiveValues: reply = {'Z', 1, 0, 0, 0, 9, 0, 30, 3, 0, 0x10, 0x01, 0xF4, 1, 0x2C, 5, 0x14, 0}; break;
            case Command::kControl: reply = {'Z', 3, 'U', 0}; break;
            case Command::kReadRecParams:
                reply = {'Z', 6, request[2]};
                reply.resize(31, static_cast<std::uint8_t>(0x20 + request[2]));
                break;
            default: reply = *ServeBlocks(request); break;
            }
            reply.back() = 0x01; // from an instrument without sums
            if (c.sums)
                reply = WithSum(reply);
            // The counter goes up once per reply, spoilt or not, so it stays in step with the
            // numbers in the table. Flipping a bit makes the last byte wrong whatever the sum is.
            if (std::find(c.spoilt.begin(), c.spoilt.end(), count++) != c.spoilt.end())
                reply.back() ^= 0x40;
            return reply;
        };
        observer = RecordingObserver();
        // Closes a handle left from the round before and makes the link learn about sums afresh,
        // so one round does not affect the next.
        ASSERT_TRUE(link.ConnectAttempt());
        ASSERT_TRUE(link.ReadLiveValues());
        bridge.log.clear();
        ASSERT_TRUE(DownloadLoop::Prepare(link, buffer, 0));
        // Preparation leaves the filler of segment 2 in the count, 0x2222. Run replaces it with 30
        // before the loop reads it.
        EXPECT_EQ(Run(30), c.result);
        EXPECT_EQ(bridge.Lines("Write").size(), static_cast<std::size_t>(c.writes));
        if (c.result == DownloadResult::kComplete) {
            EXPECT_TRUE(observer.warnings.empty());
            EXPECT_EQ(BufferReading(29), ReadingValue(29));
        } else {
            EXPECT_EQ(observer.warnings, std::vector<QString>{QStringLiteral("Download Error!")});
            EXPECT_FALSE(link.IsOpen());
        }
    }
}

TEST(DownloadPlan, Arithmetic)
{
    using namespace DownloadPlan;
    EXPECT_EQ(ReadingsPerBlock(2), 13);
    EXPECT_EQ(ReadingsPerBlock(0), 0);
    EXPECT_EQ(BufferCapacity(131070, 2), 65491);
    EXPECT_EQ(BlockCount(0, 13), 0);
    EXPECT_EQ(BlockCount(13, 13), 1);
    EXPECT_EQ(BlockCount(14, 13), 2);
    EXPECT_EQ(BlockReadings(1, 2, 14, 13), 1);
    // 26 is an exact multiple of 13: the remainder is 0, but the last block is full and must count
    // 13.
    EXPECT_EQ(BlockReadings(1, 2, 26, 13), 13);
    EXPECT_EQ(BlockReadings(0, 2, 14, 13), 13);
    EXPECT_EQ(Percentage(1, 1000), 1);   // 0.6, raised to 1
    EXPECT_EQ(Percentage(13, 14), 93);   // 92.86 + 0.5
    EXPECT_EQ(Percentage(995, 1000), 100);
    EXPECT_EQ(PacingWaitMs(0, 2), 800);
    EXPECT_EQ(PacingWaitMs(0, 10), 300);
    EXPECT_EQ(PacingWaitMs(0, 100), 50);
    EXPECT_EQ(PacingWaitMs(9, 10), 100);
    EXPECT_EQ(ProgressText(93, 13, 14), QStringLiteral("93%(13/14)"));
}

} // namespace
