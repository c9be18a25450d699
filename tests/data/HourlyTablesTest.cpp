// The hourly tables across the changes of daylight saving, in zones that have them and one that
// has none: a recording's hours are the instrument's own, a session's the local clock's, each
// hour holds no more readings than fit in it, and a local hour that repeats reads apart.

#include "CivilTime.h"
#include "NoiseStats.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

struct Row {
    const char *label;
    int count;
};

struct Case {
    const char *name;
    const char *zone;
    TimeBase base;
    std::int64_t first; // the first reading: a count (recording) or seconds since 1970 UTC (session)
    int readings;       // every 5 s
    std::vector<Row> rows;
};

constexpr int kInterval = 5;
constexpr int kPerHour = 3600 / kInterval;

std::vector<std::pair<QString, int>> HourlyRows(const Case &c)
{
    std::vector<std::int64_t> times;
    ParamBlock block{};
    block.startTime = std::uint32_t(c.first);
    block.intervalValue = kInterval;
    if (c.base == TimeBase::Instrument)
        times = ReadingTimes(block, c.readings);
    else
        for (int i = 0; i < c.readings; ++i)
            times.push_back(c.first + std::int64_t(i) * kInterval);
    const std::vector<float> levels(times.size(), 60.0f);
    const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, kInterval, 45.0f, 85.0f, {}, c.base);
    std::vector<std::pair<QString, int>> rows;
    if (s)
        for (const HourlyLeq &h : s->hourly)
            rows.emplace_back(HourStartText(h.start, c.base), h.count);
    return rows;
}

TEST(HourlyTables, AcrossDaylightSavingInThreeZones)
{
    using B = TimeBase;
    // A recording from 01:00 on its own clock the morning Berlin or New York skips 02:00: the
    // instrument does not skip it, whatever the PC's zone.
    const std::int64_t berlinSpringWall = CivilUtcSeconds(2026, 3, 29, 1, 0, 0);
    const std::int64_t newYorkSpringWall = CivilUtcSeconds(2026, 3, 8, 1, 0, 0);
    const std::vector<Row> wallRows29 = {{"29/03/26 01:00:00", kPerHour}, {"29/03/26 02:00:00", kPerHour},
                                         {"29/03/26 03:00:00", kPerHour}};
    const std::vector<Row> wallRows08 = {{"08/03/26 01:00:00", kPerHour}, {"08/03/26 02:00:00", kPerHour},
                                         {"08/03/26 03:00:00", kPerHour}};
    const Case cases[] = {
        {"recording, Berlin spring", "Europe/Berlin", B::Instrument, berlinSpringWall, 3 * kPerHour, wallRows29},
        {"recording, New York spring", "America/New_York", B::Instrument, newYorkSpringWall, 3 * kPerHour, wallRows08},
        {"recording, Shanghai", "Asia/Shanghai", B::Instrument, berlinSpringWall, 3 * kPerHour, wallRows29},
        {"recording, Berlin autumn", "Europe/Berlin", B::Instrument, CivilUtcSeconds(2026, 10, 25, 2, 0, 0),
         2 * kPerHour, {{"25/10/26 02:00:00", kPerHour}, {"25/10/26 03:00:00", kPerHour}}},
        // Sessions: the PC's clock skips 02:00 in spring and holds two hours of 02:00 (Berlin),
        // 01:00 (New York) in autumn, told apart by their offsets.
        {"session, Berlin spring", "Europe/Berlin", B::Pc, CivilUtcSeconds(2026, 3, 29, 0, 0, 0), 2 * kPerHour,
         {{"29/03/26 01:00:00", kPerHour}, {"29/03/26 03:00:00", kPerHour}}},
        {"session, Berlin autumn", "Europe/Berlin", B::Pc, CivilUtcSeconds(2026, 10, 25, 0, 0, 0), 3 * kPerHour,
         {{"25/10/26 02:00:00 +02:00", kPerHour}, {"25/10/26 02:00:00 +01:00", kPerHour},
          {"25/10/26 03:00:00", kPerHour}}},
        {"session, New York spring", "America/New_York", B::Pc, CivilUtcSeconds(2026, 3, 8, 6, 0, 0), 2 * kPerHour,
         {{"08/03/26 01:00:00", kPerHour}, {"08/03/26 03:00:00", kPerHour}}},
        {"session, New York autumn", "America/New_York", B::Pc, CivilUtcSeconds(2026, 11, 1, 4, 0, 0), 3 * kPerHour,
         {{"01/11/26 00:00:00", kPerHour}, {"01/11/26 01:00:00 -04:00", kPerHour},
          {"01/11/26 01:00:00 -05:00", kPerHour}}},
        {"session, Shanghai", "Asia/Shanghai", B::Pc, CivilUtcSeconds(2026, 10, 25, 0, 0, 0), 2 * kPerHour,
         {{"25/10/26 08:00:00", kPerHour}, {"25/10/26 09:00:00", kPerHour}}},
        // A session that starts inside the repeated hour still says which one it is.
        {"session, second 02:00 only", "Europe/Berlin", B::Pc, CivilUtcSeconds(2026, 10, 25, 1, 30, 0), kPerHour / 2,
         {{"25/10/26 02:00:00 +01:00", kPerHour / 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TzGuard zone(c.zone);
        if (!zone.Set())
            continue;
        std::vector<std::pair<QString, int>> expected;
        for (const Row &r : c.rows)
            expected.emplace_back(QString::fromLatin1(r.label), r.count);
        const std::vector<std::pair<QString, int>> rows = HourlyRows(c);
        EXPECT_EQ(rows, expected);
        for (const auto &row : rows)
            EXPECT_LE(row.second, kPerHour) << row.first.toStdString();
    }
}

TEST(HourlyTables, BarLabelsCarryTheOffsetOnlyWhereTheHourRepeats)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    const std::int64_t first = CivilUtcSeconds(2026, 10, 25, 0, 0, 0); // 02:00 +02:00
    EXPECT_EQ(HourBarText(first - 3600, TimeBase::Pc), QStringLiteral("01h"));
    EXPECT_EQ(HourBarText(first, TimeBase::Pc), QStringLiteral("02h +02:00"));
    EXPECT_EQ(HourBarText(first + 3600, TimeBase::Pc), QStringLiteral("02h +01:00"));
    EXPECT_EQ(HourBarText(first + 7200, TimeBase::Pc), QStringLiteral("03h"));
    // The instrument's 02h is its own, once.
    EXPECT_EQ(HourBarText(CivilUtcSeconds(2026, 10, 25, 2, 0, 0), TimeBase::Instrument), QStringLiteral("02h"));
}

TEST(HourlyTables, ARecordingsPeriodsAreItsOwnHours)
{
    // 18:00-18:59 on the instrument's clock is day (07-19) whatever the PC's zone: neither
    // Shanghai's nor New York's offset moves it into the evening or the night.
    for (const char *name : {"Asia/Shanghai", "America/New_York", "UTC"}) {
        SCOPED_TRACE(name);
        TzGuard zone(name);
        if (!zone.Set())
            continue;
        ParamBlock block{};
        block.startTime = std::uint32_t(CivilUtcSeconds(2026, 7, 1, 18, 0, 0));
        block.intervalValue = 60;
        const std::vector<std::int64_t> times = ReadingTimes(block, 60);
        const std::vector<float> levels(times.size(), 60.0f);
        const std::optional<NoiseStats> s =
            ComputeNoiseStats(times, levels, 60, 45.0f, 85.0f, {}, TimeBase::Instrument);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->lday.has_value());
        EXPECT_FALSE(s->levening.has_value());
        EXPECT_FALSE(s->lnight.has_value());
    }
}

} // namespace
