#include "Protocol.h"
#include "ReplyChecksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using State = ReplyChecksum::State;

// Reply n of a run: a live-values reply whose payload differs with n, ending with its sum or
// with another byte.
Bytes Reply(int n, bool sum)
{
    Bytes r = {'Z', Command::kLiveValues};
    for (int i = 0; i < 15; ++i)
        r.push_back(static_cast<std::uint8_t>(n * 7 + i));
    r.push_back(0);
    const std::uint8_t s = FrameChecksum(std::span(r).first(r.size() - 1));
    r.back() = sum ? s : static_cast<std::uint8_t>(s + 1);
    return r;
}

struct Case {
    const char *replies; // S: a new reply with its sum, M: a new one without, R: the last again
    State state;
    int mismatchesLetThrough;
};

TEST(ReplyChecksum, LearnsFromRunsOfRepliesAndChecksOnlyOnceItKnows)
{
    const Case cases[] = {
        {"", State::Learning, 0},
        {"SS", State::Learning, 0},
        {"SSS", State::Checking, 0},             // three in a row
        {"MSSS", State::Checking, 1},            // one spoilt early reply does not keep it off
        {"SSMSS", State::Learning, 1},           // a mismatch ends the run
        {"SSMSSS", State::Checking, 1},
        {"SRR", State::Learning, 0},             // a reply repeated is no new evidence
        {"MMMMMMM", State::Learning, 7},
        {"MMMMMMMM", State::Unchecked, 8},       // eight in a row: the instrument sends none
        {"MMMMMMMSMMMMMMM", State::Learning, 14}, // a chance match ends that run too
        {"MRRRRRRR", State::Learning, 8},
        {"MMMMMMMMSSS", State::Unchecked, 8},    // decided stays decided
        {"SSSMMMMMMMM", State::Checking, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies);
        ReplyChecksum checksum;
        Bytes last;
        int n = 0;
        for (const char *p = c.replies; *p != 0; ++p) {
            const State before = checksum.Current();
            const Bytes reply = *p == 'R' ? last : Reply(++n, *p == 'S');
            const bool sum = reply.back() == FrameChecksum(std::span(reply).first(reply.size() - 1));
            // Rejected only while checking, and then exactly when the sum is wrong.
            EXPECT_EQ(checksum.Accept(reply), before != State::Checking || sum) << (p - c.replies);
            last = reply;
        }
        EXPECT_EQ(checksum.Current(), c.state);
        EXPECT_EQ(checksum.LearningMismatches(), static_cast<std::uint64_t>(c.mismatchesLetThrough));
    }
}

TEST(ReplyChecksum, ANewConnectionLearnsAgainAndKeepsTheCount)
{
    ReplyChecksum checksum;
    checksum.Accept(Reply(1, false));
    for (int n = 2; n <= 4; ++n)
        checksum.Accept(Reply(n, true));
    ASSERT_EQ(checksum.Current(), State::Checking);
    EXPECT_FALSE(checksum.Accept(Reply(5, false)));

    checksum.Reset();
    EXPECT_EQ(checksum.Current(), State::Learning);
    EXPECT_TRUE(checksum.Accept(Reply(5, false)));
    EXPECT_EQ(checksum.LearningMismatches(), 2u);
    // Evidence starts afresh: the reply weighed last before a reset is no repeat after it.
    checksum.Accept(Reply(6, true));
    checksum.Reset();
    for (int n = 6; n <= 8; ++n)
        checksum.Accept(Reply(n, true));
    EXPECT_EQ(checksum.Current(), State::Checking);
}

} // namespace
