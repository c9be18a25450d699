// A survey's times as they are shown: every text reads back as the same time, across both of a
// year's clock changes, and a time the local clock shows twice carries its offset.

#include "SurveyMarkRows.h"
#include "SurveyTime.h"
#include "TzGuard.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

std::int64_t UtcMs(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch(); }

} // namespace

TEST(SurveyTime, ShownTimesAcrossBothChangesReadBackAsTheSameTime)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    // Every five minutes through the night of each change (UTC 22:00 to 04:00), and the edges.
    for (const char *night : {"2026-03-28T22:00:00Z", "2026-10-24T22:00:00Z"}) {
        const std::int64_t start = UtcMs(night);
        for (std::int64_t ms = start; ms <= start + 6 * 3600 * 1000; ms += 5 * 60 * 1000) {
            for (const std::int64_t t : {ms, ms + 999, ms - 1}) {
                const QString text = SurveyTimeText(t);
                SCOPED_TRACE(text.toStdString());
                QString why;
                const std::optional<std::int64_t> back = ParseSurveyTime(text, why);
                ASSERT_TRUE(back.has_value()) << why.toStdString();
                EXPECT_EQ(*back, t - (t % 1000 + 1000) % 1000);
            }
        }
    }
}

TEST(SurveyTime, OnlyTheRepeatedHourCarriesAnOffset)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    const struct {
        const char *utc;
        const char *shown;
    } rows[] = {
        {"2026-10-24T23:59:59Z", "2026-10-25 01:59:59"},
        {"2026-10-25T00:00:00Z", "2026-10-25T02:00:00+02:00"},
        {"2026-10-25T00:30:00Z", "2026-10-25T02:30:00+02:00"},
        {"2026-10-25T01:30:00Z", "2026-10-25T02:30:00+01:00"},
        {"2026-10-25T01:59:59Z", "2026-10-25T02:59:59+01:00"},
        {"2026-10-25T02:00:00Z", "2026-10-25 03:00:00"},
        {"2026-03-29T00:59:59Z", "2026-03-29 01:59:59"},
        {"2026-03-29T01:00:00Z", "2026-03-29 03:00:00"},
        {"2026-12-14T07:00:10Z", "2026-12-14 08:00:10"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SurveyTimeText(UtcMs(row.utc)), QLatin1String(row.shown)) << row.utc;
}

// The report's and the export's mark rows name the repeated hour's times by their offset too.
TEST(SurveyTime, MarkRowsGiveTheOffsetInTheRepeatedHour)
{
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    SurveyMark mark;
    mark.n = 1;
    mark.fromMs = UtcMs("2026-10-25T00:30:00Z");
    mark.toMs = UtcMs("2026-10-25T01:30:00Z");
    SurveyMark plain = mark;
    plain.fromMs = UtcMs("2026-10-24T23:30:00Z");
    plain.toMs = UtcMs("2026-10-25T02:30:00Z");
    const SurveyMarkRows rows = MakeSurveyMarkRows({mark, plain});
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][2], QStringLiteral("25/10/26 02:30:00 +02:00"));
    EXPECT_EQ(rows.rows[0][3], QStringLiteral("25/10/26 02:30:00 +01:00"));
    EXPECT_EQ(rows.rows[1][2], QStringLiteral("25/10/26 01:30:00"));
    EXPECT_EQ(rows.rows[1][3], QStringLiteral("25/10/26 03:30:00"));
}
