// The report of a survey taken a record at a time: its facts and tables the same as those of the
// survey held whole, and its day figures those of each day's readings.

#include "CivilTime.h"
#include "NoiseStatsAccumulator.h"
#include "ReportDigestBuilder.h"
#include "SurveyReportRows.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>

namespace {

std::int64_t Shanghai(int d, int h, int mi) { return CivilUtcSeconds(2026, 3, d, h, mi, 0) - 8 * 3600; }

// A session at one reading a minute over two and a half days: runs above the high limit (more
// than fifty episodes), gaps alone and in rows (more than fifty), the limits changed twice, the
// PC's clock set back into the first day, and a gap at the end.
SurveyReadings Session()
{
    SurveyReadings s;
    s.params = DefaultParamBlock();
    s.params.alarmLow = 450;
    s.params.alarmHigh = 850;
    s.interval = 60;
    s.base = TimeBase::Pc;
    std::int64_t t = Shanghai(1, 18, 0);
    int readings = 0;
    const auto reading = [&](float level) {
        const AlarmLimits limits{450, std::uint16_t(readings < 1500 ? 850 : readings < 2500 ? 800 : 850)};
        AppendLimits(s.limits, int(s.times.size()), limits); // by the records' places
        s.times.push_back(t);
        s.levels.push_back(level);
        ++readings;
        t += 60;
    };
    for (int i = 0; i < 3600; ++i) {
        if (i % 50 == 7) { // a gap, two in a row every other time
            for (int g = 0; g < 1 + (i / 50) % 2; ++g) {
                s.gaps.push_back(int(s.times.size()));
                s.times.push_back(t);
                s.levels.push_back(s.levels.empty() ? 0.0f : s.levels.back());
                t += 60;
            }
        }
        reading(float(40 + (i * 37) % 53) + 0.3f);
    }
    t = Shanghai(1, 21, 30); // set back
    for (int i = 0; i < 30; ++i)
        reading(88.4f);
    s.gaps.push_back(int(s.times.size()));
    s.times.push_back(t);
    s.levels.push_back(88.4f);
    s.sources.push_back({QStringLiteral("/data/site.WMon"), s.params, readings, Shanghai(1, 18, 0), t - 60});
    return s;
}

TEST(ReportDigest, AReportTakenARecordAtATimeShowsWhatTheWholeSurveysDoes)
{
    TzGuard zone("Asia/Shanghai");
    const SurveyReadings survey = Session();
    const SurveyReport whole = MakeSurveyReport(survey, QString(), {}, 0);

    // As the companion streams it: the records in order, gaps among them.
    NoiseStatsAccumulator stats(survey.interval, {}, survey.base);
    stats.ListFirstEpisodes(kReportEpisodeRows);
    ReportDigestBuilder builder({}, survey.base, kReportGapRows);
    std::size_t gap = 0;
    for (std::size_t i = 0; i < survey.times.size(); ++i) {
        if (gap < survey.gaps.size() && std::size_t(survey.gaps[gap]) == i) {
            builder.AddGap(survey.times[i]);
            ++gap;
            continue;
        }
        const AlarmLimits limits = LimitsAt(survey.limits, int(i));
        builder.AddReading(survey.times[i], survey.levels[i], limits, survey.interval);
        stats.Add(survey.times[i], survey.levels[i], limits);
    }
    SurveyReadings header = survey;
    header.times.clear();
    header.levels.clear();
    header.gaps.clear();
    header.limits.clear();
    const SurveyReport streamed = MakeStreamedSurveyReport(header, stats.Result(), builder.Finish(), QString(), {}, 0);

    ASSERT_TRUE(streamed.stats);
    EXPECT_GT(streamed.stats->episodesAboveHigh, kReportEpisodeRows);
    EXPECT_EQ(streamed.stats->episodes.size(), std::size_t(kReportEpisodeRows));
    EXPECT_GT(streamed.digest.gapCount, kReportGapRows);
    EXPECT_EQ(streamed.limits, whole.limits);
    const auto same = [](const ReportTable &a, const ReportTable &b) {
        EXPECT_EQ(a.titles, b.titles);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.more, b.more);
    };
    same(ReportDayTable(streamed), ReportDayTable(whole));
    same(ReportHourTable(streamed), ReportHourTable(whole));
    same(ReportGapTable(streamed), ReportGapTable(whole));
    same(ReportLimitTable(streamed), ReportLimitTable(whole));
    same(ReportEpisodeTable(streamed), ReportEpisodeTable(whole));
    EXPECT_EQ(ReportEpisodeHeading(streamed), ReportEpisodeHeading(whole));
    const std::vector<StatsRow> facts = ReportFactRows(streamed), wholeFacts = ReportFactRows(whole);
    ASSERT_EQ(facts.size(), wholeFacts.size());
    for (std::size_t r = 0; r < facts.size(); ++r) {
        EXPECT_EQ(facts[r].title, wholeFacts[r].title);
        EXPECT_EQ(facts[r].text, wholeFacts[r].text);
    }
    EXPECT_EQ(ReportLimitTable(streamed).rows.size(), 3u);
    EXPECT_EQ(ReportEpisodeTable(streamed).more,
              QStringLiteral("and %1 more").arg(streamed.stats->episodesAboveHigh - kReportEpisodeRows));
}

// Each day's figures are those of its readings alone, whenever they came: a day met again after
// the clock went back sums on into its row.
TEST(ReportDigest, EachDaysFiguresAreThoseOfItsReadings)
{
    TzGuard zone("Asia/Shanghai");
    const SurveyReadings survey = Session();
    const ReportDigest digest = DigestSurvey(survey, SurveyReadingsOnly(survey).limits, {}, kReportGapRows);
    std::map<std::int64_t, std::pair<std::vector<std::int64_t>, std::vector<float>>> days;
    std::size_t gap = 0;
    for (std::size_t i = 0; i < survey.times.size(); ++i) {
        if (gap < survey.gaps.size() && std::size_t(survey.gaps[gap]) == i) {
            ++gap;
            continue;
        }
        auto &day = days[FloorDiv(survey.times[i] + 8 * 3600, kDaySeconds)];
        day.first.push_back(survey.times[i]);
        day.second.push_back(survey.levels[i]);
    }
    ASSERT_EQ(digest.days.size(), days.size());
    std::size_t d = 0;
    for (const auto &[number, day] : days) {
        SCOPED_TRACE(number);
        const std::optional<NoiseStats> s =
            ComputeNoiseStats(day.first, day.second, survey.interval, 45.0f, 85.0f, {}, TimeBase::Pc);
        ASSERT_TRUE(s);
        const ReportDayRow &row = digest.days[d++];
        EXPECT_EQ(row.firstTime, day.first.front());
        EXPECT_EQ(row.count, s->count);
        EXPECT_NEAR(row.leq, s->leq, 1e-9);
        EXPECT_EQ(row.lmax, s->lmax);
        for (const auto &[mine, theirs] : {std::pair{row.lday, s->lday}, std::pair{row.levening, s->levening},
                                           std::pair{row.lnight, s->lnight}, std::pair{row.lden, s->lden}}) {
            ASSERT_EQ(mine.has_value(), theirs.has_value());
            if (mine) {
                EXPECT_NEAR(*mine, *theirs, 1e-9);
            }
        }
    }
    // The set-back readings went into the first day, which is listed first.
    EXPECT_EQ(digest.days.front().count, days.begin()->second.first.size());
    EXPECT_TRUE(digest.gapOpen);
}

} // namespace
