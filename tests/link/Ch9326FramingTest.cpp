#include "Ch9326Framing.h"
#include "ScriptedBridge.h"

#include <gtest/gtest.h>

namespace {

using namespace Ch9326;

std::string HexOf(const Report &r, std::size_t n) { return Hex(std::span<const std::uint8_t>(r.data(), n)); }

TEST(Ch9326Framing, TheProgramsRateArgumentsGiveTheSetupReport)
{
    const auto report = LineSetupReport(13, 4, 1, 4, 16);
    ASSERT_TRUE(report);
    EXPECT_EQ(HexOf(*report, 5), "FF C7 83 CC 10");
    for (std::size_t i = 5; i < kReportSize; ++i)
        EXPECT_EQ((*report)[i], 0) << i;
    EXPECT_EQ(HexOf(*LineSetupReport(13, 4, 1, 1, 16), 2), "FF C4"); // 5 data bits
}

TEST(Ch9326Framing, UnknownSetupArgumentsAreRefused)
{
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
    const SplitCase cases[] = {
        {0, {}}, {3, {3}}, {31, {31}}, {32, {31, 1}}, {62, {31, 31}}, {63, {31, 31, 1}},
    };
    for (const SplitCase &c : cases) {
        std::vector<std::uint8_t> data(c.length);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i + 1);
        const auto reports = SplitIntoReports(data);
        ASSERT_EQ(reports.size(), c.counts.size()) << c.length;
        std::size_t next = 0;
        for (std::size_t r = 0; r < reports.size(); ++r) {
            EXPECT_EQ(reports[r][0], c.counts[r]);
            for (std::size_t i = 0; i < kReportData; ++i)
                EXPECT_EQ(reports[r][1 + i], i < c.counts[r] ? data[next + i] : 0);
            next += c.counts[r];
        }
    }
    EXPECT_EQ(HexOf(SplitIntoReports(std::vector<std::uint8_t>{0xA5, 0x00, 0xA5})[0], 5), "03 A5 00 A5 00");
}

Report Piece(std::initializer_list<std::uint8_t> data, int count = -1)
{
    Report r{};
    r[0] = static_cast<std::uint8_t>(count < 0 ? static_cast<int>(data.size()) : count);
    std::copy(data.begin(), data.end(), r.begin() + 1);
    return r;
}

TEST(Ch9326Framing, AReplyInOnePieceEndsWhenTheLineSettles)
{
    ReplyAssembler a(100, 400, 20, 1000);
    EXPECT_EQ(a.WaitMs(1000), 400);
    a.Feed(Piece({}), 1003); // an empty report carries nothing
    EXPECT_FALSE(a.Received());
    EXPECT_EQ(a.WaitMs(1003), 397);
    a.Feed(Piece({'Z', 0x02, 'U', 0x00}), 1005);
    EXPECT_EQ(a.WaitMs(1010), 15);
    EXPECT_EQ(a.WaitMs(1025), -1);
    EXPECT_EQ(Hex(a.Data()), "5A 02 55 00");
}

TEST(Ch9326Framing, PiecesAreJoinedInOrder)
{
    ReplyAssembler a(100, 400, 20, 0);
    std::vector<std::uint8_t> first(31, 0x11);
    Report r{};
    r[0] = 31;
    std::copy(first.begin(), first.end(), r.begin() + 1);
    a.Feed(r, 5);
    a.Feed(Piece({0x22, 0x33}), 6);
    EXPECT_GE(a.WaitMs(10), 0); // still settling
    ASSERT_EQ(a.Data().size(), 33u);
    EXPECT_EQ(a.Data()[30], 0x11);
    EXPECT_EQ(a.Data()[31], 0x22);
    EXPECT_EQ(a.Data()[32], 0x33);
}

TEST(Ch9326Framing, AFullBufferEndsTheReplyAtOnce)
{
    ReplyAssembler a(3, 400, 20, 0);
    a.Feed(Piece({1, 2, 3, 4, 5}), 1);
    EXPECT_EQ(a.WaitMs(1), -1);
    EXPECT_EQ(Hex(a.Data()), "01 02 03");
}

TEST(Ch9326Framing, NothingWithinTheTimeOutIsNoReply)
{
    ReplyAssembler a(100, 400, 20, 0);
    EXPECT_EQ(a.WaitMs(399), 1);
    EXPECT_EQ(a.WaitMs(400), -1);
    EXPECT_FALSE(a.Received());
}

TEST(Ch9326Framing, ABadCountIsCutToTheBytesPresent)
{
    ReplyAssembler a(100, 400, 20, 0);
    const std::uint8_t shortReport[] = {40, 7, 8};
    a.Feed(shortReport, 1);
    EXPECT_EQ(Hex(a.Data()), "07 08");
}

TEST(Ch9326Framing, AnEndlessStreamStopsOneSettleTimeAfterTheTimeOut)
{
    ReplyAssembler a(1000, 400, 20, 0);
    for (int t = 0; t < 410; t += 5)
        a.Feed(Piece({1}), t);
    EXPECT_EQ(a.WaitMs(410), 10);
    EXPECT_EQ(a.WaitMs(420), -1);
}

} // namespace
