// The close rule of the views' child frames in a tabbed area.

#include "CChildFrame.h"
#include "FakeMeterHost.h"
#include "RecordingPrompts.h"

#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Puts a meter frame and a record frame into one tabbed area and collects the prompts they raise,
// so that a test can close either frame and look at the frame, its tab and the messages together.
class ChildFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.setViewMode(QMdiArea::TabbedView);
        area.resize(1000, 700);
        // The order of adding fixes the tab indices the tests use: the meter is tab 0, the record
        // tab 1.
        meterFrame = new CChildFrame;
        meterFrame->setWidget(new CLumoView(&host));
        area.addSubWindow(meterFrame);
        recordFrame = new CChildFrame;
        recordFrame->setWidget(new QLabel(QStringLiteral("records kept")));
        recordFrame->widget()->setWindowTitle(QStringLiteral("Record"));
        area.addSubWindow(recordFrame);
        area.show();
        meterFrame->show();
        recordFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // QMdiArea offers no accessor for its tab bar, so it is searched for among the child
        // widgets.
        tabs = area.findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
    }

    // Members are destroyed in reverse order: the area takes the frames and the meter view with it
    // while the host they point to still exists, and the prompt scope ends before the recorder it
    // refers to.
    RecordingPrompts prompts;
    ScopedPrompts scope{&prompts};
    FakeMeterHost host;
    QMdiArea area;
    // QPointer turns null when its frame is deleted, which is how the tests tell a hidden frame
    // from a destroyed one.
    QPointer<CChildFrame> meterFrame, recordFrame;
    QTabBar *tabs = nullptr;
};

TEST_F(ChildFrameTest, MeterFrameRefusesToClose)
{
    EXPECT_FALSE(meterFrame->close());
    ASSERT_EQ(prompts.Texts(), QStringList{QStringLiteral("Cannot close this window!")});
    EXPECT_FALSE(meterFrame.isNull());
    EXPECT_TRUE(meterFrame->isVisible());
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Meter"));
}

TEST_F(ChildFrameTest, RecordFrameHidesAndItsTabGoesAwayUntilShownAgain)
{
    area.setActiveSubWindow(recordFrame);
    QWidget *content = recordFrame->widget();
    recordFrame->close();
    // Carries out any deletion the close may have queued; without this a frame about to be deleted
    // would still pass the null check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(recordFrame.isNull());
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_TRUE(recordFrame->isHidden());
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_EQ(area.activeSubWindow(), meterFrame.data());

    recordFrame->show();
    area.setActiveSubWindow(recordFrame);
    EXPECT_TRUE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The same widget pointer shows that the content was kept through hiding, not built again.
    EXPECT_EQ(recordFrame->widget(), content);
    EXPECT_EQ(static_cast<QLabel *>(content)->text(), QStringLiteral("records kept"));
}

} // namespace
