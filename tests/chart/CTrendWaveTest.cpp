// The chart as a widget: tracking without rendering, the double-click signal,
// the focus frame, the scroll bar and suppressed painting.

#include "CTrendWave.h"
#include "ChartTestApp.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// QImage::pixel returns 0xAARRGGBB, so an opaque pixel carries 0xFF in its top byte. The mask
// drops it, and the result compares directly with a TrendRgb value.
TrendColor At(const QImage& image, int x, int y) { return TrendColor(image.pixel(x, y)) & 0xFFFFFFu; }

// Every test gets a freshly shown 640 by 420 widget, and the pixel offsets used in the tests
// assume that size.
class CTrendWaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureChartTestApp();
        wave = std::make_unique<CTrendWave>();
        wave->resize(640, 420);
        wave->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wave.get()));
    }

    // Fills one series with n records a minute apart, using the record index as x, so 200 records
    // span 0 to 199. Redrawing is off during the fill and on again at the end.
    void Load(int n, int width)
    {
        wave->SetAutoRedraw(0);
        wave->SetDataSize(1, n);
        wave->SetXRange(0.0f, float(n - 1));
        wave->SetVisibleWidth(width);
        wave->SetCurrentSeries(0);
        for (int i = 0; i < n; ++i) {
            // The values climb from 40 to 99 and start over every 60 records, which stays inside
            // the axis range of 0 to 150.
            wave->SetValue(i, 40.0f + float(i % 60));
            wave->SetStamp(i, 1700000000 + 60 * i);
        }
        wave->SetYRange(0, 0.0f, 150.0f);
        wave->SetAxisSeries(0, 0);
        wave->SetAxisSeries(1, 0);
        wave->SetAutoRedraw(1);
    }

    // Delivers the event synchronously, so a test can check the chart's state right after the
    // call. A move reports no button as held, whatever the caller passes.
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(p), QPointF(wave->mapToGlobal(p)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(wave.get(), &event);
    }

    // Lives until the fixture is destroyed, after the test body and its signal spies and bar
    // pointers are gone.
    std::unique_ptr<CTrendWave> wave;
};

} // namespace

TEST_F(CTrendWaveTest, MovingAcrossThePlotNeverRenders)
{
    Load(2000, 500);
    // Work still pending from loading has to finish before the render count is taken as the
    // baseline.
    QApplication::processEvents();
    const TrendRect p = wave->GetPlotRect();
    const int count = wave->RenderCount();
    int tracked = 0;
    int lastColumn = -1;
    // The sweep starts 20 pixels left of the plot and its last x lies at least 17 past p.right, so
    // it covers both entering and leaving.
    for (int x = p.left - 20; x < p.right + 20; x += 3) {
        Send(QEvent::MouseMove, QPoint(x, p.top + 50));
        if (wave->CrossHair().x() != lastColumn && wave->CrossHair().x() != -1)
            ++tracked;
        lastColumn = wave->CrossHair().x();
    }
    // A render that was merely queued by the moves would show up in the count here.
    QApplication::processEvents();
    EXPECT_GT(tracked, 100);
    EXPECT_EQ(wave->RenderCount(), count);
    EXPECT_EQ(wave->CrossHair(), QPoint(-1, -1));   // the pointer left the plot
}

TEST_F(CTrendWaveTest, DoubleClickOnTheSameRecordNotifiesOnce)
{
    Load(200, 50);
    QSignalSpy spy(wave.get(), &CTrendWave::recordDoubleClicked);
    const TrendRect p = wave->GetPlotRect();
    const QPoint point(p.left + 100, p.top + 40);
    const int record = wave->HitTestRecord(point.x());
    Send(QEvent::MouseButtonDblClick, point, Qt::LeftButton);
    Send(QEvent::MouseButtonDblClick, point + QPoint(1, 5), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), -1);
    EXPECT_EQ(spy.at(0).at(1).toInt(), record);
    EXPECT_EQ(wave->State().selected, record);

    // This point is 200 pixels further right, on another record, so the signal comes again.
    Send(QEvent::MouseButtonDblClick, QPoint(p.left + 300, p.top + 40), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(CTrendWaveTest, FocusFrameIsDrawnAndRemoved)
{
    Load(200, 50);
    wave->activateWindow();
    // A widget only gets keyboard focus in the active window, so the click below depends on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(wave.get()));
    const TrendRect p = wave->GetPlotRect();
    Send(QEvent::MouseButtonPress, QPoint(p.left + 10, p.top + 10), Qt::LeftButton);
    ASSERT_TRUE(wave->hasFocus());
    EXPECT_EQ(At(wave->Image(), p.left - 1, p.top + 30), TrendRgb(0, 0, 255));
    EXPECT_EQ(At(wave->Image(), p.left - 2, p.top + 30), TrendRgb(0, 0, 255));
    // A render while focused keeps the frame.
    wave->SetBackColor(TrendRgb(250, 250, 250));
    EXPECT_EQ(At(wave->Image(), p.right + 1, p.top + 30), TrendRgb(0, 0, 255));

    wave->clearFocus();
    // The two columns return to different colours, black and grey, so painting one colour over the
    // frame would not pass.
    EXPECT_EQ(At(wave->Image(), p.left - 1, p.top + 30), TrendRgb(0, 0, 0));
    EXPECT_EQ(At(wave->Image(), p.left - 2, p.top + 30), TrendRgb(192, 192, 192));
}

TEST_F(CTrendWaveTest, ScrollBarMirrorsTheChartAndItsStepsScroll)
{
    Load(601, 500);
    QScrollBar* bar = wave->HorizontalBar();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    // Worked out, 599 - 500 + 1 = 100.
    EXPECT_EQ(bar->maximum(), 100);   // last thumb position of range 0..599, page 500
    EXPECT_EQ(bar->pageStep(), 500);
    const TrendRect p = wave->GetPlotRect();
    EXPECT_EQ(bar->geometry(), QRect(p.left, p.bottom - 16, p.Width(), 16));

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(wave->State().scrollPos, 25);
    EXPECT_EQ(bar->value(), 25);
    bar->setSliderPosition(80);   // a thumb drag
    EXPECT_EQ(wave->State().scrollPos, 80);
    // QAbstractSlider moves its slider position to 0 before it announces the action, so the bar
    // must be put back to 80 as well.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);   // the chart ignores it
    EXPECT_EQ(wave->State().scrollPos, 80);
    EXPECT_EQ(bar->value(), 80);

    wave->SetFont(10, 20);   // wider margins move the plot, and the bar with it
    wave->SetBackColor(TrendRgb(1, 1, 1));
    const TrendRect moved = wave->GetPlotRect();
    // Without a real shift of the plot, the geometry check below would prove nothing.
    ASSERT_NE(moved.left, p.left);
    EXPECT_EQ(bar->geometry(), QRect(moved.left, moved.bottom - 16, moved.Width(), 16));

    // 1000 visible records exceed the 601 loaded, so nothing is left to scroll and the position
    // falls from 80 to 0.
    wave->SetVisibleWidth(1000);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(wave->State().scrollPos, 0);
}

TEST_F(CTrendWaveTest, PaintingIsSuppressedForATinyPlot)
{
    Load(200, 50);
    // At normal size this pixel is the chart's own grey, which gives the later window colour its
    // meaning.
    EXPECT_EQ(At(wave->grab().toImage(), 5, 5), TrendRgb(192, 192, 192));
    wave->resize(110, 120);   // plot 24 pixels wide
    QApplication::processEvents();
    ASSERT_FALSE(wave->CanPaint());
    const QImage shot = wave->grab().toImage();
    const TrendColor window = TrendColor(wave->palette().window().color().rgb()) & 0xFFFFFFu;
    EXPECT_EQ(At(shot, 5, 5), window);
    EXPECT_EQ(At(shot, 60, 60), window);
}

TEST_F(CTrendWaveTest, TheScrollBarOffersNoMenuOfItsOwn)
{
    Load(2000, 100);
    QScrollBar* bar = wave->HorizontalBar();
    ASSERT_TRUE(bar->isVisible());
    const int position = wave->State().scrollPos;
    // A right click on the bar opens nothing (a menu would block here until closed).
    QWidget* popup = nullptr;
    // A menu's nested event loop would run this timer, which closes the popup so that the test
    // fails instead of hanging. With no menu it runs in processEvents below, while popup is still
    // in scope.
    QTimer::singleShot(0, [&popup] {
        popup = QApplication::activePopupWidget();
        if (popup != nullptr)
            popup->close();
    });
    const QPoint at(bar->width() - 5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QCoreApplication::sendEvent(bar, &event);
    QCoreApplication::processEvents();
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(wave->State().scrollPos, position);
}
