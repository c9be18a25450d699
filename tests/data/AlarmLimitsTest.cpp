// The alarm limits of each record: kept as steps where a pair comes into force, walked along the
// records, carried through the date filter, the gaps and a survey, and counted by the statistics
// reading by reading.

#include "AlarmLimits.h"
#include "NoiseStats.h"
#include "RecordBrowse.h"
#include "RecordParamRows.h"
#include "RecordSet.h"
#include "StatsRows.h"
#include "SurveyReadings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr AlarmLimits kStart{300, 1300}; // 30/130 dB
constexpr AlarmLimits kLater{400, 500};  // 40/50 dB

TEST(AlarmLimits, AStepOnlyWhereThePairChanges)
{
    AlarmLimitSteps steps;
    for (const auto &[record, limits] : std::vector<std::pair<int, AlarmLimits>>{
             {3, kStart}, {4, kStart}, {5, kLater}, {6, kLater}, {9, kStart}})
        AppendLimits(steps, record, limits);
    // The first step holds from record 0, whatever record brought it.
    EXPECT_EQ(steps, (AlarmLimitSteps{{0, kStart}, {5, kLater}, {9, kStart}}));
    EXPECT_TRUE(LimitsChange(steps));
    EXPECT_FALSE(LimitsChange(SteadyLimits(kStart)));
    EXPECT_EQ(LimitsSpan(steps), (AlarmLimits{300, 1300}));

    struct Row {
        int record;
        AlarmLimits limits;
    };
    const Row rows[] = {{-1, kStart}, {0, kStart}, {4, kStart}, {5, kLater}, {8, kLater}, {9, kStart}, {100, kStart}};
    AlarmLimitCursor cursor(steps);
    for (const Row &r : rows) {
        EXPECT_EQ(LimitsAt(steps, r.record), r.limits) << r.record;
        EXPECT_EQ(cursor.At(r.record), r.limits) << r.record;
    }
    EXPECT_EQ(LimitsAt({}, 3), AlarmLimits{});

    // When each pair came: the time of its first record; a step past the times is left out.
    const std::vector<std::int64_t> times = {100, 101, 102, 103, 104, 105, 106};
    const std::vector<AlarmLimitChange> changes = LimitChanges(steps, times);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].time, 105);
    EXPECT_EQ(changes[1].limits, kLater);
}

// A run cut off the front of the records: each of its records keeps its pair, the places
// counted from the cut.
TEST(AlarmLimits, ARunCutOffTheFrontKeepsEachRecordsPair)
{
    const AlarmLimitSteps steps{{0, kStart}, {5, kLater}, {9, kStart}};
    struct Row {
        int first;
        AlarmLimitSteps from;
    };
    const Row rows[] = {
        {0, steps},
        {4, {{0, kStart}, {1, kLater}, {5, kStart}}},
        {5, {{0, kLater}, {4, kStart}}}, // a cut at a step
        {6, {{0, kLater}, {3, kStart}}},
        {9, {{0, kStart}}},
        {20, {{0, kStart}}}, // past every record: the last pair
    };
    for (const Row &r : rows)
        EXPECT_EQ(LimitsFrom(steps, r.first), r.from) << r.first;
    EXPECT_TRUE(LimitsFrom({}, 3).empty());
}

// Readings 10 s apart; each is counted against the pair in force with it.
TEST(AlarmLimits, EachReadingIsCountedAgainstItsOwnLimits)
{
    struct Row {
        const char *what;
        std::vector<float> levels;
        AlarmLimitSteps steps;
        int above, episodes, below;
    };
    const Row rows[] = {
        {"one pair", {55, 60, 38, 52}, {{0, kLater}}, 3, 2, 1},
        {"the change at the fourth", {55, 60, 38, 55, 60, 50, 38, 52}, {{0, kStart}, {3, kLater}}, 3, 2, 1},
        {"a change a reading early", {55, 60, 38, 55, 60, 50, 38, 52}, {{0, kStart}, {2, kLater}}, 3, 2, 2},
        {"a change a reading late", {55, 60, 38, 55, 60, 50, 38, 52}, {{0, kStart}, {4, kLater}}, 2, 2, 1},
        {"at the limit is not above", {50, 130, 30}, {{0, kLater}, {1, kStart}}, 0, 0, 0},
        {"an episode runs on through a change", {60, 140, 140}, {{0, kLater}, {1, kStart}}, 3, 1, 0},
        {"an episode ends where the limit rises", {60, 60}, {{0, kLater}, {1, kStart}}, 1, 1, 0},
        {"back to the first pair", {60, 60, 60}, {{0, kStart}, {1, kLater}, {2, kStart}}, 1, 1, 0},
        {"a step past the readings", {60}, {{0, kStart}, {5, kLater}}, 0, 0, 0},
        {"no limits known", {0, 60, 200}, {}, 0, 0, 0},
    };
    for (const Row &r : rows) {
        std::vector<std::int64_t> times;
        for (std::size_t i = 0; i < r.levels.size(); ++i)
            times.push_back(1'797'213'600 + std::int64_t(i) * 10);
        const std::optional<NoiseStats> s = ComputeNoiseStats(times, r.levels, 10, r.steps, {}, TimeBase::Pc);
        ASSERT_TRUE(s) << r.what;
        EXPECT_EQ(s->aboveHigh.count, r.above) << r.what;
        EXPECT_EQ(s->episodesAboveHigh, r.episodes) << r.what;
        EXPECT_EQ(int(s->episodes.size()), r.episodes) << r.what;
        EXPECT_EQ(s->belowLow.count, r.below) << r.what;
        EXPECT_EQ(s->aboveHigh.seconds, r.above * 10) << r.what;
    }

    // One pair counts as the limits in dB do, reading for reading.
    const std::vector<std::int64_t> times = {0, 10, 20, 30};
    const std::vector<float> levels = {29.9f, 30.0f, 130.0f, 130.1f};
    const std::optional<NoiseStats> steady = ComputeNoiseStats(times, levels, 10, SteadyLimits(kStart), {}, TimeBase::Pc);
    const std::optional<NoiseStats> dB = ComputeNoiseStats(times, levels, 10, 30.0f, 130.0f, {}, TimeBase::Pc);
    ASSERT_TRUE(steady && dB);
    EXPECT_EQ(steady->aboveHigh.count, dB->aboveHigh.count);
    EXPECT_EQ(steady->belowLow.count, dB->belowLow.count);
    EXPECT_EQ(steady->aboveHigh.count, 1);
    EXPECT_EQ(steady->belowLow.count, 1);
}

// A session of six records, the third a gap, the limits changing at the fifth.
RecordSet Session()
{
    RecordSet set;
    set.deviceType = 10;
    set.pollInterval = 1;
    set.times.Assign({100, 101, 102, 103, 104, 105});
    set.gaps = {2};
    for (float level : {45.0f, 55.0f, 0.0f, 55.0f, 60.0f, 52.0f})
        set.readings.push_back(RecordEntry::OfLevel(level));
    set.limitSteps = {{0, kStart}, {4, kLater}};
    return set;
}

TEST(AlarmLimits, TheDateFilterAndTheGapsKeepEachRecordsLimits)
{
    const RecordSet set = Session();
    KeptReadings all = KeepReadings(set, -1, -1);
    EXPECT_EQ(all.limits, (AlarmLimitSteps{{0, kStart}, {4, kLater}}));
    DropGaps(all);
    EXPECT_EQ(all.limits, (AlarmLimitSteps{{0, kStart}, {3, kLater}}));

    // From the gap on: the gap has the limits of the reading before it.
    KeptReadings later = KeepReadings(set, 102, -1);
    EXPECT_EQ(later.limits, (AlarmLimitSteps{{0, kStart}, {2, kLater}}));
    DropGaps(later);
    EXPECT_EQ(later.limits, (AlarmLimitSteps{{0, kStart}, {1, kLater}}));
    // After the change: one pair.
    EXPECT_EQ(KeepReadings(set, 104, -1).limits, SteadyLimits(kLater));

    // A recording's records have its header's pair; so has a session without readings.
    RecordSet recording;
    recording.deviceType = 10;
    ParamBlock params = DefaultParamBlock();
    params.alarmLow = 450;
    params.alarmHigh = 850;
    std::memcpy(recording.header.data() + RecordLayout::kParamOffset, &params, sizeof params);
    EXPECT_EQ(recording.LimitSteps(), SteadyLimits({450, 850}));
    RecordSet empty = recording;
    empty.pollInterval = 1;
    EXPECT_EQ(empty.LimitSteps(), SteadyLimits({450, 850}));
}

TEST(AlarmLimits, ASurveyKeepsEachFilesOwnLimits)
{
    // Two recordings at 1 min with pairs of their own, the second right after the first.
    const auto recordingOf = [](std::uint32_t start, std::uint16_t low, std::uint16_t high) {
        RecordSet recording;
        recording.deviceType = 10;
        ParamBlock params = DefaultParamBlock();
        params.alarmLow = low;
        params.alarmHigh = high;
        params.startTime = start; // on the instrument's clock, long before the session
        params.intervalValue = 60;
        params.testRecords = 2;
        std::memcpy(recording.header.data() + RecordLayout::kParamOffset, &params, sizeof params);
        recording.readings.resize(2);
        return recording;
    };
    const std::vector<RecordSet> sets = {recordingOf(1, 450, 850), recordingOf(121, 500, 600), Session()};
    const std::vector<QString> paths = {QStringLiteral("a.WRec"), QStringLiteral("m.WRec"), QStringLiteral("b.WMon")};
    const SurveyReadings survey = MergeSurvey(sets, paths, -1, -1);
    // The recordings at 1 min, the session at 1 s: a break of the session's stands between them.
    ASSERT_EQ(survey.times.size(), 11u);
    EXPECT_EQ(survey.breaks, std::vector<int>{4});
    EXPECT_EQ(survey.limits, (AlarmLimitSteps{{0, {450, 850}}, {2, {500, 600}}, {4, kStart}, {9, kLater}}));
    const KeptReadings counted = SurveyReadingsOnly(survey);
    EXPECT_EQ(counted.limits, (AlarmLimitSteps{{0, {450, 850}}, {2, {500, 600}}, {4, kStart}, {7, kLater}}));

    // Counted against its own pair, the second recording's readings are above its high limit
    // (55 dB against 60 dB and 85 dB would not be).
    std::vector<RecordSet> loud = {recordingOf(1, 450, 850), recordingOf(121, 300, 500)};
    for (RecordSet &set : loud)
        for (RecordEntry &entry : set.readings)
            entry = RecordEntry::OfLevel(55.0f);
    const KeptReadings both = SurveyReadingsOnly(MergeSurvey(loud, std::span(paths).first(2), -1, -1));
    const std::optional<NoiseStats> stats =
        ComputeNoiseStats(both.times, both.levels, 60, both.limits, {}, TimeBase::Instrument);
    ASSERT_TRUE(stats.has_value());
    EXPECT_EQ(stats->aboveHigh.count, 2);
}

TEST(AlarmLimits, TheStatisticsSayWhereTheLimitsChanged)
{
    const std::vector<std::int64_t> times = {0, 10, 20};
    const std::vector<float> levels = {55.0f, 55.0f, 60.0f};
    // One pair: the rows the limits in dB give.
    const std::optional<NoiseStats> one = ComputeNoiseStats(times, levels, 10, SteadyLimits(kLater), {}, TimeBase::Pc);
    const std::vector<StatsRow> steady = NoiseStatsRows(one, SteadyLimits(kLater));
    const std::vector<StatsRow> dB = NoiseStatsRows(one, 40.0f, 50.0f);
    ASSERT_EQ(steady.size(), dB.size());
    for (std::size_t i = 0; i < dB.size(); ++i)
        EXPECT_EQ(steady[i].title, dB[i].title);

    const AlarmLimitSteps changed = {{0, kStart}, {1, kLater}};
    const std::vector<StatsRow> rows = NoiseStatsRows(ComputeNoiseStats(times, levels, 10, changed, {}, TimeBase::Pc), changed);
    ASSERT_EQ(rows.size(), dB.size() + 1);
    EXPECT_EQ(rows[12].title, "Above high limit");
    EXPECT_EQ(rows[12].text, "2 (00:00:20, 66.7 %)");
    EXPECT_EQ(rows[13].title, "Episodes above high limit");
    EXPECT_EQ(rows[13].text, "1");
    EXPECT_EQ(rows[14].title, "Below low limit");
    EXPECT_EQ(rows[15].title, "Alarm limits");
    EXPECT_EQ(rows[15].text, "Changed 1 time: 30.0 - 130.0 dB at the start, 40.0 - 50.0 dB at the end");
    EXPECT_TRUE(rows[16].title.startsWith("Lday"));
}

TEST(AlarmLimits, ASessionsParameterListTellsTheSession)
{
    RecordSet set = Session();
    ParamBlock params = DefaultParamBlock();
    params.alarmLow = 300;
    params.alarmHigh = 1300;
    std::memcpy(params.serialNumber, "SN-7", 5);
    std::memcpy(set.header.data() + RecordLayout::kParamOffset, &params, sizeof params);
    SetBufferDownloadTime(set.header, 1'797'213'600); // 14/12/26 10:00:00 in Shanghai

    const auto text = [](const std::vector<ParamListRow> &rows) {
        QStringList lines;
        for (const ParamListRow &row : rows)
            lines << row.title + QStringLiteral(": ") + row.text;
        return lines;
    };
    EXPECT_EQ(text(RecordParamRows(set)),
              QStringList({"Monitoring Start: 14/12/2026 10:00:00", "Poll Interval: 1 s", "Serial Number: SN-7",
                           "Test Name: ", "Alarm Limits at Start: 30.0 - 130.0 dB",
                           "Alarm Limits at End: 40.0 - 50.0 dB", "Readings: 5", "Gaps: 1"}));
    set.limitSteps = SteadyLimits(kLater);
    EXPECT_EQ(text(RecordParamRows(set))[4], "Alarm Limits: 40.0 - 50.0 dB");

    // A recording lists what the instrument was programmed with, as before.
    set.pollInterval = 0;
    const std::vector<ParamListRow> recording = RecordParamRows(set);
    ASSERT_EQ(recording.size(), 13u);
    EXPECT_EQ(text(recording)[7], "Noise Alarm: L:30 H:130 dB");
}

} // namespace
