// The meter view as a widget, with a fake host in place of the main frame.

#include "CMyListCtrl.h"
#include "FakeMeterHost.h"
#include "MeterForm.h"
#include "MeterTables.h"
#include "RecordingPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace MeterGeom;

// Runs the real meter view against a fake host that holds the stored settings and live values and
// records what the view sends back. SetUp performs the initial update, so each test starts with a
// registered view, an empty canvas and no live values. A test then changes the host's state, acts
// through a command, a direct call or a simulated click or key, and reads the result from the
// host's counters, the controls or the pixels. Changing the host alone does not alter the view; it
// has to be told to update or redraw.
class MeterViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<CLumoView>(&host);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a view
        // that did not start.
        ASSERT_TRUE(view->OnInitialUpdate());
    }

    // The cast is unchecked and relies on this id belonging to a combo box.
    QComboBox *Interval() const { return static_cast<QComboBox *>(view->Control(IdcInterval)); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // view goes while its host still exists, and the prompts object outlives the scope that points
    // to it.
    RecordingPrompts prompts;
    ScopedPrompts scope{&prompts};
    FakeMeterHost host;
    std::unique_ptr<CLumoView> view;
};

TEST_F(MeterViewTest, InitialUpdateRegistersAndPreparesTheControls)
{
    EXPECT_EQ(host.meterView, view.get());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Meter"));
    EXPECT_FALSE(view->Canvas().isNull());
    EXPECT_EQ(view->Canvas().size(), QSize(364, 335));
    // The canvas already has its full size at this point; having a canvas and having drawn the
    // meter are separate states.
    EXPECT_FALSE(view->IsMeterDrawn()); // no live values yet

    const struct {
        int id;
        const char *title;
    } lists[] = {{IdcSettingList, "Setting Parameters"}, {IdcRecordList, "Record Parameters"}};
    for (const auto &l : lists) {
        CMyListCtrl *list = view->ParamList(l.id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rowCount(), 0);
        ASSERT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QLatin1String(l.title));
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Content"));
        EXPECT_EQ(list->columnWidth(0), 160);
        EXPECT_EQ(list->columnWidth(1), 200);
        EXPECT_TRUE(list->showGrid());
    }
    // Entry i stands for i + 1 seconds, so index 0 is "1s" and index 9 is "10s".
    ASSERT_EQ(Interval()->count(), 10);
    EXPECT_EQ(Interval()->itemText(0), QStringLiteral("1s"));
    EXPECT_EQ(Interval()->itemText(9), QStringLiteral("10s"));
    EXPECT_EQ(Interval()->currentIndex(), 0);
    EXPECT_TRUE(static_cast<QCheckBox *>(view->Control(IdcAutoRefresh))->isChecked());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(MeterViewTest, InitialUpdateTakesTheStoredPollingSettings)
{
    // A host of its own is needed, because the fixture's host already has a meter view and would
    // have the second one refused.
    FakeMeterHost other;
    other.interval = 7;
    other.autoRefresh = 0;
    CLumoView second(&other);
    ASSERT_TRUE(second.OnInitialUpdate());
    // Seven stored seconds select index 6.
    EXPECT_EQ(static_cast<QComboBox *>(second.Control(IdcInterval))->currentIndex(), 6);
    EXPECT_FALSE(static_cast<QCheckBox *>(second.Control(IdcAutoRefresh))->isChecked());
}

TEST_F(MeterViewTest, SecondMeterViewIsRefusedAndDestroyed)
{
    // Nothing here deletes the second view, since a refused view arranges its own destruction. The
    // QPointer turns null when that happens, which makes it observable.
    QPointer<CLumoView> second = new CLumoView(&host);
    EXPECT_FALSE(second->OnInitialUpdate());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(prompts.Messages()[0].text, QStringLiteral("已有一个Meter窗,不能再建!"));
    EXPECT_EQ(host.meterView, view.get());
    // Deferred deletion normally waits for the event loop, which does not run here, so the pending
    // delete events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    // Checked again after the destruction, because the refused view must not unregister the first
    // one on its way out.
    EXPECT_EQ(host.meterView, view.get());
}

TEST_F(MeterViewTest, UpdataControlEnablesInstrumentControlsOnlyWhenConnected)
{
    const int instrument[] = {IdcInterval, IdcRefresh, IdcReadParam, IdcSetParam, IdcSetTime, IdcDataDownload, IdcStopRecording};
    // Going back to false shows that the controls are also disabled again, not just enabled once.
    for (bool connected : {false, true, false}) {
        host.connected = connected;
        view->OnCommand(CmdUpdataControl);
        for (int id : instrument)
            EXPECT_EQ(view->Control(id)->isEnabled(), connected) << id;
        // The auto refresh box changes a stored setting and stays usable without a connection.
        EXPECT_TRUE(view->Control(IdcAutoRefresh)->isEnabled());
    }
}

TEST_F(MeterViewTest, ButtonsForwardTheirCommands)
{
    // The buttons are disabled while disconnected, and a disabled button ignores clicks. The
    // update must therefore follow the change of the flag.
    host.connected = true;
    view->UpdataControl();
    const int buttons[] = {IdcRefresh, IdcSetTime, IdcReadParam, IdcSetParam, IdcDataDownload, IdcStopRecording};
    for (int id : buttons)
        QTest::mouseClick(view->Control(id), Qt::LeftButton);
    // The vector compares order as well, so each button is tied to its own command number.
    EXPECT_EQ(host.commands, (std::vector<int>{32788, 32785, 32793, 32775, 32776, 32798}));
}

TEST_F(MeterViewTest, AutoRefreshBoxStoresTheFlagAndRestartsPolling)
{
    // Setting live values draws nothing by itself, so the drawn state checked below can only come
    // from the click.
    host.SetLive(653, 1700000000);
    auto *box = static_cast<QCheckBox *>(view->Control(IdcAutoRefresh));
    // The click goes near the left edge, where the box's indicator is. The middle of the widget
    // may lie beyond its label, where a click has no effect.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_EQ(host.autoRefresh, 0);
    EXPECT_EQ(host.pollRestarts, 1);
    EXPECT_EQ(host.statusUpdates, 1);
    EXPECT_TRUE(view->IsMeterDrawn()); // the click redraws the meter
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_EQ(host.autoRefresh, 1);
    EXPECT_EQ(host.pollRestarts, 2);
}

TEST_F(MeterViewTest, ChoosingAnIntervalStoresItsSeconds)
{
    host.connected = true;
    view->UpdataControl();
    // End picks the last entry and Home the first. Each change stores index + 1 seconds and
    // restarts polling once.
    QTest::keyClick(Interval(), Qt::Key_End);
    EXPECT_EQ(host.interval, 10);
    EXPECT_EQ(host.pollRestarts, 1);
    QTest::keyClick(Interval(), Qt::Key_Home);
    EXPECT_EQ(host.interval, 1);
    EXPECT_EQ(host.pollRestarts, 2);
}

TEST_F(MeterViewTest, RefreshDispDrawsOnlyOnceLiveValuesArrived)
{
    // The image kept here shows that a refresh without live values leaves every pixel alone.
    const QImage before = view->Canvas();
    view->OnCommand(CmdRefreshDisp);
    EXPECT_FALSE(view->IsMeterDrawn());
    EXPECT_EQ(view->Canvas(), before);

    host.SetLive(653, 1700000000);
    view->OnCommand(CmdRefreshDisp);
    EXPECT_TRUE(view->IsMeterDrawn());
    // 653 is 65.3 dB in tenths, which lights segments up to 18, so 18 and 19 lie on either side of
    // the boundary.
    const MeterLine &lit = kMeterSegments[18], &unlit = kMeterSegments[19];
    // A lit segment is dark and an unlit one light. Sampling the midpoint of the line keeps clear
    // of its ends.
    EXPECT_LT(qGray(view->Canvas().pixel((lit.x0 + lit.x1) / 2, (lit.y0 + lit.y1) / 2)), 80);
    EXPECT_GT(qGray(view->Canvas().pixel((unlit.x0 + unlit.x1) / 2, (unlit.y0 + unlit.y1) / 2)), 80);
}

TEST_F(MeterViewTest, LayoutStretchesTheListsAndPaintingPlacesFaceAndCanvas)
{
    // These positions are taken before the resize, and the expected rectangles are worked out from
    // them instead of being fixed numbers. The resize replaces the meter area, so reading it later
    // would lose the template.
    const QRect frameTemplate = view->MeterArea();
    const int listLeft = view->ParamList(IdcSettingList)->x();
    const int listTop = view->ParamList(IdcSettingList)->y();
    view->show(); // a hidden widget gets its resize events only when shown
    view->resize(1000, 701);
    // With an odd remainder the lower list gets the extra row, which is why its height is written
    // as the rest and not as a second half.
    EXPECT_EQ(view->ParamList(IdcSettingList)->geometry(), QRect(listLeft, listTop, 1000 - listLeft, (701 - listTop) / 2));
    EXPECT_EQ(view->ParamList(IdcRecordList)->geometry(),
              QRect(listLeft, listTop + (701 - listTop) / 2, 1000 - listLeft, 701 - listTop - (701 - listTop) / 2));
    const QRect area = view->MeterArea();
    EXPECT_EQ(area, QRect(0, frameTemplate.top(), listLeft, 701 - frameTemplate.top()));

    // Before the first drawing the face shows where the canvas will go.
    ASSERT_GE(area.width(), kFaceWidth);
    const int d = (area.width() - kFaceWidth) / 2;
    // Grabbing the view paints it, and the placement is read only afterwards. RGB32 is used for
    // both images so that their pixels compare directly.
    QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(view->MeterX(), d + 24);
    const QPoint canvasAt(area.left() + d + 24, area.top() + 30);
    EXPECT_EQ(view->CanvasPosition(), canvasAt);
    const QImage face = MeterArt().Face().convertToFormat(QImage::Format_RGB32);
    // The canvas starts 24 right and 31 below the face's corner, so canvas point (180, 200) shows
    // face point (204, 231).
    EXPECT_EQ(shown.pixel(canvasAt + QPoint(180, 200)), face.pixel(24 + 180, 31 + 200));

    // Once drawn, painting copies the canvas there, exactly.
    host.SetLive(1300, 1700000000, 42, 0x11);
    view->RefreshDisp();
    shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Comparing QImages also compares their formats, so the converted grab is needed here too.
    EXPECT_EQ(shown.copy(QRect(canvasAt, QSize(kCanvasWidth, kCanvasHeight))), view->Canvas());
}

TEST_F(MeterViewTest, ParamBlocksFillTheirLists)
{
    ParamBlock block = ZeroParamBlock();
    block.address = 3;
    block.startTime = 1700000000;
    view->ShowParamBlock(IdcSettingList, &block);
    view->ShowParamBlock(IdcRecordList, &block);
    // The same block gives 10 rows in one list and 13 in the other, because the list's id decides
    // which fields are shown.
    ASSERT_EQ(view->ParamList(IdcSettingList)->rowCount(), 10);
    ASSERT_EQ(view->ParamList(IdcRecordList)->rowCount(), 13);
    EXPECT_EQ(view->ParamList(IdcRecordList)->item(0, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(view->ParamList(IdcRecordList)->item(10, 0)->text(), QStringLiteral("Start Time"));
    // The text of the time is only required to exist, so the check does not depend on the time
    // zone.
    EXPECT_FALSE(view->ParamList(IdcRecordList)->item(10, 1)->text().isEmpty());
    view->ParamTextRecord().Clear();
    // Filling from cleared texts must overwrite the old cells with empty ones while keeping the
    // items themselves.
    view->FillList(IdcSettingList, &view->ParamTextRecord());
    EXPECT_EQ(view->ParamList(IdcSettingList)->item(0, 1)->text(), QString());
}

} // namespace
