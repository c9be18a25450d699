// A session's record times kept a byte a record: every time comes back as it was given, and
// runs start only where a time leaves its run's grid by more than a byte holds.

#include "RecordTimeline.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct Case {
    const char *name;
    int step;
    std::vector<std::int64_t> times;
    std::size_t runs;
};

} // namespace

TEST(RecordTimeline, EveryTimeComesBackAndRunsStartOnlyOffTheGrid)
{
    constexpr std::int64_t t0 = 1'772'294'400;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 1000;
    const Case cases[] = {
        {"even seconds", 1, {t0, t0 + 1, t0 + 2, t0 + 3}, 1},
        {"a poll late and early", 1, {t0, t0 + 2, t0 + 2, t0 + 3, t0 + 5}, 1},
        {"127 off the grid stays", 1, {t0, t0 + 1 + 127}, 1},
        {"128 off the grid starts a run", 1, {t0, t0 + 1 + 128, t0 + 130}, 2},
        {"-127 stays, -128 starts", 10, {t0, t0 + 10 - 127, t0 + 20 - 128}, 2},
        {"an hour's gap", 1, {t0, t0 + 1, t0 + 3601, t0 + 3602}, 2},
        {"the clock set back", 5, {t0, t0 + 5, t0 - 86400, t0 - 86395}, 2},
        {"the far ends of a count", 1, {-kMax, kMax, kMax + 1, 0}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordTimeline timeline;
        timeline.Reset(c.step);
        for (const std::int64_t t : c.times)
            timeline.Append(t);
        ASSERT_EQ(timeline.Size(), int(c.times.size()));
        for (int i = 0; i < timeline.Size(); ++i)
            EXPECT_EQ(timeline.At(i), c.times[std::size_t(i)]) << i;
        EXPECT_EQ(timeline.RunCount(), c.runs);
    }
}

TEST(RecordTimeline, AWeekAtASecondTakesAByteARecord)
{
    RecordTimeline timeline;
    timeline.Reset(1);
    constexpr int kWeek = 604'800;
    timeline.Reserve(kWeek);
    for (int i = 0; i < kWeek; ++i)
        timeline.Append(1'772'294'400 + i + (i % 3 == 0 ? 1 : 0)); // polls a second late now and then
    EXPECT_EQ(timeline.RunCount(), 1u);
    EXPECT_LT(timeline.Bytes(), std::size_t(kWeek) + 64);
    EXPECT_EQ(timeline.At(kWeek - 1), 1'772'294'400 + kWeek - 1);
    EXPECT_EQ(timeline.At(kWeek - 3), 1'772'294'400 + kWeek - 3 + 1);
}
