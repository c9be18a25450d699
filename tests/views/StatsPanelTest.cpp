// The statistics shown beside the record view: the rows' texts, the hourly bars, and the record
// view's figures following what its date filter keeps.

#include "CHourlyLeqChart.h"
#include "CStatsPanel.h"
#include "FakeRecordHost.h"
#include "RecordForm.h"
#include "RecordListModel.h"
#include "RecordingPrompts.h"
#include "StatsRows.h"
#include "TzGuard.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One filled NoiseStats is turned into rows, and each row is looked up by its title, so the test
// doesn't depend on their order. Fields left unset, such as the night level, check the texts that
// stand in for a figure.
TEST(StatsRows, FiguresWithOneDecimalTheirUnitAndListTimes)
{
    // The expected clock times are local ones, so the zone is pinned: 00:00 UTC has to read 08:00
    // on any machine.
    TzGuard zone("Asia/Shanghai");
    NoiseStats s;
    s.count = 720;
    s.firstTime = 1772323200; // 1 March 2026 00:00 UTC, 08:00 in Shanghai
    s.lastTime = s.firstTime + 3595;
    // 86400 + 3600 + 60 + 1 seconds, one of each unit, so a wrong carry shows. It is far from the
    // 3595 s between first and last, which proves that Duration comes from this field.
    s.coveredSeconds = 90061;
    s.leq = 63.249;
    s.lmax = 90.9f;
    s.lmaxTime = s.firstTime + 60;
    s.lmin = 51.2f;
    s.lminTime = s.firstTime;
    s.l5 = 70.0f;
    // The fraction 0.0166 is 1.66 %, which one decimal rounds to 1.7 %; the 60 seconds become
    // 00:01:00.
    s.aboveHigh = {12, 60, 0.0166};
    s.episodesAboveHigh = 3;
    s.lday = 64.0;
    const std::vector<StatsRow> rows = NoiseStatsRows(s, 45.0f, 85.0f);
    const auto text = [&rows](const QString &title) {
        for (const StatsRow &r : rows)
            if (r.title == title)
                return r.text;
        // A title that isn't found gives a text no row is expected to hold, so the check fails and
        // prints it.
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(text("Readings"), "720");
    EXPECT_EQ(text("First"), "01/03/26 08:00:00");
    EXPECT_EQ(text("Duration"), "1 d 01:01:01");
    EXPECT_EQ(text("Leq"), "63.2 dB");
    EXPECT_EQ(text("Lmax"), "90.9 dB at 01/03/26 08:01:00");
    EXPECT_EQ(text("L5"), "70.0 dB");
    EXPECT_EQ(text("Above 85.0 dB"), "12 (00:01:00, 1.7 %)");
    EXPECT_EQ(text("Episodes above 85.0 dB"), "3");
    EXPECT_EQ(text("Below 45.0 dB"), "0 (00:00:00, 0.0 %)");
    EXPECT_EQ(text("Lday (07-19)"), "64.0 dB");
    EXPECT_EQ(text("Lnight (23-07)"), "no readings");
    EXPECT_EQ(text("Lden"), "needs readings in every period");

    // Without statistics a single row is left, reading zero. The size is asserted first because
    // the next line indexes the vector.
    const std::vector<StatsRow> none = NoiseStatsRows(std::nullopt, 45.0f, 85.0f);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, "0");
}

TEST(HourlyLeqChart, BarsGrowWithTheLevel)
{
    CHourlyLeqChart chart;
    chart.resize(300, 120);
    // The levels are not in rising order, so heights that merely followed the position would fail.
    chart.SetHours({{0, 50.0, 10}, {3600, 70.0, 10}, {7200, 60.0, 5}}, TimeBase::Pc);
    const QRect quiet = chart.BarRect(0), loud = chart.BarRect(1), middle = chart.BarRect(2);
    EXPECT_LT(quiet.height(), middle.height());
    EXPECT_LT(middle.height(), loud.height());
    EXPECT_EQ(quiet.bottom(), loud.bottom());
    EXPECT_LT(quiet.right(), loud.left());
    // Three hours were set, so index 3 is one past the last bar and yields a null rectangle.
    EXPECT_TRUE(chart.BarRect(3).isNull());
    const QImage image = chart.grab().toImage();
    EXPECT_EQ(image.pixelColor(loud.center()), QColor(128, 128, 0));
}

TEST(StatsPanel, TheRecordViewsFiguresFollowBrowse)
{
    RecordingPrompts prompts;
    ScopedPrompts scope(&prompts);
    FakeRecordHost host;
    CDataView view(&host);
    ASSERT_TRUE(view.OnInitialUpdate());
    QSignalSpy changed(&view, &CDataView::statisticsChanged);

    // Every 8 hours from 1 March 08:00: on 2 March 00:00 (60 dB), 08:00 (70 dB), 16:00 (60 dB).
    std::vector<float> levels(12, 50.0f);
    levels[2] = 60.0f;
    levels[3] = 70.0f;
    levels[4] = 60.0f;
    // Limits go in as tenths of a decibel: 650 is read back below as 65.0. Readings 2 to 4 fall on
    // 2 March; reading 5 is already 00:00 on 3 March.
    const RecordSet set = MakeRecordSet(levels, 1772352000u, 8 * 3600, 450, 650);
    host.recordsLoaded = true;
    view.LoadRecords(&set);
    ASSERT_TRUE(view.Statistics().has_value());
    EXPECT_EQ(view.Statistics()->count, 12);
    EXPECT_FLOAT_EQ(view.HighLimit(), 65.0f);
    EXPECT_GE(changed.count(), 1);

    static_cast<QRadioButton *>(view.Control(IdcFrom))->click();
    static_cast<QDateEdit *>(view.Control(IdcFromDate))->setDate(QDate(2026, 3, 2));
    static_cast<QDateEdit *>(view.Control(IdcToDate))->setDate(QDate(2026, 3, 2));
    // Counted after the filter is set up, so the difference is what the Browse click alone emits.
    const int before = int(changed.count());
    static_cast<QPushButton *>(view.Control(IdcBrowse))->click();
    EXPECT_EQ(changed.count(), before + 1); // what the frame's dock listens to
    ASSERT_TRUE(view.Statistics().has_value());
    // The same date at both ends keeps that whole day: 60, 70 and 60 dB. Of these, 70 alone
    // exceeds the 65 dB limit.
    EXPECT_EQ(view.Statistics()->count, 3);
    EXPECT_FLOAT_EQ(view.Statistics()->lmax, 70.0f);
    EXPECT_EQ(view.Statistics()->aboveHigh.count, 1);

    CStatsPanel panel;
    panel.ShowStats(view.Statistics(), view.LowLimit(), view.HighLimit());
    EXPECT_EQ(panel.Table()->item(0, 1)->text(), "3");
    // The three readings lie 8 hours apart, so each falls in an hour of its own.
    EXPECT_EQ(panel.HourlyChart()->Hours().size(), 3u);

    // A day without readings: nothing to sum up.
    static_cast<QDateEdit *>(view.Control(IdcFromDate))->setDate(QDate(2026, 4, 1));
    static_cast<QDateEdit *>(view.Control(IdcToDate))->setDate(QDate(2026, 4, 1));
    static_cast<QPushButton *>(view.Control(IdcBrowse))->click();
    EXPECT_FALSE(view.Statistics().has_value());
}

} // namespace
