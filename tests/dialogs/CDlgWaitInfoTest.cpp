// The progress dialog as a widget: its template, the cancel actions that never close it, and
// its background and texts probed in pixels.
#include "CDlgWaitInfo.h"
#include "DialogUnits.h"
#include "WaitInfoLayout.h"

#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace WaitInfoTemplate;

// The font for the drawn texts only. The dialog's own font is expected to stay at 12 pixels, and
// the dialog units are taken from that one.
QFont TextFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    return font;
}

class WaitDialog : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test probes or clicks a dialog
    // that never appeared.
    void SetUp() override
    {
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
    }
    DialogUnits Units() const { return DialogUnits::OfFont(m_dlg.font()); }

    CDlgWaitInfo m_dlg{QStringLiteral("Downloading, please wait..."), TextFont()};
};

TEST_F(WaitDialog, IsBuiltFromItsTemplateInDialogUnits)
{
    const DialogUnits u = Units();
    EXPECT_EQ(m_dlg.size(), QSize(u.ToPixelsX(kWidth), u.ToPixelsY(kHeight)));
    EXPECT_EQ(m_dlg.ProgressBar()->geometry(), u.ToPixels(0, 64, 192, 13));
    // The button is centred over the bar's 192 units, as (192 - 60) / 2 is 66, and ends at 42 + 21
    // = 63, one unit above the bar.
    EXPECT_EQ(m_dlg.CancelButton()->geometry(), u.ToPixels(66, 42, 60, 21));
    EXPECT_EQ(m_dlg.CancelButton()->text(), "Cancel");
    EXPECT_EQ(m_dlg.font().pixelSize(), 12);
    EXPECT_EQ(m_dlg.ProgressBar()->palette().color(QPalette::Highlight), QColor(192, 192, 210));
    EXPECT_FALSE(m_dlg.ProgressBar()->isTextVisible());
    EXPECT_FALSE(m_dlg.isModal());
    EXPECT_FALSE(m_dlg.windowFlags() & Qt::WindowTitleHint);
}

TEST_F(WaitDialog, RangeAndPositionGoToTheBar)
{
    // Only the upper end is given; the lower end is fixed at 1, so 8 steps make the range 1 to 8.
    m_dlg.SetRange(8);
    m_dlg.SetPosition(3);
    EXPECT_EQ(m_dlg.ProgressBar()->minimum(), 1);
    EXPECT_EQ(m_dlg.ProgressBar()->maximum(), 8);
    EXPECT_EQ(m_dlg.ProgressBar()->value(), 3);
}

// One way a user or caller might try to end the dialog. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct CancelAction {
    const char *name;
    std::function<void(CDlgWaitInfo &)> act;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CancelAction. Without it a failing case is printed as raw bytes.
void PrintTo(const CancelAction &action, std::ostream *os) { *os << action.name; }

class WaitDialogCancel : public WaitDialog, public ::testing::WithParamInterface<CancelAction> {};

// A count of exactly one also catches an action that raises the request twice, for example once
// through the button and again through accept(). The result stays 0 because accept() must not
// record Accepted, which is 1; reject() would record 0 anyway, so for that the visibility check
// matters.
TEST_P(WaitDialogCancel, OnlyRaisesTheCancelRequest)
{
    QSignalSpy spy(&m_dlg, &CDlgWaitInfo::CancelRequested);
    GetParam().act(m_dlg);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(m_dlg.isVisible());
    EXPECT_EQ(m_dlg.result(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, WaitDialogCancel,
    ::testing::Values(
        CancelAction{"Button", [](CDlgWaitInfo &d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
        CancelAction{"Enter", [](CDlgWaitInfo &d) { QTest::keyClick(&d, Qt::Key_Enter); }},
        CancelAction{"Return", [](CDlgWaitInfo &d) { QTest::keyClick(&d, Qt::Key_Return); }},
        CancelAction{"Esc", [](CDlgWaitInfo &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        CancelAction{"Accept", [](CDlgWaitInfo &d) { d.accept(); }},
        CancelAction{"Reject", [](CDlgWaitInfo &d) { d.reject(); }}),
    [](const ::testing::TestParamInfo<CancelAction> &row) { return std::string(row.param.name); });

TEST_F(WaitDialog, RefusesToBeClosed)
{
    // close() returns false when the close event is ignored, which is how the dialog stays open.
    EXPECT_FALSE(m_dlg.close());
    EXPECT_TRUE(m_dlg.isVisible());
}

// Text pixels: blue well above the background's red and green (which differ from its blue by
// at most 50).
bool IsText(QRgb p) { return qBlue(p) > qRed(p) + 100 && qBlue(p) > qGreen(p) + 100; }

// Returns the smallest rectangle around the text pixels in the area. QRect's bottom and right are
// the last row and column inside it, hence the inclusive loops.
QRect TextBox(const QImage &image, const QRect &area)
{
    // A null rectangle united with another gives the other, so the box stays empty until the first
    // text pixel is found.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsText(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(WaitDialog, BackgroundIsBandedAboveTheProgressBar)
{
    const QImage image = m_dlg.grab().toImage();
    const int barTop = m_dlg.ProgressBar()->geometry().top();
    const int middle = barTop / 2;
    // Column 1 carries no text and no button.
    EXPECT_EQ(image.pixel(1, 0), qRgb(180, 210, 230));
    // Bands are three rows high and the colour rises by one every second band. Row 4 is in band 1
    // and 1 / 2 is 0; rows 6 and 8 are in band 2 and add 1; row 12 starts band 4 and adds 2.
    EXPECT_EQ(image.pixel(1, 4), qRgb(180, 210, 230));
    EXPECT_EQ(image.pixel(1, 6), qRgb(181, 211, 231));
    EXPECT_EQ(image.pixel(1, 8), qRgb(181, 211, 231));
    EXPECT_EQ(image.pixel(1, 12), qRgb(182, 212, 232));
    // The brightest band is the first below the middle; the bottom row is back near the top's.
    const int peakBand = (middle + 2) / 3; // the first band starting at or below the middle
    // With the bar at row 124, for example, the middle is 62, the band is 64 / 3 = 21, its first
    // row is 63 and the rise is 10. Red may rise by 20 at most, green and blue by 10.
    const int peakRow = peakBand * 3;
    const int peak = peakBand / 2;
    EXPECT_EQ(image.pixel(1, peakRow), qRgb(std::min(180 + peak, 200), std::min(210 + peak, 220),
                                            std::min(230 + peak, 240)));
    // Below the middle the colours fall again, so the last row above the bar is within one step of
    // the starting red of 180.
    const QRgb last = image.pixel(1, barTop - 1);
    EXPECT_LE(qRed(last), 181);
    EXPECT_GE(qRed(last), 180);
}

TEST_F(WaitDialog, TextsAreCentredInTheirHalvesInBlue)
{
    m_dlg.SetProgressText(QStringLiteral("50%(13/26)"));
    const QImage image = m_dlg.grab().toImage();
    const QRect cancel = m_dlg.CancelButton()->geometry();
    const WaitInfoLayout::TextAreas areas =
        WaitInfoLayout::TextAreasOf(m_dlg.rect(), &cancel, m_dlg.ProgressBar()->geometry().top());
    for (const QRect &area : {areas.prompt, areas.progress}) {
        const QRect box = TextBox(image, area);
        ASSERT_FALSE(box.isEmpty());
        // The box encloses the drawn pixels, not the font's line height or advance widths, so its
        // centre may be a few pixels off the area's.
        EXPECT_NEAR(box.center().x(), area.center().x(), 3);
        EXPECT_NEAR(box.center().y(), area.center().y(), 3);
    }
    // The prompt is the wider text; nothing blue below the text area.
    EXPECT_GT(TextBox(image, areas.prompt).width(), TextBox(image, areas.progress).width());
    EXPECT_TRUE(TextBox(image, QRect(0, areas.progress.bottom() + 1, 3, 3)).isEmpty());
    // Smoothed glyph edges blend with the background, so a single pixel of the exact colour is
    // enough and the search stops there.
    bool pureBlue = false;
    const QRect box = TextBox(image, areas.prompt);
    for (int y = box.top(); y <= box.bottom() && !pureBlue; ++y)
        for (int x = box.left(); x <= box.right() && !pureBlue; ++x)
            pureBlue = image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(pureBlue);
}

TEST_F(WaitDialog, NewProgressTextIsDrawn)
{
    const QRect cancel = m_dlg.CancelButton()->geometry();
    const QRect lower =
        WaitInfoLayout::TextAreasOf(m_dlg.rect(), &cancel, m_dlg.ProgressBar()->geometry().top()).progress;
    // Without a progress text the lower area must hold no text pixels; otherwise the last check
    // would pass without anything new being drawn.
    EXPECT_TRUE(TextBox(m_dlg.grab().toImage(), lower).isEmpty());
    m_dlg.SetProgressText(QStringLiteral("100%(26/26)"));
    EXPECT_EQ(m_dlg.ProgressText(), "100%(26/26)");
    EXPECT_FALSE(TextBox(m_dlg.grab().toImage(), lower).isEmpty());
}

} // namespace
