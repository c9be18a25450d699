// Monitoring sessions in the views: a session file in the record view (its list with the gaps as
// rows, the trend broken there, Browse, the statistics, the export as the companion writes it)
// and a running session in the live trend dock (its windows, figures and events).

#include "CLiveTrendPanel.h"
#include "CMyListCtrl.h"
#include "CStatsPanel.h"
#include "CommandIds.h"
#include "LimitChangeSession.h"
#include "PdfReadBack.h"
#include "SurveyReportRows.h"
#include "CTrendWave.h"
#include "LiveMonitor.h"
#include "LiveTrendRows.h"
#include "LiveValues.h"
#include "MonitorSession.h"
#include "RecordExport.h"
#include "RecordListModel.h"
#include "RecordViewFixture.h"
#include "RecordsFile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 14 December 2026 23:59:57 in Shanghai, in ms.
constexpr std::int64_t kBeforeMidnightMs = 1'797'263'997'000;

MonitorStart Start(int interval = 1, int minPolls = 1)
{
    MonitorStart start;
    start.params = DefaultParamBlock();
    std::memcpy(start.params.serialNumber, "SN0042", 7);
    start.params.alarmLow = 300;
    start.params.alarmHigh = 650;
    start.startMs = kBeforeMidnightMs;
    start.pollInterval = interval;
    start.minPolls = minPolls;
    return start;
}

// A poll of a script: level in tenths, 0 for no answer.
MonitorReading Reading(std::int64_t pcMs, std::uint16_t level)
{
    MonitorReading r;
    r.pcMs = pcMs;
    r.level = level;
    r.lowLimit = 300;
    r.highLimit = 650;
    return r;
}

class SessionViewTest : public RecordViewFixture
{
protected:
    // Writes a session of polls a second apart from just before midnight and opens it as the
    // frame does.
    void LoadSession(std::initializer_list<std::uint16_t> polls)
    {
        QString why;
        auto session = MonitorSession::Create(path, Start(), {}, &why);
        ASSERT_TRUE(session) << why.toStdString();
        std::int64_t at = kBeforeMidnightMs;
        for (std::uint16_t level : polls) {
            ASSERT_TRUE(level != 0 ? session->Append(Reading(at, level)) : session->MarkGap(at));
            at += 1000;
        }
        ASSERT_TRUE(session->Close(at));
        RecordSet set;
        ASSERT_TRUE(LoadRecordsFile(path, set, &why)) << why.toStdString();
        Load(set);
    }

    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << view->RecordRows().CellText(row, c);
        return cells;
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("site.WMon"));
};

TEST_F(SessionViewTest, GapsAreRowsWithoutPlaceOrLevelAndBreakTheTrend)
{
    // 23:59:57 .. 00:00:03: two readings, a gap of two polls, an over-range mark among three.
    LoadSession({600, 655, 0, 0, 700, 2500, 620});
    ASSERT_EQ(view->ShownCount(), 6);
    EXPECT_EQ(Row(0), QStringList({"1", "14/12/26 23:59:57", "60.0"}));
    EXPECT_EQ(Row(1), QStringList({"2", "14/12/26 23:59:58", "65.5"}));
    EXPECT_EQ(Row(2), QStringList({"-", "14/12/26 23:59:59", "no reading"}));
    EXPECT_EQ(Row(3), QStringList({"3", "15/12/26 00:00:01", "70.0"}));
    EXPECT_EQ(Row(4), QStringList({"4", "15/12/26 00:00:02", "70.0"})); // the mark takes its neighbour's level
    EXPECT_EQ(Row(5), QStringList({"5", "15/12/26 00:00:03", "62.0"}));
    EXPECT_EQ(view->SummaryText(), "SN:SN0042 Test Name:  Total Records:5 Browse:All Records:5");

    const TrendState &chart = view->Chart()->State();
    EXPECT_EQ(chart.pointCount, 6);
    EXPECT_EQ(chart.gaps, std::vector<int>{2});
    EXPECT_EQ(chart.StampAt(3), 1'797'264'001);

    // The figures count the readings alone, each standing for the polling interval.
    ASSERT_TRUE(view->Statistics());
    EXPECT_EQ(view->Statistics()->count, 5);
    EXPECT_EQ(view->Statistics()->coveredSeconds, 5);
    EXPECT_EQ(view->Statistics()->aboveHigh.count, 3);
    EXPECT_FLOAT_EQ(view->HighLimit(), 65.0f);

    // A row of the list is the record of the chart with its number.
    view->OnRecordListDoubleClick(3);
    EXPECT_EQ(view->Chart()->State().selected, 3);
}

// A session whose limits were changed in its middle, reopened: the record view, its Statistics
// dock, its chart, its parameter list and its report count each reading against the limits in
// force with it, and say where they changed.
TEST_F(SessionViewTest, LimitsChangedInTheMiddleHoldForTheirReadings)
{
    QString why;
    ASSERT_TRUE(LimitChangeSession::Write(path, &why)) << why.toStdString();
    RecordSet set;
    ASSERT_TRUE(LoadRecordsFile(path, set, &why)) << why.toStdString();
    EXPECT_EQ(set.limitSteps, (AlarmLimitSteps{{0, {300, 1300}}, {4, {400, 500}}})); // the gap is record 3
    Load(set);

    ASSERT_EQ(view->ShownCount(), 9);
    ASSERT_TRUE(view->Statistics());
    EXPECT_EQ(view->Statistics()->count, 8);
    EXPECT_EQ(view->Statistics()->aboveHigh.count, 3);
    EXPECT_EQ(view->Statistics()->episodesAboveHigh, 2);
    EXPECT_EQ(view->Statistics()->belowLow.count, 1);
    EXPECT_EQ(view->StatisticsLimits(), (AlarmLimitSteps{{0, {300, 1300}}, {3, {400, 500}}})); // among readings

    // The dock says the limits changed.
    CStatsPanel panel;
    panel.ShowStats(view->Statistics(), view->StatisticsLimits());
    QStringList titles, texts;
    for (int r = 0; r < panel.Table()->rowCount(); ++r) {
        titles << panel.Table()->item(r, 0)->text();
        texts << panel.Table()->item(r, 1)->text();
    }
    ASSERT_TRUE(titles.contains("Episodes above high limit")) << titles.join('|').toStdString();
    EXPECT_EQ(texts[titles.indexOf("Episodes above high limit")], "2");
    ASSERT_TRUE(titles.contains("Alarm limits"));
    EXPECT_EQ(texts[titles.indexOf("Alarm limits")],
              "Changed 1 time: 30.0 - 130.0 dB at the start, 40.0 - 50.0 dB at the end");

    // The limit lines step at the first reading of the new pair; the Y range takes in both.
    const TrendSeries &series = view->Chart()->State().series[0];
    ASSERT_EQ(series.limitSteps.size(), 2u);
    EXPECT_EQ(series.limitSteps[1].x, 4.0f);
    EXPECT_EQ(series.limitSteps[1].values, (std::array<float, 2>{40.0f, 50.0f}));
    EXPECT_EQ(view->YMinimum(), 20.0f); // below 38 dB, under both low limits
    EXPECT_EQ(view->YMaximum(), 130.0f);

    // The parameter list tells the session, not the programmed recording.
    QStringList list;
    for (int r = 0; r < view->ParamList()->rowCount(); ++r)
        list << view->ParamList()->item(r, 0)->text() + ": " + view->ParamList()->item(r, 1)->text();
    EXPECT_EQ(list, QStringList({"Monitoring Start: 14/12/2026 10:00:00", "Poll Interval: 1 s",
                                 "Serial Number: SN-0042", "Test Name: ", "Alarm Limits at Start: 30.0 - 130.0 dB",
                                 "Alarm Limits at End: 40.0 - 50.0 dB", "Readings: 8", "Gaps: 1"}));

    // The report lists the change with its time, and counts as the view does.
    const SurveyReport report = view->BuildReport();
    ASSERT_TRUE(report.stats);
    EXPECT_EQ(report.stats->aboveHigh.count, 3);
    EXPECT_EQ(report.stats->episodesAboveHigh, 2);
    const ReportTable changes = ReportLimitTable(report);
    ASSERT_EQ(changes.rows.size(), 2u);
    EXPECT_EQ(changes.rows[0], QStringList({"14/12/26 10:00:00", "30.0", "130.0"}));
    EXPECT_EQ(changes.rows[1], QStringList({"14/12/26 10:00:04", "40.0", "50.0"}));
    EXPECT_EQ(ReportEpisodeHeading(report), "Episodes above the high limit");
    const QString pdf = dir.filePath(QStringLiteral("site.pdf"));
    prompts.QueueFile(pdf);
    view->OnCommand(CmdReport);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression("Episodes above high limit +2\\b"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("14/12/26 10:00:04 +40.0 +50.0")));
    EXPECT_TRUE(text.contains("Episodes above the high limit"));
    EXPECT_TRUE(text.contains("L:30 H:130 dB, then L:40 H:50 dB (changed 1 time)"));
    EXPECT_FALSE(text.contains("Episodes above 130.0 dB"));
}

// The view's export is the companion's: the readings numbered among themselves, no gap rows,
// the parameters from the session's meta.
TEST_F(SessionViewTest, ExportWritesWhatTheCompanionWrites)
{
    LoadSession({0, 600, 655, 0, 700, 0});
    const ExportTables shown = view->BuildExportTables();
    const ExportTables companion = RecordExportTables(records, -1, -1);
    EXPECT_EQ(shown.records.titles, companion.records.titles);
    EXPECT_EQ(shown.records.rows, companion.records.rows);
    EXPECT_EQ(shown.parameters.rows, companion.parameters.rows);
    ASSERT_EQ(shown.records.rows.size(), 3u);
    EXPECT_EQ(shown.records.rows[2], QStringList({"3", "15/12/26 00:00:01", "70.0"}));
    // The values the export takes give those very texts.
    const ExportTables values = view->BuildExportReadings();
    ASSERT_TRUE(values.readings.has_value());
    EXPECT_TRUE(values.records.rows.empty());
    EXPECT_EQ(ExportWithRecordTexts(values).records.rows, shown.records.rows);
    EXPECT_EQ(values.parameters.rows, shown.parameters.rows);
}

// Browse keeps records by their PC times; the gaps it keeps stay rows of their own, in place.
TEST_F(SessionViewTest, BrowseKeepsTheDaysRecordsWithTheirGaps)
{
    LoadSession({600, 0, 610, 620, 0, 630, 640});
    Ctl<QRadioButton>(IdcFrom)->click();
    Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 12, 15));
    Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 12, 15));
    Ctl<QPushButton>(IdcBrowse)->click();
    // From 00:00:00: 620 (00:00:00), the gap (00:00:01), 630, 640.
    ASSERT_EQ(view->ShownCount(), 4);
    EXPECT_EQ(Row(0), QStringList({"1", "15/12/26 00:00:00", "62.0"}));
    EXPECT_EQ(Row(1), QStringList({"-", "15/12/26 00:00:01", "no reading"}));
    EXPECT_EQ(Row(3), QStringList({"3", "15/12/26 00:00:03", "64.0"}));
    EXPECT_EQ(view->Chart()->State().gaps, std::vector<int>{1});
    EXPECT_EQ(view->Statistics()->count, 3);
    EXPECT_TRUE(view->SummaryText().endsWith(" Total Records:5 Browse:Date from[15/12/2026] to [15/12/2026] Records:3"))
        << view->SummaryText().toStdString();

    Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 12, 14));
    Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 12, 14));
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(view->ShownCount(), 3); // 600, the gap, 610
    EXPECT_EQ(view->Chart()->State().gaps, std::vector<int>{1});
}

// The texts of the live trend dock.
TEST(LiveTrendRows, WindowsEndNowAndTheWholeSessionHasNoStart)
{
    const std::int64_t now = 1'800'000'000;
    const std::int64_t after[] = {now - 600, now - 3600, now - 86400, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LiveWindowAfter(i, now), after[i]) << kLiveTrendWindows[std::size_t(i)].text;
    EXPECT_EQ(LiveWindowAfter(4, now), -1);
    EXPECT_EQ(LiveWindowAfter(-1, now), -1);
}

TEST(LiveTrendRows, FiguresEventsAndTheStateLine)
{
    RollingFigures figures;
    NoiseStats s;
    s.leq = 62.345;
    s.lmax = 80.1f;
    s.lmin = 40.0f;
    s.l10 = 70.5f;
    s.l90 = 45.0f;
    figures.sinceStart = s;
    const std::vector<LiveFigureRow> rows = LiveFigureRows(figures);
    ASSERT_EQ(rows.size(), 5u);
    const char *titles[] = {"Leq", "Lmax", "Lmin", "L10", "L90"};
    const char *since[] = {"62.3 dB", "80.1 dB", "40.0 dB", "70.5 dB", "45.0 dB"};
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(rows[r].title, titles[r]);
        EXPECT_EQ(rows[r].sinceStart, since[r]);
        EXPECT_EQ(rows[r].lastHour, "-"); // no reading in the last hour
    }

    struct EventCase {
        HighLevelEvent event;
        LiveEventRow row;
    };
    const std::int64_t start = kBeforeMidnightMs;
    const EventCase events[] = {
        {{start, 2000, 701, 2, 0, 1, false}, {"14/12/26 23:59:57", "00:00:02", "70.1 dB"}},
        {{start, 86'399'999, 1300, 86399, 0, 1, false}, {"14/12/26 23:59:57", "23:59:59", "130.0 dB"}},
        {{start, 86'400'000, 655, 86400, 0, 1, true}, {"14/12/26 23:59:57", "1 d 00:00:00 (going on)", "65.5 dB"}},
    };
    for (const EventCase &c : events) {
        const LiveEventRow row = LiveEventRowOf(c.event);
        EXPECT_EQ(row.start, c.row.start);
        EXPECT_EQ(row.duration, c.row.duration);
        EXPECT_EQ(row.lmax, c.row.lmax);
    }

    EXPECT_EQ(LiveStateText(false, false, "x.WMon", 5), "No monitoring session");
    EXPECT_EQ(LiveStateText(true, true, "x.WMon", 5), "Monitoring x.WMon: 5 readings");
    EXPECT_EQ(LiveStateText(true, false, "x.WMon", 5), "Session x.WMon ended: 5 readings");
}

LiveValues Live(std::uint16_t level, std::uint16_t low = 300, std::uint16_t high = 650)
{
    LiveValues live;
    live.level = level;
    live.lowLimit = low;
    live.highLimit = high;
    live.valid = 1;
    return live;
}

class LiveTrendPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        monitor = LiveMonitor::Start(dir.filePath("live.WMon"), Start(1, 3), 0, {}, &why);
        ASSERT_TRUE(monitor) << why.toStdString();
        panel.SetClock([this] { return nowMs / 1000; });
        panel.resize(440, 620);
    }

    // Polls once a second from the start: level in tenths, 0 for no answer.
    void Poll(std::uint16_t level, std::uint16_t low = 300, std::uint16_t high = 650)
    {
        monitor->OnPoll(level != 0, Live(level, low, high), kBeforeMidnightMs + elapsedMs, elapsedMs);
        nowMs = kBeforeMidnightMs + elapsedMs;
        elapsedMs += 1000;
    }

    QString Cell(QTableWidget *table, int row, int column) const
    {
        return table->item(row, column) != nullptr ? table->item(row, column)->text() : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<LiveMonitor> monitor;
    CLiveTrendPanel panel;
    std::int64_t elapsedMs = 0;
    std::int64_t nowMs = kBeforeMidnightMs;
};

TEST_F(LiveTrendPanelTest, ShowsTheWindowTheFiguresAndTheEventsOfTheSession)
{
    panel.show();
    panel.SetMonitor(monitor.get());
    EXPECT_EQ(panel.StateText(), "Monitoring live.WMon: 0 readings");
    EXPECT_EQ(panel.Chart()->State().pointCount, 0);

    // Twenty minutes at 55 dB; then 70 dB for four polls (an event: 3 polls make one), a gap,
    // 70 dB for two polls (too short), 55 dB again.
    for (int i = 0; i < 1200; ++i)
        Poll(550);
    for (std::uint16_t level : {700, 700, 700, 700, 0, 700, 700, 550})
        Poll(level);
    panel.Refresh();
    EXPECT_EQ(panel.StateText(), "Monitoring live.WMon: 1207 readings");

    // The last 10 min: records later than now - 600 s, the gap among them, across the plot.
    const KeptReadings window = monitor->Records().RecordsAfter(nowMs / 1000 - 600);
    const TrendState &chart = panel.Chart()->State();
    EXPECT_EQ(chart.pointCount, int(window.times.size()));
    EXPECT_EQ(chart.pointCount, 600);
    EXPECT_EQ(chart.gaps, std::vector<int>{596});
    EXPECT_EQ(chart.visibleWidth, 599); // every record on the plot
    EXPECT_FLOAT_EQ(chart.series[0].limits[1].value, 65.0f);

    panel.SetWindow(3); // the whole session
    EXPECT_EQ(panel.Chart()->State().pointCount, 1208);

    EXPECT_EQ(Cell(panel.FiguresTable(), 1, 0), "Lmax");
    EXPECT_EQ(Cell(panel.FiguresTable(), 1, 1), "70.0 dB");
    EXPECT_EQ(Cell(panel.FiguresTable(), 2, 2), "55.0 dB");
    EXPECT_EQ(Cell(panel.FiguresTable(), 4, 1), "55.0 dB"); // L90

    ASSERT_EQ(panel.EventsTable()->rowCount(), 1);
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 0), "15/12/26 00:19:57");
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 1), "00:00:04");
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 2), "70.0 dB");

    // Stopped, it says so and keeps what it showed.
    ASSERT_TRUE(monitor->Stop(nowMs + 500));
    panel.Refresh();
    EXPECT_EQ(panel.StateText(), "Session live.WMon ended: 1207 readings");
    EXPECT_EQ(panel.Chart()->State().pointCount, 1208);
}

// Two minutes into a session, "Last 10 min" spans ten minutes: the readings so far at its end,
// the time before them without readings; the read-out follows the newest reading.
TEST_F(LiveTrendPanelTest, AWindowSpansItsWholeTimeAndTheReadoutFollowsTheNewestReading)
{
    panel.show();
    panel.SetMonitor(monitor.get());
    for (int i = 0; i < 119; ++i)
        Poll(550);
    Poll(612);
    panel.Refresh();
    const TrendState &chart = panel.Chart()->State();
    ASSERT_EQ(chart.pointCount, 600); // a place a second, the last reading at now
    EXPECT_EQ(chart.visibleWidth, 599);
    ASSERT_EQ(chart.gaps.size(), 480u);
    EXPECT_EQ(chart.gaps.front(), 0);
    EXPECT_EQ(chart.gaps.back(), 479);
    EXPECT_EQ(chart.stamps[0], int(nowMs / 1000 - 599)); // one second after the window's start
    EXPECT_EQ(chart.stamps[479], int(nowMs / 1000 - 120));
    EXPECT_EQ(chart.stamps[599], int(nowMs / 1000));
    EXPECT_FLOAT_EQ(chart.series[0].yMin, 30.0f); // the places without readings leave the range alone
    ASSERT_EQ(panel.Chart()->Readout().series.size(), 1u);
    EXPECT_EQ(panel.Chart()->Readout().series[0].valueText, "61.2 dB");
    EXPECT_EQ(panel.Chart()->Readout().x.valueText, "15/12/26 00:01:56");

    Poll(633);
    panel.Refresh();
    EXPECT_EQ(chart.pointCount, 600);
    EXPECT_EQ(panel.Chart()->Readout().series[0].valueText, "63.3 dB");
    EXPECT_EQ(panel.Chart()->Readout().x.valueText, "15/12/26 00:01:57");

    // The whole session fits the readings there are.
    panel.SetWindow(3);
    EXPECT_EQ(chart.pointCount, 121);
    EXPECT_TRUE(chart.gaps.empty());
    EXPECT_EQ(panel.Chart()->Readout().series[0].valueText, "63.3 dB");
}

// Set Parameters changed the limits to 40/50 dB while the session ran: the lines step at the
// first reading that brought them, a gap before it; a window that begins after the change
// draws them straight at the new pair.
TEST_F(LiveTrendPanelTest, TheLimitLinesStepWhereTheLimitsChanged)
{
    panel.show();
    panel.SetMonitor(monitor.get());
    for (int i = 0; i < 700; ++i)
        Poll(550);
    Poll(0);
    for (int i = 0; i < 100; ++i)
        Poll(550, 400, 500);
    panel.SetWindow(3); // the whole session: 700 readings, the gap, then the new pair
    const TrendSeries &whole = panel.Chart()->State().series[0];
    ASSERT_EQ(whole.limitSteps.size(), 2u);
    EXPECT_EQ(whole.limitSteps[0].x, 0.0f);
    EXPECT_EQ(whole.limitSteps[0].values, (std::array<float, 2>{30.0f, 65.0f}));
    EXPECT_EQ(whole.limitSteps[1].x, 701.0f);
    EXPECT_EQ(whole.limitSteps[1].values, (std::array<float, 2>{40.0f, 50.0f}));

    // The last 10 min: the records after 600 s before the last poll; the change at its 500th.
    panel.SetWindow(0);
    const TrendState &window = panel.Chart()->State();
    ASSERT_EQ(window.pointCount, 600);
    ASSERT_EQ(window.series[0].limitSteps.size(), 2u);
    EXPECT_EQ(window.series[0].limitSteps[1].x, 500.0f);

    // A hundred polls later the change is out of the window: straight lines at the new pair.
    for (int i = 0; i < 500; ++i)
        Poll(550, 400, 500);
    panel.Refresh();
    const TrendSeries &later = panel.Chart()->State().series[0];
    EXPECT_TRUE(later.limitSteps.empty());
    EXPECT_FLOAT_EQ(later.limits[0].value, 40.0f);
    EXPECT_FLOAT_EQ(later.limits[1].value, 50.0f);
}

TEST_F(LiveTrendPanelTest, AnEventGoingOnGrowsInItsRow)
{
    panel.show();
    panel.SetMonitor(monitor.get());
    for (std::uint16_t level : {700, 700, 700})
        Poll(level);
    panel.Refresh();
    ASSERT_EQ(panel.EventsTable()->rowCount(), 1);
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 1), "00:00:03 (going on)");
    Poll(710);
    panel.Refresh();
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 1), "00:00:04 (going on)");
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 2), "71.0 dB");
    Poll(500);
    panel.Refresh();
    EXPECT_EQ(Cell(panel.EventsTable(), 0, 1), "00:00:04");
}

TEST_F(LiveTrendPanelTest, AHiddenPanelDrawsNothingUntilShown)
{
    panel.SetMonitor(monitor.get());
    for (int i = 0; i < 5; ++i)
        Poll(600);
    panel.Refresh();
    EXPECT_EQ(panel.RefreshCount(), 0);
    panel.show();
    EXPECT_EQ(panel.RefreshCount(), 1);
    // The five readings at the end of the ten minutes the window spans.
    EXPECT_EQ(panel.Chart()->State().pointCount, 600);
    EXPECT_EQ(panel.Chart()->State().gaps.size(), 595u);
}

TEST_F(LiveTrendPanelTest, TheEventSettingIsTheUsersWhileNoSessionRuns)
{
    std::vector<int> changed;
    QObject::connect(&panel, &CLiveTrendPanel::eventPollsChanged, [&](int n) { changed.push_back(n); });
    panel.SetEventPolls(4); // the frame's own value: no change of the user's
    EXPECT_EQ(panel.EventPolls(), 4);
    panel.EventPollsBox()->setValue(5);
    EXPECT_EQ(changed, std::vector<int>{5});
    EXPECT_EQ(panel.EventPollsBox()->minimum(), 1);
    EXPECT_EQ(panel.EventPollsBox()->maximum(), 3600);
    panel.SetEventPollsEditable(false);
    EXPECT_FALSE(panel.EventPollsBox()->isEnabled());
}

} // namespace
