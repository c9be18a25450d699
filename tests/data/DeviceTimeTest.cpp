#include "CivilTime.h"
#include "DeviceTime.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <array>
#include <random>

namespace {

using Bytes = std::array<std::uint8_t, 8>;

// The weekday byte is filled in before the conversion and copied out with the rest, so a
// conversion that wrote to it would show up. 0xEE is no BCD value, so it can't be mistaken for a
// real weekday.
Bytes Calendar(std::uint32_t count, std::uint8_t weekday = 0xEE)
{
    BcdCalendar rec;
    rec.bytes[BcdCalendar::Weekday] = weekday;
    CalendarFromCount(count, rec);
    Bytes out;
    std::copy(std::begin(rec.bytes), std::end(rec.bytes), out.begin());
    return out;
}

std::uint32_t CountOf(Bytes b)
{
    BcdCalendar rec;
    std::copy(b.begin(), b.end(), rec.bytes);
    return CountFromCalendar(rec);
}

// UTC seconds of a civil date, independent of the code under test.
std::uint32_t UtcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    // Unsigned 32 bits reach 2106-02-07 06:28:15; a later date would wrap.
    return static_cast<std::uint32_t>(CivilUtcSeconds(y, mo, d, h, mi, s));
}

// Each row is checked in both directions. The last two bytes are the year within its century and
// the centuries since 1900: 1999 gives 0x99, 0x00 and 2000 gives 0x00, 0x01. Reading back with
// 0xEE still in place also shows that the weekday has no say in the count.
TEST(DeviceTime, CalendarRecordsOfKnownCounts)
{
    struct Case {
        std::uint32_t count;
        Bytes bytes; // seconds .. century, weekday left untouched (0xEE)
    } cases[] = {
        {0, {0x00, 0x00, 0x00, 0x01, 0xEE, 0x01, 0x70, 0x00}},
        {UtcSeconds(2026, 12, 14, 11, 6, 5), {0x05, 0x06, 0x11, 0x14, 0xEE, 0x12, 0x26, 0x01}},
        {UtcSeconds(2000, 2, 29, 0, 0, 0), {0x00, 0x00, 0x00, 0x29, 0xEE, 0x02, 0x00, 0x01}},
        {UtcSeconds(2000, 12, 31, 23, 59, 59), {0x59, 0x59, 0x23, 0x31, 0xEE, 0x12, 0x00, 0x01}},
        {UtcSeconds(2001, 1, 1, 0, 0, 0), {0x00, 0x00, 0x00, 0x01, 0xEE, 0x01, 0x01, 0x01}},
        {UtcSeconds(1999, 12, 31, 23, 59, 59), {0x59, 0x59, 0x23, 0x31, 0xEE, 0x12, 0x99, 0x00}},
        {UtcSeconds(2100, 2, 28, 0, 0, 0), {0x00, 0x00, 0x00, 0x28, 0xEE, 0x02, 0x00, 0x02}},
        {UtcSeconds(2100, 3, 1, 0, 0, 0), {0x00, 0x00, 0x00, 0x01, 0xEE, 0x03, 0x00, 0x02}},
        {0xFFFFFFFFu, {0x15, 0x28, 0x06, 0x07, 0xEE, 0x02, 0x06, 0x02}}, // 2106-02-07 06:28:15
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Calendar(c.count), c.bytes);
        EXPECT_EQ(CountOf(c.bytes), c.count);
    }
    // 2100 is not a leap year: one day after 28 February is 1 March.
    EXPECT_EQ(UtcSeconds(2100, 3, 1, 0, 0, 0) - UtcSeconds(2100, 2, 28, 0, 0, 0), 86400u);
}

TEST(DeviceTime, CalendarRoundTripsOverTheWholeRange)
{
    std::mt19937 rng(42);
    // Without bounds the distribution covers 0 to 0xFFFFFFFF.
    std::uniform_int_distribution<std::uint32_t> any;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t c = any(rng);
        ASSERT_EQ(CountOf(Calendar(c)), c) << c;
    }
    // Every day boundary of a leap year and its neighbours.
    for (std::uint32_t c = UtcSeconds(1999, 12, 30, 0, 0, 0); c < UtcSeconds(2001, 1, 3, 0, 0, 0); c += 86400) {
        ASSERT_EQ(CountOf(Calendar(c)), c);
        // c is a midnight, so c - 1 is 23:59:59 of the day before.
        ASSERT_EQ(CountOf(Calendar(c - 1)), c - 1);
    }
}

TEST(DeviceTime, CountIsTheWallClockWhateverTheZone)
{
    // 14 December 2026 11:06:05 on the wall clock, and the zone's offset from UTC then
    // (Auckland keeps its summer time).
    const std::uint32_t expected = UtcSeconds(2026, 12, 14, 11, 6, 5);
    struct Case { const char *zone; std::int64_t offset; };
    const Case cases[] = {
        {"UTC", 0}, {"Asia/Shanghai", 8 * 3600}, {"America/New_York", -5 * 3600},
        {"Europe/Berlin", 3600}, {"Pacific/Auckland", 13 * 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        TzGuard tz(c.zone);
        ASSERT_TRUE(tz.Set());
        const std::int64_t t = std::int64_t(expected) - c.offset;
        EXPECT_EQ(CountFromTime(t), expected);
        EXPECT_EQ(TimeFromCount(expected), t);
        EXPECT_EQ(DeviceTimeText(expected), QStringLiteral("14/12/2026 11:06:05"));
    }
}

TEST(DeviceTime, ZeroCountIsTheAbsoluteZero)
{
    TzGuard tz("Asia/Shanghai");
    // Taken as a Shanghai wall clock, 0 would come out as -28800. It maps to Unix time 0 instead,
    // which the text shows as 08:00 local time.
    EXPECT_EQ(TimeFromCount(0), 0);
    EXPECT_EQ(DeviceTimeText(0), QStringLiteral("01/01/1970 08:00:00"));
}

TEST(DeviceTime, DaylightSavingIsTheZonesBusiness)
{
    TzGuard tz("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(tz);
    // Summer: 12:00 wall clock is 10:00 UTC.
    const std::uint32_t summer = UtcSeconds(2026, 7, 1, 12, 0, 0);
    EXPECT_EQ(TimeFromCount(summer), static_cast<std::int64_t>(UtcSeconds(2026, 7, 1, 10, 0, 0)));
    EXPECT_EQ(CountFromTime(UtcSeconds(2026, 7, 1, 10, 0, 0)), summer);
}

TEST(DeviceTime, BcdPacking)
{
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(59), 0x59);
    EXPECT_EQ(ToBcd(99), 0x99);
    // Two digits hold no more than 99, so larger values stay at 0x99.
    EXPECT_EQ(ToBcd(100), 0x99);
    EXPECT_EQ(FromBcd(0x47), 47);
}

} // namespace

#include "RecordSet.h"

TEST(DeviceTime, ReadingTimesAreTheInstrumentsOwnClock)
{
    // The instrument's clock follows no zone: across both changes of a year, inside the hour
    // the PC skips and the hour it repeats, in zones with and without daylight saving, every
    // reading's time is its count, once each and in order, and shows the count's own fields.
    struct Case { const char *zone; std::uint32_t start; std::uint8_t value; std::uint8_t unit; int count; };
    const Case cases[] = {
        {"Europe/Berlin", 1774746000u, 5, 0, 2880},    // 29 March 2026 01:00 on, every 5 s
        {"Europe/Berlin", 1792890000u, 1, 1, 600},     // 25 October 2026 01:00 on, every minute
        {"America/New_York", 1772931600u, 5, 0, 2880}, // 8 March 2026 01:00 on
        {"America/New_York", 1793494800u, 5, 0, 2880}, // 1 November 2026 01:00 on
        {"Asia/Shanghai", 1767225600u, 5, 0, 32512},
        {"Australia/Lord_Howe", 1775350800u, 1, 1, 300}, // a half-hour change
    };
    for (const Case &c : cases) {
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        ParamBlock p{};
        p.startTime = c.start;
        p.intervalValue = c.value;
        p.intervalUnit = c.unit;
        const std::vector<std::int64_t> times = ReadingTimes(p, c.count);
        ASSERT_EQ(times.size(), std::size_t(c.count));
        for (int i = 0; i < c.count; ++i) {
            ASSERT_EQ(times[std::size_t(i)], std::int64_t(ReadingTime(p, std::uint32_t(i)))) << c.zone << ' ' << i;
            ASSERT_TRUE(i == 0 || times[std::size_t(i)] > times[std::size_t(i) - 1]) << c.zone << ' ' << i;
        }
        // 02:30 of the morning a zone skips is a reading like any other.
        const std::uint32_t skipped = c.start + 5400;
        BcdCalendar rec;
        CalendarFromCount(skipped, rec);
        EXPECT_EQ(DeviceTimeText(skipped), QString::asprintf("%02x/%02x/20%02x %02x:%02x:%02x", rec.bytes[3], rec.bytes[5],
                                                             rec.bytes[6], rec.bytes[2], rec.bytes[1], rec.bytes[0]))
            << c.zone;
    }
}
