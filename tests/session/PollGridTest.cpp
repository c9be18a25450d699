// The polling grid the desktop program's sessions and the companion's monitor share: a poll is
// taken at the first moment it comes at or after, and moments missed are skipped.
#include "PollGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(PollGridTest, APollIsTakenAtOrAfterItsMomentAndMissedMomentsAreSkipped)
{
    struct Row {
        const char *name;
        std::int64_t tick; // a poll's time, on a grid of 2 s from 10,000 ms with its next moment at 12,000
        bool taken;
        std::int64_t next;
    };
    const Row rows[] = {
        {"a millisecond early", 11'999, false, 12'000},
        {"at its moment", 12'000, true, 14'000},
        {"a millisecond late", 12'001, true, 14'000},
        {"a millisecond before the next moment", 13'999, true, 14'000},
        {"at the next moment", 14'000, true, 16'000},
        {"five moments late", 22'500, true, 24'000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PollGrid grid(10'000, 2);
        ASSERT_TRUE(grid.Take(10'000));
        ASSERT_EQ(grid.Next(), 12'000);
        EXPECT_EQ(grid.Take(row.tick), row.taken);
        EXPECT_EQ(grid.Next(), row.next);
    }
}

TEST(PollGridTest, APollThatEndsLateMovesPastTheMomentsItCovered)
{
    // The companion polls at a moment and then tells when the poll ended.
    struct Row {
        std::int64_t ended;
        std::int64_t next;
    };
    const Row rows[] = {{1'000, 2'000}, {1'999, 2'000}, {2'000, 3'000}, {4'500, 5'000}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ended);
        PollGrid grid(1'000, 1);
        grid.Passed(row.ended);
        EXPECT_EQ(grid.Next(), row.next);
    }
}

} // namespace
