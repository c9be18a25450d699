// The status bar's message pane: the record summary whole at the default width; a longer one
// gives way to the panes on its right, cut with an ellipsis and whole in its tooltip.

#include "AppFixture.h"
#include "CDataView.h"
#include "ElidedLabel.h"
#include "StatusPanes.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

const QString kSummary =
    QStringLiteral("SN:ZN504-0001 Test Name:Main Street  Total Records:720 Browse:All Records:720");

// The tooltip the label shows when the pointer rests on it; empty when it shows none.
QString ToolTipOf(ElidedLabel &label)
{
    QToolTip::hideText();
    const QPoint at(2, 2);
    QHelpEvent help(QEvent::ToolTip, at, label.mapToGlobal(at));
    QApplication::sendEvent(&label, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ElidedLabel, CutsOnlyWhatDoesNotFitAndShowsTheWholeTextOnHover)
{
    QWidget parent;
    auto *label = new ElidedLabel(kSummary, &parent);
    parent.show();
    const int full = label->fontMetrics().horizontalAdvance(kSummary);
    struct Case { int width; bool elided; };
    const Case cases[] = {{full + 40, false}, {full, false}, {full - 1, true}, {60, true}};
    for (const Case &c : cases) {
        label->setGeometry(0, 0, c.width, 20);
        EXPECT_EQ(label->IsElided(), c.elided) << c.width;
        EXPECT_EQ(label->text(), kSummary) << c.width;
        if (c.elided) {
            EXPECT_TRUE(label->ShownText().endsWith(QChar(0x2026))) << label->ShownText().toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->ShownText()), c.width);
            EXPECT_EQ(ToolTipOf(*label), kSummary) << c.width;
        } else {
            EXPECT_EQ(label->ShownText(), kSummary);
            EXPECT_EQ(ToolTipOf(*label), QString()) << c.width;
        }
    }
    // It asks for the whole text, and gives way to a few characters.
    EXPECT_GE(label->sizeHint().width(), full);
    EXPECT_LT(label->minimumSizeHint().width(), full / 4);
    QToolTip::hideText();
}

class StatusPaneTest : public AppFixture
{
};

// At the default width the summary is whole beside the simulator's warning and the connection;
// a longer one takes the warning's short form first, then is cut with its tooltip.
TEST_F(StatusPaneTest, TheSummaryIsWholeAt1000PixelsAndALongerOneGivesWayLast)
{
    ASSERT_TRUE(Start());
    m_frame->resize(1000, 700);
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    Deliver();
    QStatusBar *bar = m_frame->statusBar();
    auto *pane = bar->findChild<ElidedLabel *>(QStringLiteral("MessagePane"));
    const QWidget *simulator = bar->findChild<QWidget *>(QStringLiteral("SimulatorPane"));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(simulator->isVisible());

    const QString summary = m_frame->m_pRecordView->SummaryText();
    EXPECT_EQ(pane->text(), summary);
    EXPECT_LT(pane->geometry().right(), simulator->geometry().left());
    EXPECT_LE(bar->width(), 1000);
    EXPECT_FALSE(pane->IsElided());
    EXPECT_EQ(m_frame->Panes().SimulatorText(), "SIMULATED INSTRUMENT");
    EXPECT_EQ(ToolTipOf(*pane), QString());
    // The lock panes take no room while their locks are off, and show while one is on.
    for (int id : {59137, 59138, 59139})
        EXPECT_FALSE(bar->findChild<QWidget *>(QStringLiteral("Indicator%1").arg(id))->isVisible()) << id;
    m_frame->Panes().SetKeyLocks({true, false, false});
    Deliver();
    EXPECT_TRUE(bar->findChild<QWidget *>(QStringLiteral("Indicator59137"))->isVisible());
    EXPECT_EQ(m_frame->Panes().KeyLockText(), "CAP");
    m_frame->Panes().SetKeyLocks({});
    Deliver();

    struct Case {
        const char *what;
        QString text;
        const char *simulator;
        bool elided;
    };
    const Case cases[] = {
        // "Date from[..] to [..]" in place of "All": whole beside "SIMULATED".
        {"a dated browse", QString(summary).replace("Browse:All", "Browse:Date from[01/03/2026] to [02/03/2026]"),
         "SIMULATED", false},
        {"twice the summary", summary + QStringLiteral(" ") + summary, "SIMULATED", true},
        {"the summary again", summary, "SIMULATED INSTRUMENT", false},
    };
    const int leastWidth = bar->minimumSizeHint().width();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->Panes().SetMessageText(c.text);
        Deliver();
        EXPECT_EQ(m_frame->Panes().SimulatorText(), c.simulator);
        EXPECT_EQ(pane->IsElided(), c.elided) << pane->width();
        if (c.elided) {
            EXPECT_EQ(ToolTipOf(*pane), c.text);
        } else {
            EXPECT_EQ(pane->ShownText(), c.text);
        }
        EXPECT_LT(pane->geometry().right(), simulator->geometry().left());
        // A longer text does not widen what the window needs at least.
        EXPECT_LE(bar->minimumSizeHint().width(), leastWidth);
    }
    QToolTip::hideText();
}

} // namespace
