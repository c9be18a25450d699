// Several recordings as one survey: readings merged in time order, a second already given by one
// recording left out of the others, recordings of different weighting or interval refused.

#include "CTestCtrl.h"
#include "CivilTime.h"
#include "DeviceTime.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyReadings.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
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
    // A session polled every 2 s does not go with a recording of 1 s.
    RecordSet fast = session;
    fast.pollInterval = 2;
    const std::vector<RecordSet> mixed = {fast, MakeSet({t0, 1, 0, 0, {500}, "R2"})};
    EXPECT_EQ(SurveyRefusal(mixed), QStringLiteral("Recordings differ in interval: 2 Sec and 1 Sec"));
}

TEST_F(Survey, RefusesRecordingsOfAnotherWeightingOrInterval)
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
        {"1 s and 1 min", {{t0, 1, 0, 0, {500}}, {t0, 1, 1, 0, {500}}}, "Recordings differ in interval: 1 Sec and 1 Min"},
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
