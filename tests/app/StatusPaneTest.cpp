// The status bar's message pane: a long record summary gives way to the panes on its right,
// cut with an ellipsis and whole in its tooltip.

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

TEST_F(StatusPaneTest, TheSummaryGivesWayToTheSimulatorPaneAt1000Pixels)
{
    ASSERT_TRUE(Start());
    m_frame->resize(1000, 700);
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    Deliver();
    auto *pane = m_frame->statusBar()->findChild<ElidedLabel *>(QStringLiteral("MessagePane"));
    const QWidget *simulator = m_frame->statusBar()->findChild<QWidget *>(QStringLiteral("SimulatorPane"));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(simulator, nullptr);
    ASSERT_TRUE(simulator->isVisible());

    EXPECT_EQ(pane->text(), m_frame->m_pRecordView->SummaryText());
    EXPECT_LT(pane->geometry().right(), simulator->geometry().left());
    EXPECT_LE(m_frame->statusBar()->width(), 1000);
    EXPECT_TRUE(pane->IsElided());
    EXPECT_TRUE(pane->ShownText().startsWith(QStringLiteral("SN:ZN504-0001 Test Name:Main Street")));
    EXPECT_EQ(ToolTipOf(*pane), pane->text());
    QToolTip::hideText();

    // A longer text does not widen what the window needs at least.
    const int leastWidth = m_frame->statusBar()->minimumSizeHint().width();
    m_frame->Panes().SetMessageText(pane->text() + QStringLiteral(" ") + pane->text());
    Deliver();
    EXPECT_EQ(m_frame->statusBar()->minimumSizeHint().width(), leastWidth);
}

} // namespace
