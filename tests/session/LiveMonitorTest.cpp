// The session as the desktop program runs it: which polls it takes, what it keeps in memory
// (the same records the file reads back), the windows of the live trend, the rolling figures.

#include "LiveMonitor.h"
#include "LiveRecords.h"
#include "LiveValues.h"
#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "RecordBrowse.h"
#include "RecordSet.h"
#include "RollingFigures.h"
#include "SessionTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int64_t kTick0 = 50'000; // the monotonic clock at the start

LiveValues Live(std::uint16_t level, std::uint16_t high = 850, std::uint16_t low = 300)
{
    LiveValues live;
    live.level = level;
    live.lowLimit = low;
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
// (0: no answer) with the limits the instrument reported.
struct Poll {
    int atMs;
    std::uint16_t level;
    std::uint16_t high = 850;
    std::uint16_t low = 300;
};

std::vector<HighLevelEvent> FileHighEvents(const QString &path)
{
    MonitorFile file;
    std::vector<MonitorEvent> read;
    EXPECT_TRUE(file.Open(path) && file.ReadEvents(read));
    std::vector<HighLevelEvent> events;
    for (const MonitorEvent &e : read)
        if (e.kind == QLatin1String(MonitorSchema::Event::kHigh))
            events.push_back({e.startMs, e.endMs.value_or(0) - e.startMs, std::uint16_t(e.lmax.value_or(0)), 0,
                              e.fromReading, e.toReading.value_or(0), false});
    return events;
}

// The memory copy is the file's read, record for record, through gaps and over-range marks
// wherever they fall, each record with the limits in force with it; and every window of it is
// what the record view keeps of the file from the window's start.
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
        {"limits changed at the second reading and back at the last",
         {{0, 600}, {1000, 600, 500, 400}, {2000, 600, 500, 400}, {3000, 600}}},
        {"limits changed across a gap", {{0, 600}, {1000, 0}, {2000, 0}, {3000, 600, 500, 400}, {4000, 610, 500, 400}}},
        {"limits changed at the reading after a gap first, the low one alone",
         {{0, 0}, {1000, 600, 850, 310}, {2000, 600, 850, 320}, {3000, 0}}},
    };
    for (const Script &s : scripts) {
        SCOPED_TRACE(s.name);
        auto monitor = Start();
        ASSERT_TRUE(monitor);
        for (const Poll &p : s.polls)
            monitor->OnPoll(p.level != 0, Live(p.level, p.high, p.low), kSessionStartMs + p.atMs, kTick0 + p.atMs);
        ASSERT_TRUE(monitor->Stop(kSessionStartMs + 10'000));
        const RecordSet file = ReadBack();
        const KeptReadings memory = monitor->Records().RecordsAfter(-1);
        EXPECT_EQ(memory.times, file.RecordTimes());
        EXPECT_EQ(memory.gaps, file.gaps);
        EXPECT_EQ(memory.limits, file.limitSteps);
        std::vector<float> fileLevels;
        for (const RecordEntry &e : file.readings)
            fileLevels.push_back(e.Level());
        EXPECT_EQ(memory.levels, fileLevels);

        // Every window the trend can show, from before the first record to after the last.
        for (std::int64_t after = kSessionStartMs / 1000 - 1; after <= kSessionStartMs / 1000 + 7; ++after) {
            SCOPED_TRACE(after - kSessionStartMs / 1000);
            const KeptReadings window = monitor->Records().RecordsAfter(after);
            const KeptReadings kept = KeepReadings(file, after + 1, -1);
            EXPECT_EQ(window.times, kept.times);
            EXPECT_EQ(window.gaps, kept.gaps);
            // The file's set falls back to the programmed pair while no reading came.
            EXPECT_EQ(window.limits, file.limitSteps.empty() ? AlarmLimitSteps{} : kept.limits);
        }
        // The readings alone, as the figures count them.
        KeptReadings readings = KeepReadings(file, -1, -1);
        DropGaps(readings);
        EXPECT_EQ(monitor->Records().ReadingLimits(), file.limitSteps.empty() ? AlarmLimitSteps{} : readings.limits);
        QFile::remove(path);
    }
}

// "Above the high limit" is the reading's own limit, for the events the desktop program lists
// while the session runs, for those the file keeps, and for the statistics of the file read back:
// a run goes on across a change of the limits while each reading stays above its own, and ends
// at a reading that reaches the new one.
TEST_F(LiveMonitorTest, EventsCountEachReadingAgainstItsOwnHighLimit)
{
    // 2 polls make an event.
    const std::vector<Poll> polls = {
        {0, 600},             // below 85.0
        {1000, 600, 550},     // above the new 55.0: a run begins
        {2000, 560, 550},     // an event
        {3000, 550, 550},     // at the limit: not above, the event ends
        {4000, 900, 850},     // above 85.0: a run begins
        {5000, 700, 650},     // still above its own (65.0) though not the first's: the event goes on
        {6000, 700, 700},     // reaches the new limit: ends
        {7000, 710, 700},     // a run of one ...
        {8000, 0},            // ... a gap ends it
        {9000, 720, 700},
        {10'000, 710, 709},   // an event at the end, open until the session stops
    };
    auto monitor = Start(1, 2);
    ASSERT_TRUE(monitor);
    for (const Poll &p : polls)
        monitor->OnPoll(p.level != 0, Live(p.level, p.high), kSessionStartMs + p.atMs, kTick0 + p.atMs);
    ASSERT_TRUE(monitor->Stop(kSessionStartMs + 11'000));

    const std::vector<HighLevelEvent> &live = monitor->Events().Events();
    ASSERT_EQ(live.size(), 3u);
    const struct {
        std::int64_t startMs, durationMs;
        std::uint16_t lmax;
        std::int64_t first, last;
    } expected[] = {{1000, 2000, 600, 2, 3}, {4000, 2000, 900, 5, 6}, {9000, 2000, 720, 9, 10}};
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(live[i].startMs, kSessionStartMs + expected[i].startMs);
        EXPECT_EQ(live[i].durationMs, expected[i].durationMs);
        EXPECT_EQ(live[i].lmax, expected[i].lmax);
        EXPECT_EQ(live[i].firstReading, expected[i].first);
        EXPECT_EQ(live[i].lastReading, expected[i].last);
        EXPECT_FALSE(live[i].open);
    }
    const std::vector<HighLevelEvent> file = FileHighEvents(path);
    ASSERT_EQ(file.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(file[i].startMs, live[i].startMs);
        EXPECT_EQ(file[i].durationMs, live[i].durationMs);
        EXPECT_EQ(file[i].lmax, live[i].lmax);
        EXPECT_EQ(file[i].firstReading, live[i].firstReading);
        EXPECT_EQ(file[i].lastReading, live[i].lastReading);
    }

    // The file read back counts the same readings above their limits, and so do the live figures.
    const RecordSet set = ReadBack();
    KeptReadings readings = KeepReadings(set, -1, -1);
    DropGaps(readings);
    const std::optional<NoiseStats> stats =
        ComputeNoiseStats(readings.times, readings.levels, 1, readings.limits, {}, TimeBase::Pc);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->aboveHigh.count, 7); // 60.0, 56.0, 90.0, 70.0, 71.0, 72.0, 71.0
    const RollingFigures figures = ComputeRollingFigures(monitor->Records(), kSessionStartMs / 1000 + 11, 1);
    ASSERT_TRUE(figures.sinceStart);
    EXPECT_EQ(figures.sinceStart->aboveHigh.count, stats->aboveHigh.count);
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
constexpr AlarmLimits kLimits{300, 850};

TEST(LiveRecords, RecordsAfterAMomentKeepTheirGapsInPlace)
{
    LiveRecords records;
    records.AddReading(100'000, 500, kLimits); // 100 s
    records.AddReading(101'000, 510, kLimits);
    records.AddGap(102'000);
    records.AddReading(105'000, 520, kLimits);
    records.AddReading(106'000, 530, kLimits);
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
        records.AddReading(t * 1000, 600, kLimits);
    EXPECT_EQ(records.RecordsAfter(120).times, (std::vector<std::int64_t>{200, 201, 150, 151}));
    EXPECT_EQ(records.FirstReadingAfter(120), 1);
    EXPECT_EQ(records.RecordsAfter(150).times, (std::vector<std::int64_t>{151}));
    EXPECT_EQ(records.FirstReadingAfter(150), 4);
}

// The rolling figures: every reading since the start, and those of the last hour before now,
// each counted against the limits in force with it.
TEST(RollingFigures, SinceTheStartAndForTheLastHour)
{
    LiveRecords records;
    const std::int64_t start = 1'797'213'600; // s
    // An hour and a half at 1 s: 80.0 dB for the first half hour, above its high limit of 75.0;
    // then 60.0 dB, below 85.0 until the limit falls to 55.0 at reading 3000; a gap in between.
    for (int i = 0; i < 5400; ++i) {
        if (i == 1800)
            records.AddGap((start + i) * 1000);
        const AlarmLimits limits{300, std::uint16_t(i < 1800 ? 750 : i < 3000 ? 850 : 550)};
        records.AddReading((start + i) * 1000, i < 1800 ? 800 : 600, limits);
    }
    const std::int64_t now = start + 5399;
    const RollingFigures f = ComputeRollingFigures(records, now, 1);
    ASSERT_TRUE(f.sinceStart);
    ASSERT_TRUE(f.lastHour);
    EXPECT_EQ(f.sinceStart->count, 5400); // the gap is no reading
    EXPECT_FLOAT_EQ(f.sinceStart->lmax, 80.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->lmin, 60.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->l10, 80.0f);
    EXPECT_FLOAT_EQ(f.sinceStart->l90, 60.0f);
    // A third of the time at 80 dB: 10 lg((1e8 + 2e6) / 3).
    EXPECT_NEAR(f.sinceStart->leq, 10.0 * std::log10((1e8 + 2e6) / 3.0), 1e-6);
    EXPECT_EQ(f.sinceStart->aboveHigh.count, 1800 + 2400);
    EXPECT_EQ(f.sinceStart->episodesAboveHigh, 2);
    // The last hour: readings later than now - 3600, the last 3600 of them, all at 60 dB; it
    // begins at the step of reading 1800.
    EXPECT_EQ(f.lastHour->count, 3600);
    EXPECT_FLOAT_EQ(f.lastHour->lmax, 60.0f);
    EXPECT_NEAR(f.lastHour->leq, 60.0, 1e-9);
    EXPECT_EQ(f.lastHour->aboveHigh.count, 2400);
    // A second earlier the hour holds the last 80 dB reading too, against its own 75.0.
    const RollingFigures before = ComputeRollingFigures(records, now - 1, 1);
    EXPECT_EQ(before.lastHour->count, 3601);
    EXPECT_EQ(before.lastHour->aboveHigh.count, 1 + 2400);
    EXPECT_EQ(before.lastHour->episodesAboveHigh, 2);
    // One second later the first 60 dB reading has left the hour.
    const RollingFigures after = ComputeRollingFigures(records, now + 1, 1);
    EXPECT_EQ(after.lastHour->count, 3599);
    EXPECT_EQ(after.lastHour->aboveHigh.count, 2400);

    // A session with no reading yet has no figures.
    const RollingFigures none = ComputeRollingFigures(LiveRecords{}, now, 1);
    EXPECT_FALSE(none.sinceStart);
    EXPECT_FALSE(none.lastHour);
}

} // namespace
