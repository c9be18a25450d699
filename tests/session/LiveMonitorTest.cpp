// The session as the desktop program runs it: which polls it takes, what it keeps in memory
// (the same records the file reads back), the windows of the live trend, the rolling figures.

#include "LiveMonitor.h"
#include "LiveRecords.h"
#include "LiveValues.h"
#include "MonitorFile.h"
#include "RecordSet.h"
#include "RollingFigures.h"
#include "SessionTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int64_t kTick0 = 50'000; // the monotonic clock at the start

LiveValues Live(std::uint16_t level, std::uint16_t high = 850)
{
    LiveValues live;
    live.level = level;
    live.lowLimit = 300;
    live.highLimit = high;
    live.modeBits = 0x10; // Slow, A
    live.valid = 1;
    return live;
}

class LiveMonitorTest : public ::testing::Test
{
protected:
    std::unique_ptr<LiveMonitor> Start(int interval = 1, int minPolls = 1)
    {
        QString why;
        auto monitor = LiveMonitor::Start(path, SessionStart(interval, minPolls), kTick0, {}, &why);
        EXPECT_TRUE(monitor) << why.toStdString();
        return monitor;
    }

    RecordSet ReadBack()
    {
        MonitorFile file;
        RecordSet set;
        EXPECT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
        EXPECT_TRUE(file.ReadRecords(set));
        return set;
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("live.WMon"));
};

// One poll of a script: its time after the start (ms, on both clocks), and what it brought
// (0: no answer).
struct Poll {
    int atMs;
    std::uint16_t level;
};

// The memory copy is the file's read, record for record, through gaps and over-range marks
// wherever they fall.
TEST_F(LiveMonitorTest, KeepsInMemoryWhatTheFileReadsBack)
{
    struct Script {
        const char *name;
        std::vector<Poll> polls;
    };
    const Script scripts[] = {
        {"readings", {{0, 500}, {1000, 612}, {2000, 455}}},
        {"gap first", {{0, 0}, {1000, 0}, {2000, 610}, {3000, 620}}},
        {"gap last, open at the end", {{0, 610}, {1000, 0}, {2000, 0}}},
        {"over-range first, then in the middle and after a gap",
         {{0, 2000}, {1000, 2500}, {2000, 633}, {3000, 2001}, {4000, 0}, {5000, 2200}, {6000, 640}}},
        {"gaps between over-range marks, nothing valid", {{0, 0}, {1000, 2000}, {2000, 0}, {3000, 2100}}},
        {"just below the mark", {{0, 1999}, {1000, 2000}, {2000, 0}}},
    };
    for (const Script &s : scripts) {
        SCOPED_TRACE(s.name);
        auto monitor = Start();
        ASSERT_TRUE(monitor);
        for (const Poll &p : s.polls)
            monitor->OnPoll(p.level != 0, Live(p.level), kSessionStartMs + p.atMs, kTick0 + p.atMs);
        ASSERT_TRUE(monitor->Stop(kSessionStartMs + 10'000));
        const RecordSet file = ReadBack();
        const KeptReadings memory = monitor->Records().RecordsAfter(-1);
        EXPECT_EQ(memory.times, file.RecordTimes());
        EXPECT_EQ(memory.gaps, file.gaps);
        std::vector<float> fileLevels;
        for (const RecordEntry &e : file.readings)
            fileLevels.push_back(e.Level());
        EXPECT_EQ(memory.levels, fileLevels);
        QFile::remove(path);
    }
}

// One reading a polling interval, the first poll at or after each moment of the grid, whatever
// the frame's timer does.
TEST_F(LiveMonitorTest, TakesOnePollAtEachMomentOfItsGrid)
{
    using T = LiveMonitor::Taken;
    struct Row {
        int interval;
        std::vector<int> polls; // ms after the start
        std::vector<T> taken;
    };
    const Row rows[] = {
        // The frame's 500 ms polls at an interval of 1 s: every other one.
        {1, {0, 500, 1000, 1500, 2000}, {T::Reading, T::NotDue, T::Reading, T::NotDue, T::Reading}},
        // A timer a millisecond early waits for the next poll; the grid does not move.
        {1, {0, 999, 1499, 1999, 2000}, {T::Reading, T::NotDue, T::Reading, T::NotDue, T::Reading}},
        // A held timer: the missed moments are not made up.
        {1, {0, 3500, 3600, 4000}, {T::Reading, T::Reading, T::NotDue, T::Reading}},
        // Five seconds: polls 5 to 5.5 s apart are all taken.
        {5, {0, 5000, 10500, 14999, 15000}, {T::Reading, T::Reading, T::Reading, T::NotDue, T::Reading}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.interval);
        auto monitor = Start(r.interval);
        ASSERT_TRUE(monitor);
        std::vector<T> taken;
        for (int at : r.polls)
            taken.push_back(monitor->OnPoll(true, Live(600), kSessionStartMs + at, kTick0 + at));
        EXPECT_EQ(taken, r.taken);
        ASSERT_TRUE(monitor->Stop(kSessionStartMs + 20'000));
        QFile::remove(path);
    }
}

TEST_F(LiveMonitorTest, SilentPollsAndHeldPollsOpenOneGapThatTheNextReadingEnds)
{
    using T = LiveMonitor::Taken;
    auto monitor = Start();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->OnPoll(true, Live(600), kSessionStartMs, kTick0), T::Reading);
    EXPECT_EQ(monitor->OnPoll(false, LiveValues{}, kSessionStartMs + 500, kTick0 + 500), T::NotDue);
    EXPECT_FALSE(monitor->InGap()); // a poll between moments is no part of the session
    EXPECT_EQ(monitor->OnPoll(false, LiveValues{}, kSessionStartMs + 1000, kTick0 + 1000), T::Gap);
    EXPECT_EQ(monitor->OnPoll(false, LiveValues{}, kSessionStartMs + 2000, kTick0 + 2000), T::Gap);
    EXPECT_TRUE(monitor->MarkGap(kSessionStartMs + 2500)); // already open: nothing more
    EXPECT_EQ(monitor->OnPoll(true, Live(610), kSessionStartMs + 3000, kTick0 + 3000), T::Reading);
    EXPECT_FALSE(monitor->InGap());
    EXPECT_TRUE(monitor->MarkGap(kSessionStartMs + 3200)); // a download begins
    EXPECT_TRUE(monitor->InGap());
    EXPECT_EQ(monitor->OnPoll(true, Live(620), kSessionStartMs + 9000, kTick0 + 9000), T::Reading);
    EXPECT_EQ(monitor->ReadingCount(), 3);
    ASSERT_TRUE(monitor->Stop(kSessionStartMs + 10'000));
    EXPECT_EQ(monitor->OnPoll(true, Live(630), kSessionStartMs + 11'000, kTick0 + 11'000), T::Stopped);
    EXPECT_FALSE(monitor->MarkGap(kSessionStartMs + 12'000));

    MonitorFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].startMs, kSessionStartMs + 1000);
    EXPECT_EQ(events[0].fromReading, 1);
    EXPECT_EQ(events[0].toReading, 2);
    EXPECT_EQ(events[1].startMs, kSessionStartMs + 3200);
    EXPECT_EQ(events[1].toReading, 3);
    EXPECT_EQ(monitor->Records().Gaps().size(), 2u);
    EXPECT_EQ(file.Info().endMs, kSessionStartMs + 10'000);
}

TEST_F(LiveMonitorTest, LimitsAndEventsFollowTheReadings)
{
    auto monitor = Start(1, 2);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->HighLimit(), 850); // the programmed block's, before any reading
    const std::uint16_t levels[] = {800, 900, 860, 840, 870, 0, 880, 890};
    for (int i = 0; i < 8; ++i)
        monitor->OnPoll(levels[i] != 0, Live(levels[i], 845), kSessionStartMs + i * 1000, kTick0 + i * 1000);
    EXPECT_EQ(monitor->HighLimit(), 845);
    EXPECT_EQ(monitor->LowLimit(), 300);
    // 900, 860 make one event; 870 alone is too short; 880, 890 after the gap make another.
    const std::vector<HighLevelEvent> &events = monitor->Events().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].startMs, kSessionStartMs + 1000);
    EXPECT_EQ(events[0].durationMs, 2000);
    EXPECT_EQ(events[0].lmax, 900);
    EXPECT_TRUE(events[1].open);
    ASSERT_TRUE(monitor->Stop(kSessionStartMs + 9000));
    EXPECT_FALSE(monitor->Events().Events().back().open);
}

// The trend's window: the records at the end later than a moment, gaps among them.
TEST(LiveRecords, RecordsAfterAMomentKeepTheirGapsInPlace)
{
    LiveRecords records;
    records.AddReading(100'000, 500); // 100 s
    records.AddReading(101'000, 510);
    records.AddGap(102'000);
    records.AddReading(105'000, 520);
    records.AddReading(106'000, 530);
    records.AddGap(107'500);
    struct Row {
        std::int64_t after;
        std::vector<std::int64_t> times;
        std::vector<int> gaps;
    };
    const Row rows[] = {
        {-1, {100, 101, 102, 105, 106, 107}, {2, 5}},
        {99, {100, 101, 102, 105, 106, 107}, {2, 5}},
        {100, {101, 102, 105, 106, 107}, {1, 4}}, // a record at the moment itself is not after it
        {101, {102, 105, 106, 107}, {0, 3}},
        {102, {105, 106, 107}, {2}},
        {106, {107}, {0}},
        {107, {}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.after);
        const KeptReadings kept = records.RecordsAfter(r.after);
        EXPECT_EQ(kept.times, r.times);
        EXPECT_EQ(kept.gaps, r.gaps);
        ASSERT_EQ(kept.levels.size(), kept.times.size());
    }
    // A gap holds the level before it, as the file's read gives it.
    EXPECT_FLOAT_EQ(records.RecordsAfter(-1).levels[2], 51.0f);
    EXPECT_EQ(records.FirstReadingAfter(104), 2);
    EXPECT_EQ(records.FirstReadingAfter(106), 4);
}

TEST(LiveRecords, AWindowEndsAtTheLastRecordBeforeItsMomentWhateverTheClockDid)
{
    LiveRecords records;
    // The PC's clock set back by 51 s after the third reading.
    for (std::int64_t t : {100, 200, 201, 150, 151})
        records.AddReading(t * 1000, 600);
    EXPECT_EQ(records.RecordsAfter(120).times, (std::vector<std::int64_t>{200, 201, 150, 151}));
    EXPECT_EQ(records.FirstReadingAfter(120), 1);
    EXPECT_EQ(records.RecordsAfter(150).times, (std::vector<std::int64_t>{151}));
    EXPECT_EQ(records.FirstReadingAfter(150), 4);
}

// The rolling figures: every reading since the start, and those of the last hour before now.
TEST(RollingFigures, SinceTheStartAndForTheLastHour)
{
    LiveRecords records;
    const std::int64_t start = 1'797'213'600; // s
    // An hour and a half at 1 s: 80.0 dB for the first half hour, then 60.0 dB; a gap in between.
    for (int i = 0; i < 5400; ++i) {
        if (i == 1800)
            records.AddGap((start + i) * 1000);
        records.AddReading((start + i) * 1000, i < 1800 ? 800 : 600);
    }
    const std::int64_t now = start + 5399;
    const RollingFigures f = ComputeRollingFigures(records, now, 1, 30.0f, 85.0f);
    ASSERT_TRUE(f.sinceStart);
    ASSERT_TRUE(f.lastHour);
    EXPECT_EQ(f.sinceStart->count, 5400); // the gap is no reading
    EXPECT_FLOAT_EQ(f.sinceStart->lmax, 80.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->lmin, 60.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->l10, 80.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->l90, 60.0f);
    // A third of the time at 80 dB: 10 lg((1e8 + 2e6) / 3).
    EXPECT_NEAR(f.sinceStart->leq, 10.0 * std::log10((1e8 + 2e6) / 3.0), 1e-6);
    // The last hour: readings later than now - 3600, the last 3600 of them, all at 60 dB.
    EXPECT_EQ(f.lastHour->count, 3600);
    EXPECT_FLOAT_EQ(f.lastHour->lmax, 60.0f);
    EXPECT_NEAR(f.lastHour->leq, 60.0, 1e-9);
    // One second later the first 60 dB reading has left the hour.
    EXPECT_EQ(ComputeRollingFigures(records, now + 1, 1, 30.0f, 85.0f).lastHour->count, 3599);

    // A session with no reading yet has no figures.
    const RollingFigures none = ComputeRollingFigures(LiveRecords{}, now, 1, 30.0f, 85.0f);
    EXPECT_FALSE(none.sinceStart);
    EXPECT_FALSE(none.lastHour);
}

} // namespace
