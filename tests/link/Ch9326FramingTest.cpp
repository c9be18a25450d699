/*
 * Checks how bytes are framed for the bridge, with no device attached. Outgoing data goes through
 * SplitIntoReports into fixed-size reports, a count byte first and zeros after the data, and
 * LineSetupReport builds the report that sets up the line. Incoming reports are fed to a
 * ReplyAssembler, which joins their data and says through WaitMs how long to go on waiting. The
 * tests pass the time in as plain milliseconds, so none of them sleeps.
 */
#include "Ch9326Framing.h"
#include "ScriptedBridge.h"

#include <gtest/gtest.h>

namespace {

using namespace Ch9326;

// n must not exceed the report's size, since the span does not check it.
std::string HexOf(const Report &r, std::size_t n) { return Hex(std::span<const std::uint8_t>(r.data(), n)); }

TEST(Ch9326Framing, TheProgramsRateArgumentsGiveTheSetupReport)
{
    const auto report = LineSetupReport(13, 4, 1, 4, 16);
    ASSERT_TRUE(report);
    EXPECT_EQ(HexOf(*report, 5), "FF C7 83 CC 10");
    for (std::size_t i = 5; i < kReportSize; ++i)
        EXPECT_EQ((*report)[i], 0) << i;
    // Lowering the fourth argument alone from 4 to 1 takes the second byte from C7 to C4.
    EXPECT_EQ(HexOf(*LineSetupReport(13, 4, 1, 1, 16), 2), "FF C4"); // 5 data bits
}

TEST(Ch9326Framing, UnknownSetupArgumentsAreRefused)
{
    // Each call spoils one argument of the accepted 13, 4, 1, 4, 16. The fourth is tried on both
    // sides of its range, and 256 no longer fits a byte.
    EXPECT_FALSE(LineSetupReport(12, 4, 1, 4, 16)); // a rate the bridge does not know
    EXPECT_FALSE(LineSetupReport(13, 1, 1, 4, 16));
    EXPECT_FALSE(LineSetupReport(13, 4, 2, 4, 16));
    EXPECT_FALSE(LineSetupReport(13, 4, 1, 0, 16));
    EXPECT_FALSE(LineSetupReport(13, 4, 1, 5, 16));
    EXPECT_FALSE(LineSetupReport(13, 4, 1, 4, 256));
}

struct SplitCase {
    std::size_t length;
    std::vector<std::uint8_t> counts;
};

TEST(Ch9326Framing, DataIsSplitIntoCountedPiecesOfAtMost31Bytes)
{
    // The edges of the 31-byte piece: nothing gives no report, 62 gives two full ones with no
    // empty one after them, and 63 leaves a single byte for a third.
    const SplitCase cases[] = {
        {0, {}}, {3, {3}}, {31, {31}}, {32, {31, 1}}, {62, {31, 31}}, {63, {31, 31, 1}},
    };
    for (const SplitCase &c : cases) {
        std::vector<std::uint8_t> data(c.length);
        // Counting from 1 keeps the data free of zeros, so it cannot be mistaken for padding, and
        // a byte out of place shows.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i + 1);
        const auto reports = SplitIntoReports(data);
        ASSERT_EQ(reports.size(), c.counts.size()) << c.length;
        std::size_t next = 0;
        for (std::size_t r = 0; r < reports.size(); ++r) {
            EXPECT_EQ(reports[r][0], c.counts[r]);
            // Goes past the count to the end of the report, so the padding is checked to be zero
            // as well.
            for (std::size_t i = 0; i < kReportData; ++i)
                EXPECT_EQ(reports[r][1 + i], i < c.counts[r] ? data[next + i] : 0);
            next += c.counts[r];
        }
    }
    EXPECT_EQ(HexOf(SplitIntoReports(std::vector<std::uint8_t>{0xA5, 0x00, 0xA5})[0], 5), "03 A5 00 A5 00");
}

// The data must fit behind the count byte, as the copy is unchecked. The rest of the report stays
// zero.
Report Piece(std::initializer_list<std::uint8_t> data, int count = -1)
{
    Report r{};
    r[0] = static_cast<std::uint8_t>(count < 0 ? static_cast<int>(data.size()) : count);
    std::copy(data.begin(), data.end(), r.begin() + 1);
    return r;
}

TEST(Ch9326Framing, AReplyEndsAsSoonAsItsLengthIsIn)
{
    // Buffer of 100, 4 bytes expected, 400 ms from time 1000. The deadline is 1400 and pieces do
    // not move it: at 1003 there are 397 ms left, at 1005 there are 395. -1 means stop waiting.
    ReplyAssembler a(100, 4, 400, 1000);
    EXPECT_EQ(a.WaitMs(1000), 400);
    a.Feed(Piece({})); // an empty report carries nothing
    EXPECT_FALSE(a.Received());
    EXPECT_EQ(a.WaitMs(1003), 397);
    a.Feed(Piece({'Z', 0x02}));
    EXPECT_EQ(a.WaitMs(1005), 395); // half a reply waits on, with no settling of its own
    a.Feed(Piece({'U', 0x00}));
    EXPECT_TRUE(a.Complete());
    EXPECT_EQ(a.WaitMs(1005), -1);
    EXPECT_EQ(Hex(a.Data()), "5A 02 55 00");
}

TEST(Ch9326Framing, PiecesAreJoinedInOrderAndATooLongReplyKeepsItsTail)
{
    ReplyAssembler a(100, 31, 400, 0);
    std::vector<std::uint8_t> first(31, 0x11);
    Report r{};
    r[0] = 31;
    std::copy(first.begin(), first.end(), r.begin() + 1);
    a.Feed(Piece({0x10}));
    EXPECT_FALSE(a.Complete());
    // 1 and 31 bytes make 32, past the 31 expected. The two fed afterwards bring it to 34.
    a.Feed(r);
    EXPECT_TRUE(a.Complete());
    a.Feed(Piece({0x22, 0x33})); // what already waits behind a complete reply still joins it
    ASSERT_EQ(a.Data().size(), 34u);
    EXPECT_EQ(a.Data()[0], 0x10);
    EXPECT_EQ(a.Data()[31], 0x11);
    EXPECT_EQ(a.Data()[32], 0x22);
    EXPECT_EQ(a.Data()[33], 0x33);
}

TEST(Ch9326Framing, TheBufferBoundsTheReply)
{
    struct Case {
        std::size_t capacity;
        std::size_t expected;
    };
    // Five bytes meet room for three: the first three are kept and the wait ends, whether the
    // expected length is 0, beyond the buffer or exactly its size.
    for (const Case c : {Case{3, 0}, Case{3, 31}, Case{3, 3}}) {
        ReplyAssembler a(c.capacity, c.expected, 400, 0);
        a.Feed(Piece({1, 2, 3, 4, 5}));
        EXPECT_TRUE(a.Full());
        EXPECT_EQ(a.WaitMs(1), -1);
        EXPECT_EQ(Hex(a.Data()), "01 02 03");
    }
}

TEST(Ch9326Framing, TheTimeOutEndsAReplyShortOrMissing)
{
    ReplyAssembler none(100, 18, 400, 0);
    // The deadline itself counts as over: 1 ms is left at 399, none at 400.
    EXPECT_EQ(none.WaitMs(399), 1);
    EXPECT_EQ(none.WaitMs(400), -1);
    EXPECT_FALSE(none.Received());

    ReplyAssembler cut(100, 18, 400, 0);
    cut.Feed(Piece({'Z', 0x01, 0x00}));
    EXPECT_EQ(cut.WaitMs(400), -1);
    EXPECT_TRUE(cut.Received());
    EXPECT_FALSE(cut.Complete());

    ReplyAssembler noTime(100, 4, 0, 50); // a time-out of 0 waits for nothing
    EXPECT_EQ(noTime.WaitMs(50), -1);
}

TEST(Ch9326Framing, ABadCountIsCutToTheBytesPresent)
{
    ReplyAssembler a(100, 0, 400, 0);
    // The count claims 40 bytes but two follow it, so just those two are taken.
    const std::uint8_t shortReport[] = {40, 7, 8};
    a.Feed(shortReport);
    EXPECT_EQ(Hex(a.Data()), "07 08");
}

} // namespace
