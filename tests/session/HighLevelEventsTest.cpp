// The events rule: a stretch of polls above the high limit, at least N long, makes an event
// with its start, duration and Lmax; a gap, a reading at the limit or the end close it.
#include "HighLevelEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::uint16_t kLimit = 800; // 80.0 dB

// Polls one second apart from 0 written as a string: digit d is a reading of 79 + d dB against
// the 80 dB limit ('1' is at the limit, '2' is 81 dB), '-' a poll without a reading.
std::vector<HighLevelPoll> Polls(const std::string &text)
{
    std::vector<HighLevelPoll> polls;
    for (std::size_t i = 0; i < text.size(); ++i) {
        HighLevelPoll p;
        p.pcMs = std::int64_t(i) * kSecond;
        p.highLimit = kLimit;
        if (text[i] == '-')
            p.gap = true;
        else
            p.level = std::uint16_t(790 + 10 * (text[i] - '0'));
        polls.push_back(p);
    }
    return polls;
}

struct Expected {
    std::int64_t startMs;
    std::int64_t durationMs;
    std::uint16_t lmax;
    int polls;
};

struct Row {
    const char *name;
    std::string polls;
    int minPolls;
    std::vector<Expected> events;
};

void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }

class HighLevelEventsRule : public ::testing::TestWithParam<Row>
{
};

TEST_P(HighLevelEventsRule, EventsOfASequence)
{
    const Row &row = GetParam();
    const std::vector<HighLevelPoll> polls = Polls(row.polls);
    const std::vector<HighLevelEvent> events = FindHighLevelEvents(polls, row.minPolls, kSecond);
    ASSERT_EQ(events.size(), row.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].startMs, row.events[i].startMs);
        EXPECT_EQ(events[i].durationMs, row.events[i].durationMs);
        EXPECT_EQ(events[i].lmax, row.events[i].lmax);
        EXPECT_EQ(events[i].polls, row.events[i].polls);
        EXPECT_EQ(events[i].firstReading, row.events[i].startMs / kSecond);
        EXPECT_EQ(events[i].lastReading, events[i].firstReading + events[i].polls - 1);
        EXPECT_FALSE(events[i].open);
    }
}

const Row kRows[] = {
    {"Nothing", "", 1, {}},
    {"AtTheLimitIsNotAbove", "1111", 1, {}},
    {"OnePollAboveIsAnEventOfOneInterval", "121", 1, {{1000, 1000, 810, 1}}},
    {"TheLastPollCountsAndEndsWithTheSession", "0022", 1, {{2000, 2000, 810, 2}}},
    {"LmaxIsTheLoudestOfTheStretch", "0272510", 1, {{1000, 4000, 860, 4}}},
    {"TwoStretchesTwoEvents", "2202220", 1, {{0, 2000, 810, 2}, {3000, 3000, 810, 3}}},
    {"ShorterThanNIsNoEvent", "0220", 3, {}},
    {"ExactlyNIsAnEvent", "02220", 3, {{1000, 3000, 810, 3}}},
    {"NPollsCountFromTheStart", "022220", 3, {{1000, 4000, 810, 4}}},
    {"AGapEndsAStretch", "22-22", 1, {{0, 2000, 810, 2}, {3000, 2000, 810, 2}}},
    {"AGapSplitsWhatWouldBeLongEnough", "22-22", 3, {}},
    {"AGapBeforeAStretch", "--222", 2, {{2000, 3000, 810, 3}}},
    {"MinPollsBelowOneCountsAsOne", "020", 0, {{1000, 1000, 810, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Table, HighLevelEventsRule, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &row) { return std::string(row.param.name); });

// As a session runs: the changes the writer and the event list act on, and each reading judged
// against the limit in force with it.
TEST(HighLevelEvents, ChangesAsPollsComeAndTheLimitInForce)
{
    using C = HighLevelEvents::Change;
    HighLevelEvents events(2, 5 * kSecond);
    EXPECT_EQ(events.AddReading(0, 900, 800, 10), C::None);          // the first above: not yet
    EXPECT_EQ(events.AddReading(5000, 850, 800, 11), C::Started);     // the second: an event
    ASSERT_EQ(events.Events().size(), 1u);
    EXPECT_TRUE(events.Events().back().open);
    EXPECT_EQ(events.Events().back().durationMs, 10000);
    EXPECT_EQ(events.AddReading(10000, 950, 900, 12), C::Extended);   // above its own limit
    EXPECT_EQ(events.Events().back().lmax, 950);
    EXPECT_EQ(events.Events().back().lastReading, 12);
    EXPECT_EQ(events.AddReading(15000, 950, 950, 13), C::Ended);      // at the new limit
    EXPECT_FALSE(events.Events().back().open);
    EXPECT_EQ(events.Events().back().durationMs, 15000);
    EXPECT_EQ(events.AddGap(), C::None);
    EXPECT_EQ(events.Finish(), C::None);

    EXPECT_EQ(events.AddReading(20000, 900, 800, 14), C::None);
    EXPECT_EQ(events.AddReading(25000, 900, 800, 15), C::Started);
    EXPECT_EQ(events.AddGap(), C::Ended);
    EXPECT_EQ(events.Events().size(), 2u);
}

TEST(HighLevelEvents, AnOpenEventStaysOpenWhenAskedTo)
{
    const std::vector<HighLevelEvent> events = FindHighLevelEvents(Polls("0222"), 1, kSecond, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].open);
    EXPECT_EQ(events[0].durationMs, 3000);
}

} // namespace
