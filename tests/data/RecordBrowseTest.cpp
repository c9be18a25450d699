// The record view's date options: the time range each keeps and its summary text, on the local
// clock of the zone in TZ.

#include "CivilTime.h"
#include "RecordBrowse.h"
#include "RecordSet.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <ctime>

namespace {

// Seconds since 1970 UTC of a civil time at a fixed offset from UTC, independent of the code
// under test.
std::int64_t At(int y, int mo, int d, int h, int mi, int s, int offsetHours)
{
    return CivilUtcSeconds(y, mo, d, h, mi, s) - offsetHours * 3600;
}

std::int64_t Shanghai(int y, int mo, int d, int h, int mi, int s) { return At(y, mo, d, h, mi, s, 8); }

struct BrowseCase {
    const char *name;
    const char *zone;
    BrowseOption option;
    int days, months;
    QDate fromDate, toDate;
    std::int64_t now;
    std::int64_t from, to;
    const char *text;
};

TEST(RecordBrowse, RangesAndTextsOfEachOption)
{
    const std::int64_t mar31 = Shanghai(2023, 3, 31, 10, 20, 30);
    const std::int64_t mar31Leap = Shanghai(2024, 3, 31, 10, 20, 30);
    const std::int64_t mar14 = Shanghai(2023, 3, 14, 10, 20, 30);
    const std::int64_t mar14Leap = Shanghai(2024, 3, 14, 10, 20, 30);
    const std::int64_t berlinApr15 = At(2024, 4, 15, 10, 0, 0, 2); // summer time
    const std::int64_t utcMar14 = CivilUtcSeconds(2023, 3, 14, 10, 20, 30);
    const QDate none;
    const BrowseCase cases[] = {
        {"seven days", "Asia/Shanghai", BrowseOption::Days, 7, 1, none, none, mar31,
         Shanghai(2023, 3, 24, 10, 20, 30), mar31, "Current date[31/03/2023],forward 7 days"},
        {"300 days", "Asia/Shanghai", BrowseOption::Days, 300, 1, none, none, mar31, mar31 - 300 * 86400LL, mar31,
         "Current date[31/03/2023],forward 300 days"},
        // 31 February runs on into March: 3 March, or 2 March in a leap year.
        {"a month from 31 March", "Asia/Shanghai", BrowseOption::Months, 1, 1, none, none, mar31,
         Shanghai(2023, 3, 3, 10, 20, 30), mar31, "Current date[31/03/2023],forward 1 months"},
        {"a month from 31 March, leap year", "Asia/Shanghai", BrowseOption::Months, 1, 1, none, none, mar31Leap,
         Shanghai(2024, 3, 2, 10, 20, 30), mar31Leap, "Current date[31/03/2024],forward 1 months"},
        {"three months from 14 March", "Asia/Shanghai", BrowseOption::Months, 1, 3, none, none, mar14,
         Shanghai(2022, 12, 14, 10, 20, 30), mar14, "Current date[14/03/2023],forward 3 months"},
        {"three months from 14 March, leap year", "Asia/Shanghai", BrowseOption::Months, 1, 3, none, none,
         mar14Leap, Shanghai(2023, 12, 14, 10, 20, 30), mar14Leap, "Current date[14/03/2024],forward 3 months"},
        // Any int the field takes, as typed: the months carry into the year. INT_MAX months
        // back from March 2023 is August of the year -178954948; INT_MIN months is forward, to
        // November of 178958993.
        {"the most months an int holds", "UTC", BrowseOption::Months, 1, INT_MAX, none, none, utcMar14,
         CivilUtcSeconds(-178954948, 8, 14, 10, 20, 30), utcMar14,
         "Current date[14/03/2023],forward 2147483647 months"},
        {"the fewest months an int holds", "UTC", BrowseOption::Months, 1, INT_MIN, none, none, utcMar14,
         CivilUtcSeconds(178958993, 11, 14, 10, 20, 30), utcMar14,
         "Current date[14/03/2023],forward -2147483648 months"},
        {"a month forward", "UTC", BrowseOption::Months, 1, -1, none, none, utcMar14,
         CivilUtcSeconds(2023, 4, 14, 10, 20, 30), utcMar14, "Current date[14/03/2023],forward -1 months"},
        {"fourteen months back, across a year", "UTC", BrowseOption::Months, 1, 14, none, none, utcMar14,
         CivilUtcSeconds(2022, 1, 14, 10, 20, 30), utcMar14, "Current date[14/03/2023],forward 14 months"},
        {"one whole day", "Asia/Shanghai", BrowseOption::FromTo, 1, 1, QDate(2023, 3, 14), QDate(2023, 3, 14), mar31,
         Shanghai(2023, 3, 14, 0, 0, 0), Shanghai(2023, 3, 14, 23, 59, 59), "Date from[14/03/2023] to [14/03/2023]"},
        {"across days", "Asia/Shanghai", BrowseOption::FromTo, 1, 1, QDate(2023, 2, 27), QDate(2023, 3, 2), mar31,
         Shanghai(2023, 2, 27, 0, 0, 0), Shanghai(2023, 3, 2, 23, 59, 59), "Date from[27/02/2023] to [02/03/2023]"},
        {"all", "Asia/Shanghai", BrowseOption::All, 7, 3, QDate(2023, 2, 27), QDate(2023, 3, 2), mar31, -1, -1,
         "All"},
        // Across the spring change the month keeps 10:00 local (then an hour earlier in UTC),
        // while days count whole 24 hours.
        {"a month across summer time", "Europe/Berlin", BrowseOption::Months, 1, 1, none, none, berlinApr15,
         At(2024, 3, 15, 10, 0, 0, 1), berlinApr15, "Current date[15/04/2024],forward 1 months"},
        {"days across summer time", "Europe/Berlin", BrowseOption::Days, 30, 1, none, none, berlinApr15,
         At(2024, 3, 16, 9, 0, 0, 1), berlinApr15, "Current date[15/04/2024],forward 30 days"},
        {"the short day of the spring change", "Europe/Berlin", BrowseOption::FromTo, 1, 1, QDate(2024, 3, 31),
         QDate(2024, 3, 31), berlinApr15, At(2024, 3, 31, 0, 0, 0, 1), At(2024, 3, 31, 23, 59, 59, 2),
         "Date from[31/03/2024] to [31/03/2024]"},
    };
    for (const BrowseCase &c : cases) {
        SCOPED_TRACE(c.name);
        TzGuard tz(c.zone);
        if (!tz.Set())
            continue;
        const BrowseRange r = BrowseRangeOf(c.option, c.days, c.months, c.fromDate, c.toDate, c.now);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
        EXPECT_EQ(r.text, QString::fromLatin1(c.text));
    }
}

TEST(RecordBrowse, BothEndsAreKeptAndMinusOneIsNoBound)
{
    const struct {
        std::int64_t t, from, to;
        bool kept;
    } cases[] = {
        {100, 100, 200, true}, {200, 100, 200, true}, {99, 100, 200, false}, {201, 100, 200, false},
        {0, -1, 200, true},    {201, -1, 200, false}, {1LL << 40, 100, -1, true}, {99, 100, -1, false},
        {-5, -1, -1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InBrowseRange(c.t, c.from, c.to), c.kept) << c.t << " in " << c.from << ".." << c.to;
}

// A session's records keep the times they were polled at, and its gaps keep their places among
// the records a range keeps; DropGaps leaves the readings alone for the figures.
TEST(RecordBrowse, ASessionsRecordsAndGapsUnderARange)
{
    RecordSet set;
    set.pollInterval = 5;
    const std::vector<std::int64_t> times = {1000, 1005, 1011, 1030, 1040, 1046, 1050, 1090};
    const std::vector<int> gaps = {0, 3, 7}; // one at each end and one inside
    for (std::size_t i = 0; i < times.size(); ++i)
        set.readings.push_back(RecordEntry::OfLevel(40.0f + float(i)));
    set.times.Assign(times);
    set.gaps = gaps;
    SetBufferTestRecords(set.header, 2); // a recording's count: not a session's
    EXPECT_TRUE(set.IsSession());
    EXPECT_EQ(set.RecordCount(), 8);
    EXPECT_EQ(set.Interval(), 5);
    EXPECT_EQ(set.RecordTimes(), times);
    EXPECT_TRUE(set.IsGap(3));
    EXPECT_FALSE(set.IsGap(4));

    const struct {
        std::int64_t from, to;
        std::vector<std::int64_t> times;
        std::vector<int> gaps;
    } cases[] = {
        {-1, -1, times, gaps},
        {1005, 1040, {1005, 1011, 1030, 1040}, {2}},
        {1031, 1089, {1040, 1046, 1050}, {}},
        {1030, 1090, {1030, 1040, 1046, 1050, 1090}, {0, 4}},
        {2000, -1, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        KeptReadings kept = KeepReadings(set, c.from, c.to);
        EXPECT_EQ(kept.times, c.times);
        EXPECT_EQ(kept.gaps, c.gaps);
        ASSERT_EQ(kept.levels.size(), c.times.size());
        const std::size_t first = std::size_t(std::find(times.begin(), times.end(), c.times.empty() ? 0 : c.times[0]) - times.begin());
        for (std::size_t i = 0; i < kept.levels.size(); ++i)
            EXPECT_EQ(kept.levels[i], 40.0f + float(first + i));

        DropGaps(kept);
        EXPECT_TRUE(kept.gaps.empty());
        ASSERT_EQ(kept.times.size(), c.times.size() - c.gaps.size());
        for (std::size_t i = 0, k = 0; i < c.times.size(); ++i) {
            if (std::find(c.gaps.begin(), c.gaps.end(), int(i)) != c.gaps.end())
                continue;
            EXPECT_EQ(kept.times[k], c.times[i]);
            EXPECT_EQ(kept.levels[k], 40.0f + float(first + i));
            ++k;
        }
    }
}

// Decoding a recording into a store that held a session leaves nothing of the session.
TEST(RecordBrowse, DecodingARecordingForgetsTheSession)
{
    RecordSet set;
    set.pollInterval = 1;
    set.times.Assign({1, 2});
    set.gaps = {1};
    set.readings.resize(2);
    std::vector<std::uint8_t> buffer(RecordLayout::kHeaderSize + 4, 0);
    SetBufferTestRecords(buffer, 2);
    DecodeRecords(buffer, set, 10);
    EXPECT_FALSE(set.IsSession());
    EXPECT_TRUE(set.times.Empty());
    EXPECT_TRUE(set.gaps.empty());
    EXPECT_EQ(set.RecordCount(), 2);
}

} // namespace
