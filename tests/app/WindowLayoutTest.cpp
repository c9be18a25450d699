// The main window's layout at the sizes users run it at: the meter view's buttons with docks
// beside it, the tabs when one is closed or a frame minimised. The same tests run at interface
// scale 1 and 2 (two programs, see CMakeLists.txt).

#include "AppFixture.h"
#include "CDataView.h"
#include "CLumoView.h"
#include "CTrendWave.h"
#include "RecordPanes.h"
#include "CMyListCtrl.h"
#include "CommandRules.h"
#include "MeterForm.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QTabBar>
#include <QTest>

namespace {

std::string Text(const QRect &r)
{
    return QString::asprintf("(%d,%d %dx%d)", r.x(), r.y(), r.width(), r.height()).toStdString();
}

class WindowLayoutTest : public AppFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    // Lets the window settle after a resize or a dock change.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QMdiSubWindow *MeterFrame() const { return qobject_cast<QMdiSubWindow *>(m_frame->m_pMeterView->parentWidget()); }

    // The part of the tab area's viewport the user sees.
    QRect Workspace() const { return m_frame->MdiArea()->viewport()->rect(); }

    // Where a control of the meter view is, in the viewport's coordinates.
    QRect InWorkspace(const QWidget *w) const
    {
        return QRect(w->mapTo(m_frame->MdiArea()->viewport(), QPoint(0, 0)), w->size());
    }
};

const int kMeterButtons[] = {IdcRefresh, IdcSetTime, IdcReadParam, IdcSetParam, IdcDataDownload, IdcStopRecording};

struct DockCase {
    const char *name;
    QSize frame;
    bool statistics, liveTrend;
};

TEST_F(WindowLayoutTest, EveryMeterButtonStaysInTheWorkspaceWithDocksOpen)
{
    const DockCase cases[] = {
        {"none at 1000 x 700", {1000, 700}, false, false},   {"statistics at 1000 x 700", {1000, 700}, true, false},
        {"live trend at 1000 x 700", {1000, 700}, false, true}, {"both at 1000 x 700", {1000, 700}, true, true},
        {"statistics at 1024 x 768", {1024, 768}, true, false}, {"live trend at 1024 x 768", {1024, 768}, false, true},
        {"statistics at 640 x 480", {640, 480}, true, false},
    };
    for (const DockCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->resize(c.frame);
        m_frame->StatsDock()->setVisible(c.statistics);
        m_frame->LiveTrendDock()->setVisible(c.liveTrend);
        Settle();
        const QRect workspace = Workspace();
        ASSERT_GT(workspace.width(), 0);
        CLumoView *view = m_frame->m_pMeterView;
        QRect lowest;
        for (int id : kMeterButtons) {
            const QWidget *button = view->Control(id);
            const QRect at = InWorkspace(button);
            EXPECT_TRUE(workspace.contains(at)) << id << " at " << Text(at) << " in " << Text(workspace);
            lowest = lowest.united(at);
        }
        // Below the buttons the meter area and the lists begin; none of them covers a button.
        const QRect meterArea = view->MeterArea();
        EXPECT_GE(meterArea.top(), lowest.bottom() - InWorkspace(view).top()) << Text(meterArea);
        EXPECT_GE(view->ParamList(IdcSettingList)->geometry().top(), meterArea.top());
    }
}

TEST_F(WindowLayoutTest, TheButtonsKeepTheirTemplatePlacesWhenTheRowFits)
{
    m_frame->resize(1400, 800);
    Settle();
    CLumoView *view = m_frame->m_pMeterView;
    ASSERT_GT(view->width(), view->Control(IdcStopRecording)->geometry().right());
    const QRect refresh = view->Control(IdcRefresh)->geometry(), stop = view->Control(IdcStopRecording)->geometry();
    EXPECT_EQ(refresh.top(), stop.top()); // one row
    EXPECT_LT(refresh.right(), stop.left());
}

TEST_F(WindowLayoutTest, StopRecordingIsInTheCommunicationMenuWithTheButtonsRule)
{
    QMenu *communication = m_frame->menuBar()->actions().at(1)->menu();
    ASSERT_NE(communication, nullptr);
    QAction *stop = m_frame->Action(CmdStopRecord);
    const QList<QAction *> items = communication->actions();
    const qsizetype at = items.indexOf(stop);
    ASSERT_GE(at, 0);
    EXPECT_EQ(stop->text(), "St&op Recording");
    EXPECT_EQ(items.at(at - 1), m_frame->Action(CmdDataDownload)); // beside the other instrument commands
    // Its letter is its own in the menu.
    for (QAction *other : items) {
        if (other != stop && !other->isSeparator()) {
            EXPECT_FALSE(other->text().contains("&o", Qt::CaseInsensitive)) << other->text().toStdString();
        }
    }

    const QWidget *button = m_frame->m_pMeterView->Control(IdcStopRecording);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    // The menu item reaches the frame's Stop Recording.
    m_prompts.Clear();
    stop->trigger();
    EXPECT_EQ(Texts(), QStringList{"The instrument is not recording,\nyou do not need to stop!"});
}

TEST_F(WindowLayoutTest, ClosingTheActiveRecordTabLeavesTheMeterMaximised)
{
    m_frame->OnCommand(CmdRecordView);
    QMdiSubWindow *record = m_frame->MdiArea()->activeSubWindow();
    ASSERT_NE(record, MeterFrame());
    Settle();
    record->close();
    Settle();
    QMdiSubWindow *meter = MeterFrame();
    EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), meter);
    EXPECT_TRUE(meter->isMaximized());
    EXPECT_EQ(meter->geometry(), Workspace());
    EXPECT_EQ(m_frame->m_nActiveView, 0);
}

TEST_F(WindowLayoutTest, AMinimisedViewComesBackMaximised)
{
    QMdiSubWindow *meter = MeterFrame();
    const auto filling = [&] { return meter->isVisible() && meter->isMaximized() && meter->geometry() == Workspace(); };

    // Alone in the area: by itself, a frame of the tabbed area is never left minimised or
    // restored.
    for (auto show : {&QWidget::showMinimized, &QWidget::showNormal}) {
        (meter->*show)();
        Settle();
        EXPECT_TRUE(filling());
    }

    // Behind the record view: by the View menu and by its tab.
    m_frame->OnCommand(CmdRecordView);
    Settle();
    meter->showMinimized();
    Settle();
    m_frame->OnCommand(CmdMeterView);
    Settle();
    EXPECT_TRUE(filling());
    EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), meter);

    m_frame->OnCommand(CmdRecordView);
    Settle();
    meter->showMinimized();
    Settle();
    auto *tabs = m_frame->MdiArea()->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    Settle();
    EXPECT_TRUE(filling());
    EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), meter);
}

// The record view's controls (its form's ids share names with the meter view's).
constexpr int kHorizontal = 1044, kVertical = 1045, kRecordList = 710;

struct PaneCase {
    const char *name;
    QSize frame;
    int orientationButton;
    bool statistics;
};

TEST_F(WindowLayoutTest, TheTrendKeepsItsPlotAndTheListsGiveWay)
{
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    CDataView *view = m_frame->m_pRecordView;
    const PaneCase cases[] = {
        {"horizontal, statistics, 1000 x 700", {1000, 700}, kHorizontal, true},
        {"horizontal, statistics, 1024 x 768", {1024, 768}, kHorizontal, true},
        {"horizontal, 800 x 490", {800, 490}, kHorizontal, false},
        {"vertical, 800 x 490", {800, 490}, kVertical, false},
        {"vertical, statistics, 1000 x 700", {1000, 700}, kVertical, true},
        {"vertical, 1024 x 768", {1024, 768}, kVertical, false},
    };
    for (const PaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_frame->resize(c.frame);
        m_frame->StatsDock()->setVisible(c.statistics);
        qobject_cast<QAbstractButton *>(view->Control(c.orientationButton))->click();
        Settle();
        const CTrendWave *chart = view->Chart();
        ASSERT_TRUE(chart->isVisible());
        const TrendRect plot = chart->GetPlotRect();
        EXPECT_GE(plot.Width(), kMinRecordPlot.width());
        EXPECT_GE(plot.Height(), kMinRecordPlot.height());
        // Inside the view, and the lists beside or above it do not cover it.
        EXPECT_TRUE(view->rect().contains(chart->geometry())) << Text(chart->geometry()) << " in " << Text(view->rect());
        EXPECT_FALSE(chart->geometry().intersects(view->Control(kRecordList)->geometry()));
    }
}

} // namespace
