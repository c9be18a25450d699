// A session of many readings in the record view: its trend and list come at once, and its
// statistics are summed in slices while the event loop goes on running (a timer fires before
// they are done), ending with the figures of summing them at once.

#include "CDataView.h"
#include "NoiseStatsAccumulator.h"
#include "RecordViewFixture.h"
#include "SpinUntil.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStartTime = 1'797'213'600; // seconds since 1970
constexpr int kRecords = 5'000'000;                // more than the view sums at once

// A session's records a second apart with gaps at its start, inside and at its end, and a change
// of limits half-way.
RecordSet LargeSession()
{
    RecordSet set = MakeRecordSet({}, kMarch1, 1);
    set.pollInterval = 1;
    set.times.Reset(1);
    set.readings.reserve(kRecords);
    set.times.Reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        set.readings.push_back({std::uint16_t(400 + (i * 73) % 500)});
        set.times.Append(kStartTime + i);
    }
    set.gaps = {0, 1'234'567, kRecords - 1};
    set.limitSteps = {{0, {300, 650}}, {kRecords / 2, {300, 700}}};
    return set;
}

class RecordStatsSliceTest : public RecordViewFixture
{
};

TEST_F(RecordStatsSliceTest, ManyReadingsAreSummedInSlicesWhileTheEventLoopRuns)
{
    QSignalSpy changed(view.get(), &CDataView::statisticsChanged);
    Load(LargeSession());
    ASSERT_EQ(view->ShownCount(), kRecords);
    EXPECT_FALSE(view->Statistics()); // not yet summed
    const int changesAtLoad = changed.count();

    // A timer started now fires while the sum goes on: the window answers meanwhile.
    bool fired = false;
    bool firedBeforeSummed = false;
    QTimer::singleShot(0, view.get(), [&] {
        fired = true;
        firedBeforeSummed = !view->Statistics().has_value();
    });
    ASSERT_TRUE(SpinUntil([&] { return view->Statistics().has_value(); },
                          [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }));
    EXPECT_TRUE(fired);
    EXPECT_TRUE(firedBeforeSummed);
    EXPECT_EQ(changed.count(), changesAtLoad + 1); // told once more, when summed

    // The figures of the readings summed at once.
    NoiseStatsAccumulator whole(1, AssessmentPeriods{}, TimeBase::Pc, false);
    for (int i = 0; i < kRecords; ++i)
        if (!records.IsGap(i))
            whole.Add(records.RecordTime(i), records.readings[std::size_t(i)].Level(),
                      LimitsAt(records.limitSteps, i));
    const NoiseStats expected = *whole.Result();
    const NoiseStats &got = *view->Statistics();
    EXPECT_EQ(got.count, kRecords - 3);
    EXPECT_EQ(got.count, expected.count);
    EXPECT_EQ(got.firstTime, expected.firstTime);
    EXPECT_EQ(got.lastTime, expected.lastTime);
    EXPECT_DOUBLE_EQ(got.leq, expected.leq);
    EXPECT_EQ(got.l10, expected.l10);
    EXPECT_EQ(got.l90, expected.l90);
    EXPECT_EQ(got.aboveHigh.count, expected.aboveHigh.count);
    EXPECT_EQ(got.episodesAboveHigh, expected.episodesAboveHigh);
    EXPECT_EQ(got.hourly.size(), expected.hourly.size());
    // The limits counted against, by each reading's place: the change comes one reading early,
    // as the gap at the start holds none.
    const AlarmLimitSteps steps = {{0, {300, 650}}, {kRecords / 2 - 2, {300, 700}}};
    EXPECT_EQ(view->StatisticsLimits(), steps);

    // A new load drops a sum under way: the old rows are never read again.
    Load(LargeSession());
    EXPECT_FALSE(view->Statistics());
    RecordSet small = MakeRecordSet({50.0f, 60.0f}, kMarch1, 1);
    Load(small);
    ASSERT_TRUE(view->Statistics()); // few readings: summed at once
    EXPECT_EQ(view->Statistics()->count, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Statistics()->count, 2);
}

} // namespace
