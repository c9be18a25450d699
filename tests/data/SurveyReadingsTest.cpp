// Several recordings as one survey: readings merged in time order, a reading whose time a file
// named before covers left out, recordings of different weighting refused, each reading counted
// for its own interval.

#include "BackgroundRating.h"
#include "CTestCtrl.h"
#include "CivilTime.h"
#include "DeviceTime.h"
#include "NoiseStats.h"
#include "OccupationalNoise.h"
#include "PeriodLimits.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyReadings.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>
#include <vector>

namespace {

struct Recording {
    std::uint32_t startCount; // instrument time count of the first reading
    int intervalValue = 60;
    int intervalUnit = 0; // s
    int weighting = 0;    // A
    std::vector<std::uint16_t> tenths;
    const char *serial = "A1";
};

RecordSet MakeSet(const Recording &r)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = r.startCount;
    b.intervalValue = std::uint8_t(r.intervalValue);
    b.intervalUnit = std::uint8_t(r.intervalUnit);
    b.weighting = std::uint8_t(r.weighting);
    b.testRecords = std::uint16_t(r.tenths.size());
    std::memset(b.serialNumber, 0, sizeof b.serialNumber);
    std::memcpy(b.serialNumber, r.serial, std::strlen(r.serial));
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, r.tenths.data(), r.tenths.size() * 2);
    RecordSet set;
    DecodeRecords(buffer, set, kNoiseLoggerType);
    return set;
}

class Survey : public ::testing::Test
{
protected:
    TzGuard zone{"Asia/Shanghai"};
    // 1 March 2026 08:00 on the instrument's clock.
    const std::uint32_t t0 = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 8, 0, 0));
    // A reading's time on the instrument's clock, which recordings keep; and the PC's time of
    // that wall-clock reading, which sessions and date ranges are in.
    std::int64_t At(int minutes) const { return std::int64_t(t0) + minutes * 60; }
    std::int64_t PcAt(int minutes) const { return TimeFromCount(t0) + minutes * 60; }
};

TEST_F(Survey, MergesInTimeOrderAndCountsARepeatedSecondOnce)
{
    // A: 08:00-08:04, B: 08:03-08:07 (its first two readings repeat A's last two, with other
    // levels), C: 07:00-07:01, named last though it comes first in time.
    const Recording a{t0, 60, 0, 0, {500, 510, 520, 530, 540}, "A1"};
    const Recording b{t0 + 180, 60, 0, 0, {600, 610, 620, 630, 640}, "B2"};
    const Recording c{t0 - 3600, 60, 0, 0, {400, 410}, "C3"};
    struct Case {
        const char *name;
        std::vector<Recording> recordings;
        std::vector<int> minutes;
        std::vector<float> levels;
        int repeated;
        std::vector<int> sourceStarts; // where the giving file changes
    };
    const Case cases[] = {
        {"A then B: A gives 08:03 and 08:04", {a, b}, {0, 1, 2, 3, 4, 5, 6, 7},
         {50.0f, 51.0f, 52.0f, 53.0f, 54.0f, 62.0f, 63.0f, 64.0f}, 2, {5}},
        {"B then A: B gives them", {b, a}, {0, 1, 2, 3, 4, 5, 6, 7},
         {50.0f, 51.0f, 52.0f, 60.0f, 61.0f, 62.0f, 63.0f, 64.0f}, 2, {3}},
        {"the same download twice", {a, a}, {0, 1, 2, 3, 4}, {50.0f, 51.0f, 52.0f, 53.0f, 54.0f}, 5, {}},
        {"out of time order", {a, c}, {-60, -59, 0, 1, 2, 3, 4}, {40.0f, 41.0f, 50.0f, 51.0f, 52.0f, 53.0f, 54.0f}, 0, {2}},
        {"three", {b, c, a}, {-60, -59, 0, 1, 2, 3, 4, 5, 6, 7},
         {40.0f, 41.0f, 50.0f, 51.0f, 52.0f, 60.0f, 61.0f, 62.0f, 63.0f, 64.0f}, 2, {2, 5}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<RecordSet> sets;
        std::vector<QString> paths;
        for (const Recording &r : k.recordings) {
            sets.push_back(MakeSet(r));
            paths.push_back(QString::fromLatin1(r.serial) + QStringLiteral(".WRec"));
        }
        EXPECT_TRUE(SurveyRefusal(sets).isEmpty());
        const SurveyReadings s = MergeSurvey(sets, paths, -1, -1);
        std::vector<std::int64_t> times;
        for (int m : k.minutes)
            times.push_back(At(m));
        EXPECT_EQ(s.times, times);
        EXPECT_EQ(s.levels, k.levels);
        EXPECT_EQ(s.repeated, k.repeated);
        EXPECT_EQ(s.sourceStarts, k.sourceStarts);
        // Every recording is listed with what it brought, in the order named.
        ASSERT_EQ(s.sources.size(), k.recordings.size());
        for (std::size_t i = 0; i < k.recordings.size(); ++i) {
            EXPECT_EQ(s.sources[i].path, paths[i]);
            EXPECT_EQ(s.sources[i].keptCount, int(k.recordings[i].tenths.size()));
            EXPECT_EQ(s.sources[i].firstTime, std::int64_t(k.recordings[i].startCount));
            EXPECT_EQ(s.sources[i].lastTime,
                      std::int64_t(k.recordings[i].startCount) + 60 * std::int64_t(k.recordings[i].tenths.size() - 1));
            EXPECT_EQ(s.base, TimeBase::Instrument);
            EXPECT_EQ(QString::fromLatin1(reinterpret_cast<const char *>(s.sources[i].params.serialNumber)),
                      QLatin1String(k.recordings[i].serial));
        }
        // The survey's settings are the first recording's.
        EXPECT_EQ(std::uint32_t(s.params.startTime), k.recordings.front().startCount);
    }
}

TEST_F(Survey, TheDateRangeKeepsReadingsOfEachRecording)
{
    const std::vector<RecordSet> sets = {MakeSet({t0, 60, 0, 0, {500, 510, 520}, "A1"}),
                                         MakeSet({t0 + 600, 60, 0, 0, {600, 610, 620}, "B2"})};
    const std::vector<QString> paths = {QStringLiteral("a"), QStringLiteral("b")};
    // 08:01 .. 08:10 keeps A's last two and B's first.
    const SurveyReadings s = MergeSurvey(sets, paths, PcAt(1), PcAt(10));
    EXPECT_EQ(s.times, (std::vector<std::int64_t>{At(1), At(2), At(10)}));
    EXPECT_EQ(s.levels, (std::vector<float>{51.0f, 52.0f, 60.0f}));
    EXPECT_EQ(s.sources[0].keptCount, 2);
    EXPECT_EQ(s.sources[0].firstTime, At(1));
    EXPECT_EQ(s.sources[1].keptCount, 1);
    EXPECT_EQ(s.sources[1].lastTime, At(10));
    // A range that keeps nothing of a recording still lists it.
    const SurveyReadings none = MergeSurvey(sets, paths, PcAt(30), -1);
    EXPECT_TRUE(none.times.empty());
    ASSERT_EQ(none.sources.size(), 2u);
    EXPECT_EQ(none.sources[1].keptCount, 0);
    EXPECT_EQ(none.sources[1].firstTime, -1);
}

TEST_F(Survey, OneRecordingKeepsWhatTheRecordViewKeeps)
{
    // Half an hour apart across the end of the instrument's count: its 32 bits run on from
    // 2106-02-07 06:15:00 to 1970, so the second reading comes out before the first. One
    // recording keeps its readings in its own order, as the record view does.
    const std::uint32_t start = 0xFFFFFFFFu - 795;
    const RecordSet set = MakeSet({start, 30, 1, 0, {700, 300}, "A1"});
    const std::vector<RecordSet> sets = {set};
    const std::vector<QString> paths = {QStringLiteral("a")};
    const KeptReadings kept = KeepReadings(set, -1, -1);
    ASSERT_FALSE(std::is_sorted(kept.times.begin(), kept.times.end()));
    const SurveyReadings s = MergeSurvey(sets, paths, -1, -1);
    EXPECT_EQ(s.times, kept.times);
    EXPECT_EQ(s.levels, kept.levels);
    EXPECT_EQ(s.repeated, 0);
    EXPECT_EQ(s.sources[0].firstTime, *std::min_element(kept.times.begin(), kept.times.end()));
    EXPECT_EQ(s.sources[0].lastTime, *std::max_element(kept.times.begin(), kept.times.end()));
}

// A monitoring session that lost its instrument for two polls (a gap each), and a recording
// that covers one of those seconds: the recording's reading takes the gap's place; the other gap
// stays a gap, which the figures do not count.
TEST_F(Survey, AGapGivesWayToAReadingOfAnotherFile)
{
    RecordSet session = MakeSet({t0, 60, 0, 0, {500, 510, 520, 530}, "S1"});
    session.pollInterval = 60;
    for (int i = 0; i < 4; ++i)
        session.times.Append(PcAt(i));
    session.gaps = {1, 2};
    const RecordSet recording = MakeSet({t0 + 120, 60, 0, 0, {700}, "R2"});
    const std::vector<QString> paths = {QStringLiteral("s.WMon"), QStringLiteral("r.WRec")};
    for (bool sessionFirst : {true, false}) {
        SCOPED_TRACE(sessionFirst);
        const std::vector<RecordSet> sets = sessionFirst ? std::vector<RecordSet>{session, recording}
                                                         : std::vector<RecordSet>{recording, session};
        EXPECT_TRUE(SurveyRefusal(sets).isEmpty());
        const SurveyReadings s = MergeSurvey(sets, sessionFirst ? paths : std::vector<QString>{paths[1], paths[0]}, -1, -1);
        EXPECT_EQ(s.times, (std::vector<std::int64_t>{PcAt(0), PcAt(1), PcAt(2), PcAt(3)}));
        EXPECT_EQ(s.base, TimeBase::Pc); // the recording set beside the session's clock
        EXPECT_EQ(s.gaps, (std::vector<int>{1}));
        EXPECT_EQ(s.levels[2], 70.0f);
        EXPECT_EQ(s.repeated, 0);
        EXPECT_EQ(s.interval, 60);
        const KeptReadings readings = SurveyReadingsOnly(s);
        EXPECT_EQ(readings.times, (std::vector<std::int64_t>{PcAt(0), PcAt(2), PcAt(3)}));
        EXPECT_EQ(readings.levels, (std::vector<float>{50.0f, 70.0f, 53.0f}));
        // The session's own count is of its readings, not its records.
        EXPECT_EQ(s.sources[sessionFirst ? 0 : 1].keptCount, 2);
    }
    // A session polled every 2 s goes with a recording of 1 s: each reading counts for its own.
    RecordSet fast = session;
    fast.pollInterval = 2;
    const std::vector<RecordSet> mixed = {fast, MakeSet({t0, 1, 0, 0, {500}, "R2"})};
    EXPECT_EQ(SurveyRefusal(mixed), QString());
}

TEST_F(Survey, RefusesRecordingsOfAnotherWeightingButNotOfAnotherInterval)
{
    struct Case {
        const char *name;
        std::vector<Recording> recordings;
        const char *refusal; // empty: taken as one survey
    };
    const Case cases[] = {
        {"A and C", {{t0, 60, 0, 0, {500}}, {t0, 60, 0, 1, {500}}}, "Recordings differ in weighting: A and C"},
        {"C and A", {{t0, 60, 0, 1, {500}}, {t0, 60, 0, 0, {500}}}, "Recordings differ in weighting: C and A"},
        {"the third differs", {{t0, 60, 0, 0, {500}}, {t0, 60, 0, 0, {500}}, {t0, 60, 0, 1, {500}}},
         "Recordings differ in weighting: A and C"},
        {"1 s and 1 min", {{t0, 1, 0, 0, {500}}, {t0, 1, 1, 0, {500}}}, ""},
        {"1 s and 1 min, C too", {{t0, 1, 0, 0, {500}}, {t0, 1, 1, 1, {500}}}, "Recordings differ in weighting: A and C"},
        {"60 s is 1 min", {{t0, 60, 0, 0, {500}}, {t0, 1, 1, 0, {500}}}, ""},
        {"other serial numbers", {{t0, 60, 0, 0, {500}, "A1"}, {t0, 60, 0, 0, {500}, "Z9"}}, ""},
        {"one recording", {{t0, 60, 0, 1, {500}}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordSet> sets;
        for (const Recording &r : c.recordings)
            sets.push_back(MakeSet(r));
        EXPECT_EQ(SurveyRefusal(sets), QLatin1String(c.refusal));
    }
    EXPECT_TRUE(SurveyRefusal({}).isEmpty());
}

} // namespace

namespace {

// 1 March 2026 22:59:00 on the instrument's clock: a minute of evening, then the night (the
// periods' defaults: evening from 19, night from 23).
const std::uint32_t kEvening = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 22, 59, 0));

Recording OneSecond(std::uint32_t start, int count, std::uint16_t tenths, const char *serial = "S1")
{
    return {start, 1, 0, 0, std::vector<std::uint16_t>(std::size_t(count), tenths), serial};
}

Recording OneMinute(std::uint32_t start, std::vector<std::uint16_t> tenths, const char *serial = "M1")
{
    return {start, 1, 1, 0, std::move(tenths), serial};
}

std::optional<NoiseStats> StatsOf(const SurveyReadings &s, AlarmLimits limits)
{
    const KeptReadings k = SurveyReadingsOnly(s);
    return ComputeNoiseStats(k.times, k.levels, s.interval, SteadyLimits(limits), AssessmentPeriods{}, s.base,
                             k.intervals);
}

} // namespace

// A reading covers [t, t + interval). The first file named wins where two cover the same time;
// the other's readings there are left out and counted. A 1 min recording M holds readings at
// kEvening + 60 and + 120 (covering 60 .. 180); a 1 s recording S runs around it.
TEST(SurveyIntervals, TheFirstNamedWinsWhereTwoCoverTheSameTime)
{
    const std::uint32_t t = kEvening;
    struct Case {
        const char *name;
        std::vector<Recording> recordings;
        std::vector<std::int64_t> times; // the merged readings' times, less kEvening
        std::vector<int> intervals;      // their seconds
        int leftOut;
        int breaks; // where the readings pass to a file of another interval
    };
    const std::vector<Case> cases = {
        // S from 58 to 181: its readings at 58 and 59 end where M begins, the one at 180 begins
        // where M ends; 60 .. 179 meet M's spans.
        {"minute first, seconds around it",
         {OneMinute(t + 60, {700, 700}), OneSecond(t + 58, 124, 600)},
         {58, 59, 60, 120, 180, 181},
         {1, 1, 60, 60, 1, 1},
         120,
         2},
        // The other way round: M's readings meet S's and go.
        {"seconds first, the minute goes",
         {OneSecond(t + 58, 124, 600), OneMinute(t + 60, {700, 700})},
         {},
         {},
         2,
         0},
        // A minute reading that starts before the seconds (90 .. 93) but runs into them goes; the
        // ones before and after them stay.
        {"a minute reaching into the seconds",
         {OneSecond(t + 90, 3, 600), OneMinute(t, {700, 710, 720})},
         {0, 90, 91, 92, 120},
         {60, 1, 1, 1, 60},
         1,
         2},
        {"a minute ending where the seconds begin",
         {OneSecond(t + 120, 3, 600), OneMinute(t + 60, {700})},
         {60, 120, 121, 122},
         {60, 1, 1, 1},
         0,
         1},
        // Apart: nothing left out, each reading its own seconds.
        {"apart", {OneSecond(t, 2, 600), OneMinute(t + 3600, {700})}, {0, 1, 3600}, {1, 1, 60}, 0, 1},
        // The same interval: no seconds of their own are kept (every reading takes the interval).
        {"the same interval", {OneSecond(t, 2, 600), OneSecond(t + 1, 2, 700, "S2")}, {0, 1, 2}, {}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordSet> sets;
        for (const Recording &r : c.recordings)
            sets.push_back(MakeSet(r));
        ASSERT_TRUE(SurveyRefusal(sets).isEmpty());
        const SurveyReadings s = MergeSurvey(sets, {}, -1, -1);
        const KeptReadings readings = SurveyReadingsOnly(s);
        std::vector<std::int64_t> times;
        for (const std::int64_t time : readings.times)
            times.push_back(time - t);
        if (c.name == std::string("seconds first, the minute goes")) {
            EXPECT_EQ(readings.times.size(), 124u);
            EXPECT_EQ(readings.intervals, std::vector<int>(124, 1));
        } else {
            EXPECT_EQ(times, c.times);
            EXPECT_EQ(readings.intervals, c.intervals);
        }
        EXPECT_EQ(s.repeated, c.leftOut);
        // Each break is a gap before the first reading at the other interval, at its time.
        EXPECT_EQ(s.breaks, s.gaps);
        ASSERT_EQ(s.breaks.size(), std::size_t(c.breaks));
        for (const int b : s.breaks) {
            ASSERT_LT(std::size_t(b) + 1, s.times.size());
            EXPECT_EQ(s.times[std::size_t(b)], s.times[std::size_t(b) + 1]);
            EXPECT_NE(s.intervals[std::size_t(b) - 1], s.intervals[std::size_t(b) + 1]);
        }
        ASSERT_EQ(s.sources.size(), c.recordings.size());
        EXPECT_EQ(s.sources[0].interval, c.recordings[0].intervalUnit == 1 ? 60 : 1);
    }
}

// A survey of a 1 s and a 1 min recording against figures worked out by hand: S gives sixty
// readings of 60 dB from 22:59:00 (evening), M two of 70 dB at 23:00 and 23:01 (night). Each
// counts for its own seconds: 60 s at 60 dB and 120 s at 70 dB.
//   Leq = 10·log10((60·10^6 + 120·10^7) / 180) = 10·log10(7·10^6) = 68.45 dB
//   by time from the loudest: 120 s at 70 dB, then 60 s at 60: L5 (9 s), L10 (18 s) and L50
//   (90 s) are 70 dB; L90 (162 s) and L95 (171 s) are 60 dB (counting readings, L10 and L50
//   would be 60: sixty of the sixty-two are)
//   above 65 dB: 2 readings, 120 s, 2/3 of the time; below 62 dB: 60 readings, 60 s
//   Levening = 60, Lnight = 70; the hour 22:00 60 dB (60 readings, 60 s), 23:00 70 dB (2, 120 s)
TEST(SurveyIntervals, EachReadingCountsForItsOwnInterval)
{
    const std::vector<RecordSet> sets = {MakeSet(OneSecond(kEvening, 60, 600)),
                                         MakeSet(OneMinute(kEvening + 60, {700, 700}))};
    const SurveyReadings s = MergeSurvey(sets, {}, -1, -1);
    const std::optional<NoiseStats> st = StatsOf(s, {620, 650});
    ASSERT_TRUE(st);
    EXPECT_EQ(st->count, 62);
    EXPECT_EQ(st->coveredSeconds, 180);
    EXPECT_NEAR(st->leq, 10.0 * std::log10(7e6), 1e-9);
    EXPECT_FLOAT_EQ(st->l5, 70.0f);
    EXPECT_FLOAT_EQ(st->l10, 70.0f);
    EXPECT_FLOAT_EQ(st->l50, 70.0f);
    EXPECT_FLOAT_EQ(st->l90, 60.0f);
    EXPECT_FLOAT_EQ(st->l95, 60.0f);
    EXPECT_EQ(st->aboveHigh.count, 2);
    EXPECT_EQ(st->aboveHigh.seconds, 120);
    EXPECT_NEAR(st->aboveHigh.share, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(st->belowLow.count, 60);
    EXPECT_EQ(st->belowLow.seconds, 60);
    ASSERT_EQ(st->episodes.size(), 1u);
    EXPECT_EQ(st->episodes[0].seconds, 120);
    EXPECT_FALSE(st->lday);
    ASSERT_TRUE(st->levening && st->lnight);
    EXPECT_NEAR(*st->levening, 60.0, 1e-9);
    EXPECT_NEAR(*st->lnight, 70.0, 1e-9);
    ASSERT_EQ(st->hourly.size(), 2u);
    EXPECT_EQ(st->hourly[0].start, std::int64_t(kEvening) - 59 * 60);
    EXPECT_NEAR(st->hourly[0].leq, 60.0, 1e-9);
    EXPECT_EQ(st->hourly[0].count, 60);
    EXPECT_EQ(st->hourly[0].seconds, 60);
    EXPECT_EQ(st->hourly[1].start, std::int64_t(kEvening) + 60);
    EXPECT_NEAR(st->hourly[1].leq, 70.0, 1e-9);
    EXPECT_EQ(st->hourly[1].count, 2);
    EXPECT_EQ(st->hourly[1].seconds, 120);
}

// The assessments take each reading's own seconds from the survey: a night (23:00 to 07:00,
// 8 h) is covered when readings stand for half of it. Four readings at 1 h cover 4 h of it
// beside a minute of 1 s readings in the evening; taken at the first file's 1 s they would
// cover 4 s.
TEST(SurveyIntervals, AssessmentsCountEachReadingForItsOwnInterval)
{
    const std::uint32_t night = kEvening + 60;
    const std::vector<RecordSet> sets = {MakeSet(OneSecond(kEvening, 60, 600)),
                                         MakeSet({night, 1, 2, 0, {500, 500, 500, 500}, "H1"})};
    const SurveyReadings s = MergeSurvey(sets, {}, -1, -1);
    const KeptReadings kept = SurveyReadingsOnly(s);
    const AssessmentReadings r = AssessmentReadingsOfSurvey(kept, s);
    PeriodLimitSet limits;
    limits.night = 45.0;
    limits.evening = 55.0;
    const LimitsAssessment a = AssessLimits(r, limits, AssessmentPeriods{});
    ASSERT_EQ(a.periods.size(), 2u);
    EXPECT_EQ(a.periods[0].period, AssessmentPeriod::Evening);
    EXPECT_EQ(a.periods[0].covered, 60);
    EXPECT_EQ(a.periods[0].verdict, LimitVerdict::Incomplete);
    EXPECT_EQ(a.periods[1].period, AssessmentPeriod::Night);
    EXPECT_EQ(a.periods[1].covered, 4 * 3600);
    EXPECT_EQ(a.periods[1].verdict, LimitVerdict::Exceeds);
    ASSERT_TRUE(a.periods[1].margin);
    EXPECT_NEAR(*a.periods[1].margin, 5.0, 1e-9);
    // Exposure: 60 s and 4 h.
    const OccupationalNoise o = AssessOccupational(r);
    EXPECT_EQ(o.seconds, 60 + 4 * 3600);
    EXPECT_EQ(o.oshaPel.seconds, 60 + 4 * 3600);
}

// The rating's reference intervals count as covered by each reading's own seconds: eight
// readings at 1 min cover 8 of a night's 15 minutes (at least half), beside a file at 1 s named
// first. Residual 40 dB, specific 50 dB: difference 10 dB, a significant adverse impact.
TEST(SurveyIntervals, TheRatingCoversReferenceIntervalsByEachReadingsOwnInterval)
{
    const std::uint32_t night = kEvening + 60; // 23:00
    const std::vector<RecordSet> sets = {MakeSet(OneSecond(kEvening - 3600, 5, 600)),
                                         MakeSet(OneMinute(night, std::vector<std::uint16_t>(8, 400), "R1")),
                                         MakeSet(OneMinute(night + 900, std::vector<std::uint16_t>(8, 500), "P1"))};
    const SurveyReadings s = MergeSurvey(sets, {}, -1, -1);
    const KeptReadings kept = SurveyReadingsOnly(s);
    const AssessmentReadings r = AssessmentReadingsOfSurvey(kept, s);
    const std::vector<TimeSpan> residual = {{night, night + 900}}, specific = {{night + 900, night + 1800}};
    const BackgroundRating rating = RateAgainstBackground(r, residual, specific, {}, AssessmentPeriods{});
    ASSERT_TRUE(rating.refusal.isEmpty()) << rating.refusal.toStdString();
    ASSERT_EQ(rating.backgroundValues.size(), 1u);
    EXPECT_NEAR(rating.background, 40.0, 1e-9);
    EXPECT_NEAR(rating.specific, 50.0, 1e-9);
    EXPECT_EQ(rating.specificInterval.seconds, 900);
    EXPECT_EQ(rating.estimate, RatingEstimate::Significant);
}

namespace {

// The occupational rules expect Slow readings: a survey is flagged Fast where any source that
// gave readings took them Fast, not only where its first source did.
TEST(SurveyIntervals, FastIsFlaggedWhereAnySourceWithReadingsTookThemFast)
{
    ParamBlock slow = DefaultParamBlock(), fast = DefaultParamBlock();
    slow.sampleSpeed = 1;
    fast.sampleSpeed = 0;
    const struct {
        int fastKept; // the Fast source's readings kept
        bool flagged;
    } rows[] = {{1, true}, {0, false}};
    for (const auto &row : rows) {
        SurveyReadings s;
        s.params = slow;
        s.interval = 1;
        s.sources = {{QStringLiteral("a"), slow, 1, 0, 0, 1}, {QStringLiteral("b"), fast, row.fastKept, 1, 1, 1}};
        s.times = {0, 1};
        s.levels = {60.0f, 60.0f};
        const KeptReadings kept = SurveyReadingsOnly(s);
        EXPECT_EQ(AssessmentReadingsOfSurvey(kept, s).fast, row.flagged) << row.fastKept;
    }
}

} // namespace
