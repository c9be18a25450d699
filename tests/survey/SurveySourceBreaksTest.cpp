// A survey's trend breaks between its sources: a gap before the first reading of each source
// that follows another's, none where a gap stands already, the gaps, breaks and limits of the
// readings kept where they were.

#include "SurveyFigures.h"

#include <gtest/gtest.h>

namespace {

SurveyReadings Readings(std::vector<std::int64_t> times, std::vector<int> gaps, std::vector<int> breaks,
                        std::vector<int> sourceStarts)
{
    SurveyReadings s;
    s.times = std::move(times);
    for (std::size_t i = 0; i < s.times.size(); ++i)
        s.levels.push_back(40.0f + float(i));
    s.gaps = std::move(gaps);
    s.breaks = std::move(breaks);
    s.sourceStarts = std::move(sourceStarts);
    s.interval = 10;
    return s;
}

} // namespace

TEST(SurveySourceBreaks, AGapGoesBeforeEachSourceThatFollowsAnother)
{
    struct Case {
        const char *name;
        SurveyReadings in;
        std::vector<std::int64_t> times;
        std::vector<int> gaps;
        std::vector<int> breaks;
        std::vector<int> sourceStarts;
    };
    const Case cases[] = {
        {"one source", Readings({0, 10, 20}, {}, {}, {}), {0, 10, 20}, {}, {}, {}},
        {"two, an hour apart", Readings({0, 10, 3600, 3610}, {}, {}, {2}), {0, 10, 20, 3600, 3610}, {2}, {}, {3}},
        {"back to back", Readings({0, 10, 20}, {}, {}, {2}), {0, 10, 20, 20}, {2}, {}, {3}},
        {"three", Readings({0, 100, 200}, {}, {}, {1, 2}), {0, 10, 100, 110, 200}, {1, 3}, {}, {2, 4}},
        // A gap already ends the first source (its instrument lost): no second one.
        {"after a gap", Readings({0, 10, 20, 3600}, {2}, {}, {3}), {0, 10, 20, 3600}, {2}, {}, {3}},
        // The gaps and breaks after a source start move with their readings.
        {"gaps after", Readings({0, 3600, 3610, 3620}, {2}, {2}, {1}), {0, 10, 3600, 3610, 3620}, {1, 3}, {3}, {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SurveyReadings out = SurveyWithSourceBreaks(c.in);
        EXPECT_EQ(out.times, c.times);
        EXPECT_EQ(out.gaps, c.gaps);
        EXPECT_EQ(out.breaks, c.breaks);
        EXPECT_EQ(out.sourceStarts, c.sourceStarts);
        ASSERT_EQ(out.levels.size(), out.times.size());
        // Every reading keeps its level; the gap's level is no reading's.
        std::size_t next = 0;
        for (std::size_t i = 0; i < out.times.size(); ++i) {
            const bool added = std::find(c.gaps.begin(), c.gaps.end(), int(i)) != c.gaps.end()
                               && std::find(c.in.gaps.begin(), c.in.gaps.end(), int(next)) == c.in.gaps.end();
            if (added)
                continue;
            EXPECT_EQ(out.levels[i], c.in.levels[next]) << i;
            ++next;
        }
        EXPECT_EQ(next, c.in.times.size());
    }
}

TEST(SurveySourceBreaks, EachRecordKeepsItsOwnLimits)
{
    SurveyReadings in = Readings({0, 10, 3600, 3610}, {}, {}, {2});
    AppendLimits(in.limits, 0, {500, 800});
    AppendLimits(in.limits, 2, {600, 900});
    const SurveyReadings out = SurveyWithSourceBreaks(in);
    ASSERT_EQ(out.times.size(), 5u);
    const std::pair<int, AlarmLimits> want[] = {{0, {500, 800}}, {1, {500, 800}}, {2, {500, 800}}, {3, {600, 900}}, {4, {600, 900}}};
    for (const auto &[record, limits] : want) {
        SCOPED_TRACE(record);
        EXPECT_EQ(LimitsAt(out.limits, record).low, limits.low);
        EXPECT_EQ(LimitsAt(out.limits, record).high, limits.high);
    }
}
