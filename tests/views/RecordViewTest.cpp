// The record view as a widget, with a fake host in place of the main frame.

#include "CLegendFrame.h"
#include "CMyListCtrl.h"
#include "CommandIds.h"
#include "CSpinButton.h"
#include "CTrendWave.h"
#include "RecordListModel.h"
#include "RecordTrend.h"
#include "RecordViewFixture.h"
#include "TrendTicks.h"

#include <cstdlib>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

// Adds a way to read a list row as the user sees it. The fixture has already built the view and
// run OnInitialUpdate, so a test body begins with a prepared view that has no records.
class RecordViewTest : public RecordViewFixture
{
protected:
    // Rows count from 0, while the first column's text counts from 1. Going up to columnCount
    // means that comparing a whole row also fails when a column is added or dropped.
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < view->RecordRows().columnCount(); ++c)
            cells << view->RecordRows().CellText(row, c);
        return cells;
    }
};

// Nothing is called here: the checks look at what the fixture's SetUp left behind, before a load.
TEST_F(RecordViewTest, InitialUpdatePreparesAnEmptyView)
{
    EXPECT_EQ(host.recordView, view.get());
    EXPECT_EQ(view->windowTitle(), "Record");
    EXPECT_EQ(view->RecordRows().ColumnTitles(), QStringList({"Record", "Time", "Noise(dB)"}));
    const QHeaderView *header = view->RecordList()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), 50);
    EXPECT_EQ(header->sectionSize(1), 145);
    EXPECT_EQ(header->sectionSize(2), 75);
    EXPECT_EQ(view->ParamList()->horizontalHeaderItem(0)->text(), "Record Parameters");
    EXPECT_EQ(view->ParamList()->columnWidth(1), 150);

    EXPECT_TRUE(Ctl<QRadioButton>(IdcAll)->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(IdcVertical)->isChecked()); // TrendPos 1
    // These inputs wait either for records or for their radio button, and All is the one chosen.
    // The streamed id tells which control failed.
    for (int id : {IdcDays, IdcDaysSpin, IdcMonths, IdcMonthsSpin, IdcFromDate, IdcToDate, IdcXZoom, IdcYZoom,
                   IdcNodeTag, IdcBrowse})
        EXPECT_FALSE(view->Control(id)->isEnabled()) << id;
    EXPECT_EQ(Ctl<QLineEdit>(IdcDays)->text(), "1");
    EXPECT_EQ(Ctl<QDateEdit>(IdcToDate)->date(), QDate::currentDate());

    const auto *x = Ctl<QComboBox>(IdcXZoom);
    ASSERT_EQ(x->count(), 7);
    EXPECT_EQ(x->itemText(0), "Zoom Out 10X");
    // Entry 3, the middle of seven, is the unscaled width: entries before it widen the visible
    // span, those after it narrow it. The Y list has its unscaled entry first, hence index 0
    // there.
    EXPECT_EQ(x->currentIndex(), 3);
    const auto *y = Ctl<QComboBox>(IdcYZoom);
    ASSERT_EQ(y->count(), 7);
    EXPECT_EQ(y->itemText(6), "Zoom In 16X");
    EXPECT_EQ(y->currentIndex(), 0);

    // No channel before a load; the chart is set up and empty.
    for (int id = IdcChannelFirst; id < IdcChannelFirst + 8; ++id)
        EXPECT_TRUE(view->Control(id)->isHidden()) << id;
    EXPECT_EQ(view->Chart()->State().pointCount, 0);
    EXPECT_EQ(view->Chart()->State().timeFormat, "%d/%m/%y %H:%M:%S");
}

// The fixture's own view already holds the host's one place. The second must return false, prompt
// once and leave the host pointing at the first.
TEST_F(RecordViewTest, ASecondRecordViewIsRefused)
{
    auto second = std::make_unique<CDataView>(&host);
    EXPECT_FALSE(second->OnInitialUpdate());
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8("已有一个Record窗,不能再建!")});
    EXPECT_EQ(host.recordView, view.get());
}

TEST_F(RecordViewTest, LoadFillsListsChartSummaryAndControls)
{
    // A path left from an earlier export is planted here, so that the empty path checked after the
    // load proves the load cleared it.
    view->SetExportPath("/tmp/old.xls");
    Load(MakeRecordSet({52.4f, 65.3f, 60.0f}, kMarch1, 60, 600, 800));

    ASSERT_EQ(view->ShownCount(), 3);
    EXPECT_EQ(view->RecordCount(), 3);
    EXPECT_EQ(Row(0), QStringList({"1", "01/03/26 08:00:00", "52.4"}));
    // The third reading is two intervals of 60 s after 08:00:00, thus 08:02:00. A level is shown
    // with one decimal even when that is zero.
    EXPECT_EQ(Row(2), QStringList({"3", "01/03/26 08:02:00", "60.0"}));
    EXPECT_EQ(view->ParamList()->rowCount(), 13);
    EXPECT_EQ(view->ParamList()->item(1, 1)->text(), "SN0042");

    EXPECT_EQ(view->SummaryText(), "SN:SN0042 Test Name:Site A  Total Records:3 Browse:All Records:3");
    EXPECT_GE(host.titleUpdates, 1);
    EXPECT_TRUE(view->ExportPath().isEmpty());

    // Y range 40..80 (70 raised to the upper limit), visible width 10 over X 0..6.
    EXPECT_FLOAT_EQ(view->YMinimum(), 40.0f);
    EXPECT_FLOAT_EQ(view->YMaximum(), 80.0f);
    EXPECT_EQ(view->VisibleWidthBase(), 10);
    const TrendState &chart = view->Chart()->State();
    EXPECT_EQ(chart.pointCount, 3);
    // The chart reads the record set's readings, keeping no copy of them.
    EXPECT_TRUE(chart.series[0].values.empty());
    EXPECT_TRUE(chart.stamps.empty());
    // Point 1 of series 0 is the second level. It is answered although the series' own values are
    // empty, so the record set handed to LoadRecords must stay alive and unchanged while the chart
    // shows it.
    EXPECT_FLOAT_EQ(chart.ValueAt(0, 1), 65.3f);

    for (int id : {IdcXZoom, IdcYZoom, IdcNodeTag, IdcBrowse})
        EXPECT_TRUE(view->Control(id)->isEnabled()) << id;
    // The one channel box: shown, ticked and fixed.
    const auto *box = Ctl<QCheckBox>(IdcChannelFirst);
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(view->Control(IdcChannelFirst + 1)->isHidden());
}

// The host's loaded flag is set here as for any load, so the controls must go by the number of
// records. Browse is off too, unlike after a filter that finds nothing in a set with records.
TEST_F(RecordViewTest, NoRecordsLeaveEverythingOff)
{
    Load(MakeRecordSet({}, kMarch1, 60));
    EXPECT_EQ(view->ShownCount(), 0);
    EXPECT_EQ(view->RecordRows().rowCount(), 0);
    for (int id : {IdcXZoom, IdcYZoom, IdcNodeTag, IdcBrowse})
        EXPECT_FALSE(view->Control(id)->isEnabled()) << id;
}

TEST_F(RecordViewTest, BrowseFromToKeepsWholeDays)
{
    // Readings every 8 hours from 1 March 08:00: 08:00, 16:00 and 00:00 of each day.
    std::vector<float> levels(12, 55.0f);
    Load(MakeRecordSet(levels, kMarch1, 8 * 3600));
    Ctl<QRadioButton>(IdcFrom)->click();
    EXPECT_TRUE(view->Control(IdcFromDate)->isEnabled());
    EXPECT_FALSE(view->Control(IdcDays)->isEnabled());
    Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 3, 2));
    Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 3, 2));
    Ctl<QPushButton>(IdcBrowse)->click();

    // Counting from 0, reading 2 falls on 2 March 00:00, 3 on 08:00, 4 on 16:00 and 5 on 3 March
    // 00:00. The range takes in its first midnight and leaves out the one after its last day.
    EXPECT_EQ(view->ShownCount(), 3);
    // Numbers start again at 1 among the shown records; the place in the loaded set, here the
    // third, is not shown.
    EXPECT_EQ(Row(0), QStringList({"1", "02/03/26 00:00:00", "55.0"}));
    EXPECT_EQ(Row(2), QStringList({"3", "02/03/26 16:00:00", "55.0"}));
    EXPECT_EQ(view->BrowseText(), "Date from[02/03/2026] to [02/03/2026]");
    EXPECT_TRUE(view->SummaryText().endsWith("Browse:Date from[02/03/2026] to [02/03/2026] Records:3"));
    EXPECT_EQ(view->Chart()->State().pointCount, 3);

    // A day without readings: nothing shown, zoom off, Browse still on.
    Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 4, 1));
    Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 4, 1));
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(view->ShownCount(), 0);
    EXPECT_FALSE(view->Control(IdcXZoom)->isEnabled());
    // Browse has to stay on, or an empty result could not be left by choosing other dates.
    EXPECT_TRUE(view->Control(IdcBrowse)->isEnabled());
    EXPECT_EQ(view->Chart()->State().pointCount, 0);

    // All again after a new load: the date inputs are off.
    Load(MakeRecordSet(levels, kMarch1, 8 * 3600));
    // A load goes back to All by itself. Were the From choice kept, the April dates still in the
    // boxes would hide the twelve new readings.
    EXPECT_TRUE(Ctl<QRadioButton>(IdcAll)->isChecked());
    EXPECT_FALSE(view->Control(IdcFromDate)->isEnabled());
    EXPECT_EQ(view->ShownCount(), 12);
}

TEST_F(RecordViewTest, BrowseForwardPutsItsRangeIntoTheDateBoxes)
{
    // Days and months alike: From becomes the range's first day, To today. A month back runs on
    // past the end of a shorter month, as the calendar does.
    const QDate today = QDate::currentDate();
    // Goes back from the first of the month and then adds the days, because addMonths on the date
    // itself would stop at the end of a short month. From 31 March 2026, one month back is 1
    // February plus 30 days, which is 3 March and not 28 February.
    const auto monthsBack = [today](int months) {
        return QDate(today.year(), today.month(), 1).addMonths(-months).addDays(today.day() - 1);
    };
    struct Case { int radio; int field; const char *typed; QDate from; const char *text; };
    // The numbers are the lowest and highest allowed for days and for months, so the cases also
    // show that both ends are accepted without a prompt.
    const Case cases[] = {
        {IdcForwardDays, IdcDays, "1", today.addDays(-1), "forward 1 days"},
        {IdcForwardDays, IdcDays, "300", today.addDays(-300), "forward 300 days"},
        {IdcForwardMonths, IdcMonths, "1", monthsBack(1), "forward 1 months"},
        {IdcForwardMonths, IdcMonths, "30", monthsBack(30), "forward 30 months"},
    };
    // One reading is enough, since the cases check the range's text and dates and not which
    // records it keeps.
    Load(MakeRecordSet({50.0f}, kMarch1, 60));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Dates far from any expected result are put in before each case. Otherwise today's date
        // left in the To box by the case before would pass without Browse writing it.
        Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2020, 1, 1));
        Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2020, 1, 2));
        Ctl<QRadioButton>(c.radio)->click();
        Ctl<QLineEdit>(c.field)->setText(QString::fromLatin1(c.typed));
        Ctl<QPushButton>(IdcBrowse)->click();
        EXPECT_TRUE(view->BrowseText().endsWith(QString::fromLatin1(c.text))) << view->BrowseText().toStdString();
        EXPECT_EQ(Ctl<QDateEdit>(IdcFromDate)->date(), c.from);
        EXPECT_EQ(Ctl<QDateEdit>(IdcToDate)->date(), today);
    }
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // A months number far outside any range is told, then used as typed, up to what an int
    // holds: it reaches millions of years ahead and keeps nothing.
    Ctl<QLineEdit>(IdcMonths)->setText("-9999999999");
    // The last case left the months button chosen, so this click reads the months field.
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(prompts.Texts(), QStringList{"Please enter an integer between 1 and 30."});
    // The typed number is held at the lowest int. Cut down to 32 bits it would have wrapped to
    // -1410065407 instead.
    EXPECT_TRUE(view->BrowseText().endsWith("forward -2147483648 months"));
    EXPECT_EQ(view->ShownCount(), 0);
}

TEST_F(RecordViewTest, BrowseForwardDaysAndItsNumberField)
{
    // Readings every 8 hours up to an hour ago: the last day holds three of them.
    const std::uint32_t lastCount = *CountFromTime(QDateTime::currentSecsSinceEpoch() - 3600);
    std::vector<float> levels(10, 61.0f);
    // Nine steps of 8 hours before the last reading, so that the tenth falls exactly on it. The
    // readings then lie 1, 9, 17, 25 and so on up to 73 hours back, and one day reaches the first
    // three.
    Load(MakeRecordSet(levels, lastCount - 9u * 8u * 3600u, 8 * 3600));
    Ctl<QRadioButton>(IdcForwardDays)->click();
    EXPECT_TRUE(view->Control(IdcDays)->isEnabled());
    // The field still holds the 1 it was given at the start.
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(view->ShownCount(), 3);
    EXPECT_EQ(Row(0).at(0), "1");
    EXPECT_TRUE(view->BrowseText().startsWith("Current date["));
    EXPECT_TRUE(view->BrowseText().endsWith("],forward 1 days"));
    EXPECT_EQ(Ctl<QDateEdit>(IdcToDate)->date(), QDate::currentDate());
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // Out of range: told, then used as typed. Not a number: told, the value before is kept.
    Ctl<QLineEdit>(IdcDays)->setText("400");
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(prompts.Texts(), QStringList{"Please enter an integer between 1 and 300."});
    EXPECT_TRUE(view->BrowseText().endsWith("forward 400 days"));
    // All ten readings lie within 73 hours, so 400 days keeps them: the number was used despite
    // the prompt.
    EXPECT_EQ(view->ShownCount(), 10);
    // Emptied so that the next comparison sees the new prompt alone.
    prompts.Clear();
    Ctl<QLineEdit>(IdcDays)->setText("many");
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(prompts.Texts(), QStringList{"Please enter an integer."});
    EXPECT_TRUE(view->BrowseText().endsWith("forward 400 days"));
    // The field gets back the last number that could be read, even though that one was out of
    // range.
    EXPECT_EQ(Ctl<QLineEdit>(IdcDays)->text(), "400");
}

TEST_F(RecordViewTest, SpinArrowsStepWithinTheirLimits)
{
    Load(MakeRecordSet({50.0f}, kMarch1, 60));
    Ctl<QRadioButton>(IdcForwardMonths)->click();
    auto *spin = Ctl<CSpinButton>(IdcMonthsSpin);
    auto *months = Ctl<QLineEdit>(IdcMonths);
    spin->UpButton()->click();
    EXPECT_EQ(months->text(), "2");
    // Typing between clicks shows that a step starts from the text in the field, not from a count
    // kept by the arrows. At 30 a step up changes nothing, as at 1 a step down.
    months->setText("30");
    spin->UpButton()->click();
    EXPECT_EQ(months->text(), "30");
    months->setText("1");
    spin->DownButton()->click();
    EXPECT_EQ(months->text(), "1");
    auto *days = Ctl<QLineEdit>(IdcDays);
    days->setText("299");
    // The signal is sent directly because a click on a disabled button does nothing, and the
    // months choice is the active one. The first step goes from 299 to 300, the second is held
    // there.
    Ctl<CSpinButton>(IdcDaysSpin)->stepped(+1);
    Ctl<CSpinButton>(IdcDaysSpin)->stepped(+1);
    EXPECT_EQ(days->text(), "300");
}

TEST_F(RecordViewTest, ZoomListsResizeTheChartFromTheLoad)
{
    std::vector<float> levels(1000, 50.0f);
    // One peak of 120 dB among levels of 50 gives the chart a wide range, 40 to 130, whose parts
    // are easy to tell apart after a zoom.
    levels[10] = 120.0f;
    Load(MakeRecordSet(levels, kMarch1, 1, 400, 1300));
    ASSERT_EQ(view->VisibleWidthBase(), 500);
    ASSERT_FLOAT_EQ(view->YMaximum(), 130.0f);
    ASSERT_FLOAT_EQ(view->YMinimum(), 40.0f);

    auto *x = Ctl<QComboBox>(IdcXZoom);
    x->setCurrentIndex(0);
    // Setting the index from code does not send activated, which Qt keeps for the user's choice,
    // so the test sends it.
    Q_EMIT x->activated(0);
    EXPECT_EQ(view->Chart()->State().visibleWidth, 5000);
    Q_EMIT x->activated(6);
    // A tenth of the loaded 500. Worked out from the 5000 just set it would be 500, so successive
    // zooms do not build on one another.
    EXPECT_EQ(view->Chart()->State().visibleWidth, 50);
    EXPECT_FLOAT_EQ(view->Chart()->State().xTickStep, 8.0f);

    // 2X halves the span above the bottom: 40..85.
    auto *y = Ctl<QComboBox>(IdcYZoom);
    Q_EMIT y->activated(3);
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yMin, 40.0f);
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yMax, 85.0f);
    // The remaining 45 dB in ten divisions.
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yTickStep, 4.5f);

    // A filter restores both lists.
    Ctl<QPushButton>(IdcBrowse)->click();
    // The X list was left on entry 0 above. All is still chosen, so even a Browse that filters
    // nothing out puts it back.
    EXPECT_EQ(x->currentIndex(), 3);
    EXPECT_EQ(y->currentIndex(), 0);
}

// Runs the six changes with three zooms each. A change that works out the Y axis anew from the
// loaded range would lose the zoom and fail here.
TEST_F(RecordViewTest, AYZoomOutlivesResizesAndArrangementChanges)
{
    // Y 40..80 (levels 52.4 and 65.3, limits 60 and 80 dB).
    struct Action {
        const char *name;
        std::function<void()> apply;
    };
    const Action actions[] = {
        {"wider", [this] { view->resize(1500, 800); }},
        {"narrower and lower", [this] { view->resize(900, 500); }},
        {"Horizontal", [this] { Ctl<QRadioButton>(IdcHorizontal)->click(); }},
        {"Vertical", [this] {
             // The run starts in Vertical, so it goes through Horizontal first to make the return
             // a real change.
             Ctl<QRadioButton>(IdcHorizontal)->click();
             Ctl<QRadioButton>(IdcVertical)->click();
         }},
        {"List off", [this] { Ctl<QCheckBox>(IdcShowList)->click(); }},
        {"Trend off and on", [this] {
             Ctl<QCheckBox>(IdcShowTrend)->click();
             Ctl<QCheckBox>(IdcShowTrend)->click();
         }},
    };
    // Over the loaded span of 40 dB, entry 3 leaves 40/2 = 20 dB and a step of 2, entry 6 leaves
    // 40/16 = 2.5 dB and a step of 0.25. A step of 0 marks the case where it depends on the plot's
    // height.
    struct Zoom { int entry; float top; float step; };
    // Restore is the loaded range in the plot's 5 or 10 divisions, as before the change.
    const Zoom zooms[] = {{3, 60.0f, 2.0f}, {6, 42.5f, 0.25f}, {0, 80.0f, 0.0f}};
    for (const Action &action : actions) {
        for (const Zoom &zoom : zooms) {
            SCOPED_TRACE(std::string(action.name) + ", entry " + std::to_string(zoom.entry));
            // The runs share one view, so the size, arrangement and list box changed by the run
            // before are put back first. The load then resets the zoom.
            view->resize(1200, 800);
            Ctl<QRadioButton>(IdcVertical)->click();
            // A click toggles the box, so it is sent just when the list was left off.
            if (!Ctl<QCheckBox>(IdcShowList)->isChecked())
                Ctl<QCheckBox>(IdcShowList)->click();
            Load(MakeRecordSet({52.4f, 65.3f}, kMarch1, 60, 600, 800));
            // Qt holds back resize events of a hidden widget until it is shown, so the view must
            // be visible for the changes to lay out the chart.
            view->show();
            auto *y = Ctl<QComboBox>(IdcYZoom);
            y->setCurrentIndex(zoom.entry); // as a click in the list does
            Q_EMIT y->activated(zoom.entry);

            action.apply();

            const TrendState &chart = view->Chart()->State();
            EXPECT_EQ(y->currentIndex(), zoom.entry);
            EXPECT_FLOAT_EQ(chart.series[0].yMin, 40.0f);
            EXPECT_FLOAT_EQ(chart.series[0].yMax, zoom.top);
            // The changes leave plots of different heights, so the expected step is taken from the
            // present one: 40 dB in 5 divisions is 8 up to 300 pixels, in 10 divisions 4 above
            // that.
            const float step = zoom.step != 0.0f ? zoom.step
                                                 : (view->Chart()->GetPlotRect().Height() <= 300 ? 8.0f : 4.0f);
            EXPECT_FLOAT_EQ(chart.series[0].yTickStep, step);
        }
    }
}

TEST_F(RecordViewTest, TimeLabelsStayApartAndOnTheChartAtAnyWidth)
{
    // The chart from 200 to 1900 pixels wide, the trend alone (beside the lists it keeps a
    // wider plot): as loaded and at each end of the X zoom list, with 3, 20 and 720 readings.
    view->show();
    for (const int count : {3, 20, 720}) {
        Load(MakeRecordSet(std::vector<float>(std::size_t(count), 55.0f), kMarch1, 60));
        Ctl<QRadioButton>(IdcHorizontal)->click();
        // After the first count the list is already off, and another click would bring it back.
        if (Ctl<QCheckBox>(IdcShowList)->isChecked())
            Ctl<QCheckBox>(IdcShowList)->click();
        // What the view needs next to the chart stays the same at any width, so adding it to the
        // wanted chart width gives the view's width. The assertion after the resize confirms this.
        const int besideChart = view->width() - view->Chart()->width();
        for (const int entry : {3, 0, 6}) {
            auto *x = Ctl<QComboBox>(IdcXZoom);
            x->setCurrentIndex(entry);
            Q_EMIT x->activated(entry);
            for (int width = 200; width <= 1900; width += 25) {
                view->resize(besideChart + width, 700);
                ASSERT_EQ(view->Chart()->width(), width);
                const TrendXAxis axis = ComputeXAxis(view->Chart()->State(), view->Chart()->Geometry());
                // Empty again for each width, as the first drawn label has no neighbour to its
                // left. Labels that are skipped do not change it.
                std::optional<int> previousRight;
                for (const TrendXLabel &label : axis.labels) {
                    if (!label.drawn || label.text.isEmpty())
                        continue;
                    EXPECT_GE(label.box.left, 0) << count << " readings, zoom " << entry << " at " << width;
                    EXPECT_LE(label.box.right, width) << count << " readings, zoom " << entry << " at " << width;
                    if (previousRight) {
                        // Strictly greater, so labels that merely touch fail as well.
                        EXPECT_GT(label.box.left, *previousRight)
                            << count << " readings, zoom " << entry << " at " << width;
                    }
                    previousRight = label.box.right;
                }
            }
        }
    }
}

TEST_F(RecordViewTest, DoubleClicksSelectTheSameReadingBothWays)
{
    std::vector<float> levels(200, 50.0f);
    Load(MakeRecordSet(levels, kMarch1, 60));
    view->OnRecordListDoubleClick(150);
    EXPECT_EQ(view->Chart()->State().selected, 150);

    Q_EMIT view->Chart()->recordDoubleClicked(-1, 42);
    EXPECT_EQ(view->RecordList()->currentIndex().row(), 42);
    // The row must be selected as a whole; a current cell alone would not show the user which
    // record was meant.
    EXPECT_TRUE(view->RecordList()->selectionModel()->isRowSelected(42, QModelIndex()));
    // No record under the pointer: the list stays.
    Q_EMIT view->Chart()->recordDoubleClicked(-1, -1);
    EXPECT_EQ(view->RecordList()->currentIndex().row(), 42);
}

TEST_F(RecordViewTest, ArrangementMovesThePanesAndIsRemembered)
{
    Load(MakeRecordSet({50.0f, 51.0f}, kMarch1, 60));
    view->show();
    const QRect frame = view->findChild<QTableView *>()->geometry();
    Q_UNUSED(frame);

    Ctl<QRadioButton>(IdcHorizontal)->click();
    // The host keeps the arrangement, 0 for Horizontal and 1 for Vertical, so it can outlive this
    // view.
    EXPECT_EQ(host.trendPos, 0);
    const QRect list = view->RecordList()->geometry();
    const QRect chart = view->Chart()->geometry();
    EXPECT_EQ(list.top(), 0);
    EXPECT_EQ(chart.left(), list.left() + list.width()); // the chart beside the lists
    EXPECT_EQ(chart.height(), view->height());

    Ctl<QCheckBox>(IdcShowList)->click(); // trend only: the chart takes the lists' place
    EXPECT_TRUE(view->RecordList()->isHidden());
    EXPECT_TRUE(view->ParamList()->isHidden());
    EXPECT_EQ(view->Chart()->geometry().left(), list.left());
    const QRect trendOnly = view->Chart()->geometry();

    Ctl<QCheckBox>(IdcShowTrend)->click(); // both off: nothing moves
    EXPECT_EQ(view->Chart()->geometry(), trendOnly);
    // The trend stays visible although its box is now off, so the view is not left blank. It goes
    // once the list box is ticked again.
    EXPECT_FALSE(view->Chart()->isHidden());

    Ctl<QCheckBox>(IdcShowList)->click(); // lists only
    EXPECT_TRUE(view->Chart()->isHidden());
    EXPECT_EQ(view->RecordList()->geometry().height(), view->height());

    Ctl<QRadioButton>(IdcVertical)->click();
    // The trend is still off here; the arrangement is recorded even when just the lists are shown.
    EXPECT_EQ(host.trendPos, 1);
}

TEST_F(RecordViewTest, YTicksFollowThePlotHeight)
{
    Load(MakeRecordSet({52.4f, 65.3f}, kMarch1, 60, 600, 800)); // Y 40..80
    view->show();
    // Lists beside the chart, the chart as high as the view: the plot's height decides.
    Ctl<QRadioButton>(IdcHorizontal)->click();
    // Axis texts and borders take a fixed height around the plot. Adding it to a wanted plot
    // height gives the view's height, since the chart is as high as the view in this arrangement.
    const int margins = view->Chart()->height() - view->Chart()->GetPlotRect().Height();
    // The two sides of the limit: at 300 pixels the 40 dB are split in 5, one pixel more splits
    // them in 10.
    for (const auto &[plotHeight, step] : {std::pair{300, 8.0f}, std::pair{301, 4.0f}}) {
        view->resize(view->width(), plotHeight + margins);
        ASSERT_EQ(view->Chart()->GetPlotRect().Height(), plotHeight);
        EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yTickStep, step) << plotHeight;
    }
}

TEST_F(RecordViewTest, LegendFrameHoldsThreeRows)
{
    const QRect box = view->Control(IdcChannelFirst)->geometry();
    const QRect third = view->Control(IdcChannelFirst + 2)->geometry();
    // Two rows lie between the first and the third box. No load is needed, because the boxes have
    // their places while still hidden.
    const int pitch = (third.top() - box.top()) / 2;
    const QRect frame = Ctl<CLegendFrame>(IdcLegendFrame)->FrameRect();
    EXPECT_EQ(frame.height(), 3 * pitch + 4);

    // Rows in alternating greys, the first beginning at the channel box, all three whole; the
    // frame's black line around them.
    view->show();
    const QImage image = view->grab().toImage();
    // Inside the frame but to the right of the samples, which end 6 pixels before its edge, so
    // these pixels show the row's background alone.
    const int x = frame.right() - 3;
    EXPECT_EQ(image.pixelColor(x, box.top() + 1), QColor(220, 220, 220));
    EXPECT_EQ(image.pixelColor(x, box.top() + pitch + 1), QColor(200, 200, 200));
    // The last pixel line of the third row; a row cut off at the bottom would show another colour
    // here.
    EXPECT_EQ(image.pixelColor(x, box.top() + 3 * pitch - 1), QColor(220, 220, 220));
    EXPECT_EQ(image.pixelColor(frame.left(), frame.top() + 1), QColor(Qt::black));
}

TEST_F(RecordViewTest, LegendSamplesHaveTheColoursOfTheChartsLines)
{
    // Each row's sample runs along its middle to 6 pixels short of the frame's right edge: the
    // channel's in the curve's olive (its text stays maroon), the alarms' in their own colours.
    struct Row { int row; QColor line; QColor notOnLine; };
    // The second colour is the likely mix-up: the text's maroon for the channel, the curve's olive
    // for the alarms.
    const Row rows[] = {
        {0, QColor(128, 128, 0), QColor(128, 0, 0)},
        {1, QColor(110, 20, 100), QColor(128, 128, 0)},
        {2, QColor(220, 20, 100), QColor(128, 128, 0)},
    };
    view->show();
    const QImage image = view->grab().toImage();
    const QRect box = view->Control(IdcChannelFirst)->geometry();
    const int pitch = (view->Control(IdcChannelFirst + 2)->geometry().top() - box.top()) / 2;
    const QRect frame = Ctl<CLegendFrame>(IdcLegendFrame)->FrameRect();
    for (const Row &r : rows) {
        const int y = box.top() + r.row * pitch + pitch / 2;
        int line = 0, other = 0;
        // These are 25 pixels near the sample's right end, clear of the text, which is why 12
        // matches stand for half.
        for (int x = frame.right() - 30; x <= frame.right() - 6; ++x) {
            line += image.pixelColor(x, y) == r.line;
            other += image.pixelColor(x, y) == r.notOnLine;
        }
        EXPECT_GE(line, 12) << "row " << r.row; // dashes cover at least half of it
        EXPECT_EQ(other, 0) << "row " << r.row;
    }
    // The channel's text keeps the legend's maroon: off the sample's row, its smoothed pixels
    // are red over the grey, none olive.
    int maroon = 0, olive = 0;
    for (int y = box.top(); y < box.top() + pitch; ++y)
        for (int x = box.right(); x < frame.right() - 30 && y != box.top() + pitch / 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothing blends the text with the grey, so hues are compared rather than exact
            // colours. Maroon half mixed with 220 grey is about (174, 110, 110): red stands 64
            // above green, and green equals blue. Olive has red and green alike and blue well
            // below; plain grey counts as neither.
            maroon += c.red() - c.green() > 30 && std::abs(c.green() - c.blue()) <= 10;
            olive += c.red() - c.blue() > 30 && std::abs(c.red() - c.green()) <= 10;
        }
    // Without this the check for no olive would also pass on a legend with no text at all.
    EXPECT_GT(maroon, 10);
    EXPECT_EQ(olive, 0);
}

} // namespace
