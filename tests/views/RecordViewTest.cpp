// The record view as a widget, with a fake host in place of the main frame.

#include "CLegendFrame.h"
#include "CMyListCtrl.h"
#include "CommandIds.h"
#include "TextExport.h"
#include "CSpinButton.h"
#include "CTrendWave.h"
#include "RecordListModel.h"
#include "RecordTrend.h"
#include "RecordViewFixture.h"

#include <cerrno>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RecordViewTest : public RecordViewFixture
{
protected:
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < view->RecordRows().columnCount(); ++c)
            cells << view->RecordRows().CellText(row, c);
        return cells;
    }
};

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
    for (int id : {IdcDays, IdcDaysSpin, IdcMonths, IdcMonthsSpin, IdcFromDate, IdcToDate, IdcXZoom, IdcYZoom,
                   IdcNodeTag, IdcBrowse})
        EXPECT_FALSE(view->Control(id)->isEnabled()) << id;
    EXPECT_EQ(Ctl<QLineEdit>(IdcDays)->text(), "1");
    EXPECT_EQ(Ctl<QDateEdit>(IdcToDate)->date(), QDate::currentDate());

    const auto *x = Ctl<QComboBox>(IdcXZoom);
    ASSERT_EQ(x->count(), 7);
    EXPECT_EQ(x->itemText(0), "Zoom Out 10X");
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

TEST_F(RecordViewTest, ASecondRecordViewIsRefused)
{
    auto second = std::make_unique<CDataView>(&host);
    EXPECT_FALSE(second->OnInitialUpdate());
    EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8("已有一个Record窗,不能再建!")});
    EXPECT_EQ(host.recordView, view.get());
}

TEST_F(RecordViewTest, LoadFillsListsChartSummaryAndControls)
{
    view->SetExportPath("/tmp/old.xls");
    Load(MakeRecordSet({52.4f, 65.3f, 60.0f}, kMarch1, 60, 600, 800));

    ASSERT_EQ(view->ShownCount(), 3);
    EXPECT_EQ(view->RecordCount(), 3);
    EXPECT_EQ(Row(0), QStringList({"1", "01/03/26 08:00:00", "52.4"}));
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
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].values[1], 65.3f);

    for (int id : {IdcXZoom, IdcYZoom, IdcNodeTag, IdcBrowse})
        EXPECT_TRUE(view->Control(id)->isEnabled()) << id;
    // The one channel box: shown, ticked and fixed.
    const auto *box = Ctl<QCheckBox>(IdcChannelFirst);
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(view->Control(IdcChannelFirst + 1)->isHidden());
}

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

    EXPECT_EQ(view->ShownCount(), 3);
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
    EXPECT_TRUE(view->Control(IdcBrowse)->isEnabled());
    EXPECT_EQ(view->Chart()->State().pointCount, 0);

    // All again after a new load: the date inputs are off.
    Load(MakeRecordSet(levels, kMarch1, 8 * 3600));
    EXPECT_TRUE(Ctl<QRadioButton>(IdcAll)->isChecked());
    EXPECT_FALSE(view->Control(IdcFromDate)->isEnabled());
    EXPECT_EQ(view->ShownCount(), 12);
}

TEST_F(RecordViewTest, BrowseForwardDaysAndItsNumberField)
{
    // Readings every 8 hours up to an hour ago: the last day holds three of them.
    const std::uint32_t lastCount = CountFromTime(std::int32_t(QDateTime::currentSecsSinceEpoch() - 3600));
    std::vector<float> levels(10, 61.0f);
    Load(MakeRecordSet(levels, lastCount - 9u * 8u * 3600u, 8 * 3600));
    Ctl<QRadioButton>(IdcForwardDays)->click();
    EXPECT_TRUE(view->Control(IdcDays)->isEnabled());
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
    EXPECT_EQ(view->ShownCount(), 10);
    prompts.Clear();
    Ctl<QLineEdit>(IdcDays)->setText("many");
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(prompts.Texts(), QStringList{"Please enter an integer."});
    EXPECT_TRUE(view->BrowseText().endsWith("forward 400 days"));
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
    months->setText("30");
    spin->UpButton()->click();
    EXPECT_EQ(months->text(), "30");
    months->setText("1");
    spin->DownButton()->click();
    EXPECT_EQ(months->text(), "1");
    auto *days = Ctl<QLineEdit>(IdcDays);
    days->setText("299");
    Ctl<CSpinButton>(IdcDaysSpin)->stepped(+1);
    Ctl<CSpinButton>(IdcDaysSpin)->stepped(+1);
    EXPECT_EQ(days->text(), "300");
}

TEST_F(RecordViewTest, ZoomListsResizeTheChartFromTheLoad)
{
    std::vector<float> levels(1000, 50.0f);
    levels[10] = 120.0f;
    Load(MakeRecordSet(levels, kMarch1, 1, 400, 1300));
    ASSERT_EQ(view->VisibleWidthBase(), 500);
    ASSERT_FLOAT_EQ(view->YMaximum(), 130.0f);
    ASSERT_FLOAT_EQ(view->YMinimum(), 40.0f);

    auto *x = Ctl<QComboBox>(IdcXZoom);
    x->setCurrentIndex(0);
    Q_EMIT x->activated(0);
    EXPECT_EQ(view->Chart()->State().visibleWidth, 5000);
    Q_EMIT x->activated(6);
    EXPECT_EQ(view->Chart()->State().visibleWidth, 50);
    EXPECT_FLOAT_EQ(view->Chart()->State().xTickStep, 8.0f);

    auto *y = Ctl<QComboBox>(IdcYZoom);
    Q_EMIT y->activated(3);
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yMin, 40.0f);
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yMax, 65.0f);
    EXPECT_FLOAT_EQ(view->Chart()->State().series[0].yTickStep, 2.5f);

    // A filter restores both lists.
    Ctl<QPushButton>(IdcBrowse)->click();
    EXPECT_EQ(x->currentIndex(), 3);
    EXPECT_EQ(y->currentIndex(), 0);
}

TEST_F(RecordViewTest, DoubleClicksSelectTheSameReadingBothWays)
{
    std::vector<float> levels(200, 50.0f);
    Load(MakeRecordSet(levels, kMarch1, 60));
    view->OnRecordListDoubleClick(150);
    EXPECT_EQ(view->Chart()->State().selected, 150);

    Q_EMIT view->Chart()->recordDoubleClicked(-1, 42);
    EXPECT_EQ(view->RecordList()->currentIndex().row(), 42);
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
    EXPECT_FALSE(view->Chart()->isHidden());

    Ctl<QCheckBox>(IdcShowList)->click(); // lists only
    EXPECT_TRUE(view->Chart()->isHidden());
    EXPECT_EQ(view->RecordList()->geometry().height(), view->height());

    Ctl<QRadioButton>(IdcVertical)->click();
    EXPECT_EQ(host.trendPos, 1);
}

TEST_F(RecordViewTest, YTicksFollowThePlotHeight)
{
    Load(MakeRecordSet({52.4f, 65.3f}, kMarch1, 60, 600, 800)); // Y 40..80
    view->show();
    // Lists beside the chart, the chart as high as the view: the plot's height decides.
    Ctl<QRadioButton>(IdcHorizontal)->click();
    const int margins = view->Chart()->height() - view->Chart()->GetPlotRect().Height();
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
    const int pitch = (third.top() - box.top()) / 2;
    const QRect frame = Ctl<CLegendFrame>(IdcLegendFrame)->FrameRect();
    EXPECT_EQ(frame.height(), 3 * pitch + 4);

    // Rows in alternating greys, the first beginning at the channel box, all three whole; the
    // frame's black line around them.
    view->show();
    const QImage image = view->grab().toImage();
    const int x = frame.right() - 3;
    EXPECT_EQ(image.pixelColor(x, box.top() + 1), QColor(220, 220, 220));
    EXPECT_EQ(image.pixelColor(x, box.top() + pitch + 1), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(x, box.top() + 3 * pitch - 1), QColor(220, 220, 220));
    EXPECT_EQ(image.pixelColor(frame.left(), frame.top() + 1), QColor(Qt::black));
}

} // namespace

namespace {

class RecordExportTest : public RecordViewTest
{
protected:
    // Three readings kept out of twelve (2 March), a comma in the test name's row.
    void LoadFiltered()
    {
        Load(MakeRecordSet(std::vector<float>(12, 55.0f), kMarch1, 8 * 3600));
        Ctl<QRadioButton>(IdcFrom)->click();
        Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 3, 2));
        Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 3, 2));
        Ctl<QPushButton>(IdcBrowse)->click();
        ASSERT_EQ(view->ShownCount(), 3);
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(RecordExportTest, TheDialogProposesAWorkbookNamedAfterTheRecordFile)
{
    host.recordFile = "/data/site.b.WRec";
    LoadFiltered();
    view->OnCommand(CmdExport); // cancelled
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    const FileDialogRequest request = prompts.FileRequests().front();
    EXPECT_EQ(request.proposedPath, "/rec/site.b.xls");
    EXPECT_EQ(request.defaultExtension, "xls");
    EXPECT_EQ(request.filter, "Excel File(*.xls);;Text File(*.txt)");
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_TRUE(view->ExportPath().isEmpty());

    // Once chosen, the path is proposed again; cancelling keeps it.
    const QString path = dir.filePath("kept.txt");
    prompts.QueueFile("  " + path + " ");
    view->OnCommand(CmdExport);
    EXPECT_EQ(view->ExportPath(), path);
    view->OnCommand(CmdExport);
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, path);
    EXPECT_EQ(view->ExportPath(), path);
}

TEST_F(RecordExportTest, TheShownRowsGoToTheFileTheNameAsksFor)
{
    LoadFiltered();
    const ExportTables tables = view->BuildExportTables();
    ASSERT_EQ(tables.records.rows.size(), 3u);
    EXPECT_EQ(tables.records.rows[0], QStringList({"1", "02/03/26 00:00:00", "55.0"}));
    EXPECT_EQ(tables.records.rows[2].at(0), "3");
    ASSERT_EQ(tables.parameters.rows.size(), 13u);
    EXPECT_EQ(tables.parameters.rows[2], QStringList({"Test Name", "Site A"}));

    struct Case { const char *name; const char *start; };
    const Case cases[] = {
        {"a.txt", "\xFF\xFE"}, {"a.csv", "\xFF\xFE"}, {"a.XLS", "\xD0\xCF\x11\xE0"}, {"b.xls", "\xD0\xCF\x11\xE0"},
        {"c.xlsx", "PK"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        prompts.Clear();
        prompts.QueueFile(path);
        view->OnCommand(CmdExport);
        EXPECT_EQ(prompts.Texts(), QStringList{"File:" + path + "\nSuccessfully Exported."}) << c.name;
        EXPECT_TRUE(Bytes(path).startsWith(QByteArray(c.start))) << c.name;
    }
    EXPECT_EQ(Bytes(dir.filePath("a.txt")), BuildTextExport(tables));
}

TEST_F(RecordExportTest, NamesWithoutAnExtensionAndFailuresAreHandled)
{
    LoadFiltered();
    const QString bare = dir.filePath("noextension");
    prompts.QueueFile(bare);
    view->OnCommand(CmdExport);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bare));

    const QString nowhere = dir.filePath("missing/folder/a.txt");
    prompts.QueueFile(nowhere);
    view->OnCommand(CmdExport);
    // The system's reason first, then the export's own message.
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(prompts.Messages()[1].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(prompts.Texts(), (QStringList{qt_error_string(ENOENT), "File:" + nowhere + "\nExport Failed!"}));

    // The record file on show is the export's input: exporting over it is refused, whatever
    // the form its name asks for.
    host.recordFile = dir.filePath("site.WRec");
    {
        QFile record(host.recordFile);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("the recording");
    }
    prompts.Clear();
    prompts.QueueFile(host.recordFile);
    view->OnCommand(CmdExport);
    EXPECT_EQ(prompts.Texts(),
              (QStringList{"It is the file the data come from", "File:" + host.recordFile + "\nExport Failed!"}));
    EXPECT_EQ(Bytes(host.recordFile), "the recording");

    // A new load forgets the path.
    Load(MakeRecordSet({50.0f}, kMarch1, 60));
    EXPECT_TRUE(view->ExportPath().isEmpty());
}

TEST_F(RecordExportTest, NothingIsExportedBeforeRecordsAreLoaded)
{
    view->OnCommand(CmdExport);
    EXPECT_TRUE(prompts.FileRequests().empty());
}

TEST_F(RecordExportTest, TheTrendGoesToTheClipboardAsAPicture)
{
    LoadFiltered();
    view->show();
    QGuiApplication::clipboard()->clear();
    view->OnCommand(CmdCopyTrend);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), view->Chart()->size() * view->Chart()->devicePixelRatioF());
    // The plot's black background, as the chart draws it.
    const TrendRect plot = view->Chart()->GetPlotRect();
    EXPECT_EQ(image.pixelColor(plot.left + 5, plot.top + 5), QColor(Qt::black));
}

} // namespace
