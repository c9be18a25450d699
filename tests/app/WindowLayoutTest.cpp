// The main window's layout at the sizes users run it at: the meter view's buttons with docks
// beside it, the tabs when one is closed or a frame minimised. The same tests run at interface
// scale 1 and 2 (two programs, see CMakeLists.txt).

#include "AppFixture.h"
#include "CDataView.h"
#include "CHelpWindow.h"
#include "CLumoView.h"
#include "CTrendWave.h"
#include "RecordPanes.h"
#include "CMyListCtrl.h"
#include "CommandRules.h"
#include "ElidedLabel.h"
#include "MeterForm.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QMenu>
#include <QTabBar>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>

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
    QMenu *communication = m_frame->menuBar()->actions().at(2)->menu();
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
constexpr int kLegendFrame = 1051, kFirstChannelBox = 1071, kAllRadio = 1038;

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

// The left panel is read whole at any height: where the view is shorter than the panel (a short
// window, interface scale 2) it scrolls down to the legend, beside the chart and not over it.
TEST_F(WindowLayoutTest, TheLegendIsReachedInAShortView)
{
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    CDataView *view = m_frame->m_pRecordView;
    auto *scroll = view->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar *bar = scroll->verticalScrollBar();
    const QRect free = m_frame->screen()->availableGeometry();
    for (const QSize frame : {QSize(1000, 700), QSize(1024, 768), QSize(800, 490), QSize(640, 480)}) {
        SCOPED_TRACE(Text(QRect(QPoint(), frame)));
        m_frame->resize(frame.boundedTo(free.size()));
        Settle();
        const auto inView = [&](int id) {
            const QWidget *w = view->Control(id);
            return view->rect().contains(QRect(w->mapTo(view, QPoint(0, 0)), w->size()));
        };
        bar->setValue(bar->maximum());
        Settle();
        EXPECT_TRUE(inView(kLegendFrame)) << "view " << Text(view->rect());
        EXPECT_TRUE(inView(kFirstChannelBox));
        bar->setValue(bar->minimum());
        Settle();
        EXPECT_TRUE(inView(kAllRadio));
        EXPECT_LE(scroll->geometry().right(), view->Chart()->geometry().left()) << Text(scroll->geometry());
        EXPECT_EQ(scroll->height(), view->height());
    }
}

// With the docks open (as a start may bring them back) the window still fits the screen: what it
// needs at least is no larger than the screen's free area, at any scale.
TEST_F(WindowLayoutTest, TheWindowWithItsDocksOpenFitsTheScreen)
{
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    const QRect free = m_frame->screen()->availableGeometry();
    for (const auto &[statistics, liveTrend] : {std::pair{true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(std::to_string(statistics) + std::to_string(liveTrend));
        m_frame->StatsDock()->setVisible(statistics);
        m_frame->LiveTrendDock()->setVisible(liveTrend);
        for (int view : {CmdMeterView, CmdRecordView}) {
            m_frame->OnCommand(view);
            Settle();
            const QSize least = m_frame->minimumSizeHint().expandedTo(m_frame->minimumSize());
            EXPECT_LE(least.width(), free.width()) << view;
            EXPECT_LE(least.height(), free.height()) << view;
        }
    }
}

// The record summary is read whole in the status bar at the sizes the window starts at and
// users keep it at, with the simulator's warning and the connection beside it.
TEST_F(WindowLayoutTest, TheRecordSummaryIsWholeInTheStatusBar)
{
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    Settle();
    const QRect free = m_frame->screen()->availableGeometry();
    struct Case {
        const char *name;
        QSize frame; // empty: the size it started at
        bool connected;
    };
    const Case cases[] = {
        {"as started", {}, false}, {"1000 x 700", {1000, 700}, false}, {"1024 x 768", {1024, 768}, false},
        {"1000 x 700, connected", {1000, 700}, true}, {"1024 x 768, connected", {1024, 768}, true},
    };
    auto *pane = m_frame->statusBar()->findChild<ElidedLabel *>(QStringLiteral("MessagePane"));
    ASSERT_NE(pane, nullptr);
    const QSize started = m_frame->size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size = c.frame.isEmpty() ? started : c.frame;
        if (size.width() > free.width() || size.height() > free.height())
            continue; // larger than the screen at this scale: the window is never that big
        if (c.connected && !m_frame->m_bConnected) {
            ASSERT_TRUE(Connect());
            m_frame->OnCommand(CmdRecordView); // connecting brought the meter to the front
        }
        m_frame->resize(size);
        Settle();
        ASSERT_EQ(pane->text(), m_frame->m_pRecordView->SummaryText());
        EXPECT_FALSE(pane->IsElided()) << pane->width() << " for " << pane->fontMetrics().horizontalAdvance(pane->text());
        EXPECT_EQ(pane->ShownText(), pane->text());
        // Inside the bar, left of the panes beside it.
        EXPECT_LE(pane->geometry().right(), m_frame->statusBar()->width());
        for (const char *name : {"SimulatorPane", "Indicator31800"}) {
            const QWidget *other = m_frame->statusBar()->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(other, nullptr);
            EXPECT_TRUE(other->isVisible()) << name;
            EXPECT_LT(pane->geometry().right(), other->geometry().left()) << name;
        }
    }
}

// Start, use, exit and start again: the window as the user left it.
class WindowRestoreTest : public AppFixture
{
protected:
    void Seed(std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        QSettings store(SettingsPath(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            store.setValue(QLatin1String(key), value);
    }

    // Closes with OK and writes the settings, as the end of the program does.
    void Exit()
    {
        m_prompts.QueueAnswer(true);
        ASSERT_TRUE(m_frame->close());
        m_app->ExitInstance();
        m_app.reset();
        m_frame = nullptr;
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QRect Free() const { return m_frame->screen()->availableGeometry(); }
};

TEST_F(WindowRestoreTest, AStoredWindowLargerThanTheScreenIsFittedToIt)
{
    struct Case {
        const char *name;
        int x, y, cx, cy;
    };
    const Case cases[] = {
        {"larger than the screen", 0, 0, 2048, 1560},
        {"partly off to the right and below", 1500, 900, 700, 400},
        {"off the top left", -400, -300, 700, 400},
        {"on a screen no longer there", 5000, 5000, 700, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seed({{"WINSIZE/Cx", c.cx}, {"WINSIZE/Cy", c.cy}, {"LAYOUT/X", c.x}, {"LAYOUT/Y", c.y}});
        ASSERT_TRUE(Start());
        Settle();
        EXPECT_TRUE(Free().contains(m_frame->frameGeometry())) << Text(m_frame->frameGeometry()) << " on " << Text(Free());
        // The status bar is on screen with the window.
        const QRect bar(m_frame->statusBar()->mapToGlobal(QPoint(0, 0)), m_frame->statusBar()->size());
        EXPECT_TRUE(Free().contains(bar)) << Text(bar);
        // A size that fits keeps its size.
        if (c.cx <= Free().width() && c.cy <= Free().height()) {
            EXPECT_EQ(m_frame->frameGeometry().size(), QSize(c.cx, c.cy));
        }
        Exit();
    }
}

TEST_F(WindowRestoreTest, DocksPlaceAndMaximisedStateComeBack)
{
    ASSERT_TRUE(Start());
    const QRect free = Free();
    m_frame->resize(free.width() * 3 / 4, free.height() * 3 / 4);
    m_frame->move(free.topLeft() + QPoint(40, 30));
    m_frame->OnCommand(CmdViewStatistics);
    Settle();
    const int width = m_frame->width() / 3;
    m_frame->resizeDocks({m_frame->StatsDock()}, {width}, Qt::Horizontal);
    Settle();
    const int kept = m_frame->StatsDock()->width();
    const QRect outer = m_frame->frameGeometry();
    Exit();
    {
        QSettings back(SettingsPath(), QSettings::IniFormat);
        EXPECT_EQ(back.value("LAYOUT/X").toInt(), outer.x());
        EXPECT_EQ(back.value("LAYOUT/Y").toInt(), outer.y());
        EXPECT_EQ(back.value("LAYOUT/Maximized").toInt(), 0);
        EXPECT_FALSE(back.value("LAYOUT/Docks").toByteArray().isEmpty());
        EXPECT_EQ(back.value("WINSIZE/Cx").toInt(), outer.width()); // "Cx" and "Cy" as ever
        EXPECT_EQ(back.value("WINSIZE/Cy").toInt(), outer.height());
    }

    ASSERT_TRUE(Start());
    Settle();
    EXPECT_EQ(m_frame->frameGeometry(), outer);
    EXPECT_TRUE(m_frame->StatsDock()->isVisible());
    EXPECT_FALSE(m_frame->LiveTrendDock()->isVisible());
    EXPECT_TRUE(m_frame->Action(CmdViewStatistics)->isChecked());
    EXPECT_NEAR(m_frame->StatsDock()->width(), kept, 2);

    // Maximised, and back to the same size and place when restored.
    m_frame->showMaximized();
    Settle();
    m_frame->OnCommand(CmdViewStatistics); // closes it
    Exit();
    ASSERT_TRUE(Start());
    Settle();
    EXPECT_TRUE(m_frame->isMaximized());
    EXPECT_FALSE(m_frame->StatsDock()->isVisible());
    m_frame->showNormal();
    Settle();
    EXPECT_EQ(m_frame->frameGeometry(), outer);
}

// A dock brought back as wide as it was left, beside the meter where nothing needed the room,
// gives way to the record view's chart when a record file opens at the start: the chart keeps its
// least plot and the dock stays open beside it.
TEST_F(WindowRestoreTest, ARestoredWideDockGivesWayToTheRecordChart)
{
    for (bool liveTrend : {true, false}) {
        SCOPED_TRACE(liveTrend ? "live trend" : "statistics");
        ASSERT_TRUE(Start());
        Settle();
        QDockWidget *dock = liveTrend ? m_frame->LiveTrendDock() : m_frame->StatsDock();
        dock->show();
        Settle();
        m_frame->resizeDocks({dock}, {m_frame->width() * 3 / 5}, Qt::Horizontal);
        Settle();
        ASSERT_GT(dock->width(), m_frame->width() / 2); // wide enough to squeeze the chart
        Exit();

        ASSERT_TRUE(Start(QuickSim(), {QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")}));
        Settle();
        dock = liveTrend ? m_frame->LiveTrendDock() : m_frame->StatsDock();
        ASSERT_TRUE(dock->isVisible());
        const CDataView *view = m_frame->m_pRecordView;
        ASSERT_EQ(m_frame->MdiArea()->activeSubWindow()->widget(), view);
        const TrendRect plot = view->Chart()->GetPlotRect();
        EXPECT_GE(plot.Width(), kMinRecordPlot.width()) << "dock " << dock->width() << " of " << m_frame->width();
        EXPECT_GE(plot.Height(), kMinRecordPlot.height());
        // The chart is seen whole in the tab area, right of the panel.
        const QRect chart(view->Chart()->mapTo(m_frame->MdiArea()->viewport(), QPoint(0, 0)), view->Chart()->size());
        EXPECT_TRUE(m_frame->MdiArea()->viewport()->rect().contains(chart)) << Text(chart);
        Exit();
        QFile::remove(SettingsPath());
    }
}

TEST_F(WindowRestoreTest, TheHelpWindowOpensOnTheScreen)
{
    ASSERT_TRUE(Start());
    const QRect free = Free();
    for (const QPoint corner : {free.topLeft(), free.bottomRight() - QPoint(400, 300)}) {
        m_frame->resize(free.width() / 2, free.height() / 2);
        m_frame->move(corner);
        Settle();
        CHelpWindow help(QString(), m_frame);
        help.show();
        Settle();
        EXPECT_TRUE(free.contains(help.frameGeometry())) << Text(help.frameGeometry()) << " on " << Text(free);
    }
}

TEST_F(WindowRestoreTest, StoredLayoutValuesThatMeanNothingAreIgnored)
{
    Seed({{"LAYOUT/X", "left"}, {"LAYOUT/Y", 40}, {"LAYOUT/Maximized", 7}, {"LAYOUT/Docks", QByteArray("not a state")}});
    ASSERT_TRUE(Start());
    Settle();
    EXPECT_FALSE(m_app->m_settings.m_bHasWindowPos);
    EXPECT_FALSE(m_frame->isMaximized());
    EXPECT_FALSE(m_frame->StatsDock()->isVisible());
    EXPECT_TRUE(Free().contains(m_frame->frameGeometry()));
}

} // namespace
