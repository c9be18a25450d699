/*
 * Joins a toolkit-neutral chart to Qt. Widget events are translated into calls on the TrendChart
 * base, which does the hit testing, scrolling and drawing into its image, and calls back through
 * overrides such as Invalidate and ScrollBarChanged when the widget has to follow. Painting only
 * copies that image. Scrolling runs in a circle: the bar reports an action, the chart works out
 * the position, and ScrollBarChanged writes it back to the bar with signals blocked. A Shift drag
 * lives in m_dragAnchor from press to release.
 */
#include "CTrendWave.h"

#include "TrendDefaults.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CTrendWave::CTrendWave(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so paintEvent has to fill every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the cross-hair would stand
    // still otherwise.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);

    // The bar sits along the plot's bottom edge and is shown only while needed.
    m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_pScrollBar->setGeometry(0, 0, TrendSizes::kScrollBarInitialWidth,
                              TrendSizes::kScrollBarHeight);
    m_pScrollBar->setFocusPolicy(Qt::NoFocus);
    // The bar's own menu ("Scroll here", "Left edge" ...) would move the thumb without the
    // chart: only the chart's arithmetic moves it.
    m_pScrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollBar->installEventFilter(this);
    m_pScrollBar->hide();
    connect(m_pScrollBar, &QAbstractSlider::actionTriggered, this, &CTrendWave::OnBarAction);
    Layout();
}

CTrendWave::~CTrendWave() = default;

QSize CTrendWave::ClientSize() const { return size(); }

bool CTrendWave::HasFocus() const { return hasFocus(); }

void CTrendWave::Invalidate(const QRect& rect)
{
    // A null rectangle stands for the whole widget.
    if (rect.isNull())
        update();
    else
        update(rect);
}

void CTrendWave::ScrollBarChanged()
{
    const TrendScrollBar& bar = ScrollBarState();
    // Setting the slider position of a tracking bar emits actionTriggered, which would come back
    // through OnBarAction as a thumb move. The range goes in before the position because Qt clamps
    // the position to the range in force.
    const QSignalBlocker blocker(m_pScrollBar);
    m_pScrollBar->setRange(bar.Min(), bar.MaxPos());
    m_pScrollBar->setPageStep(std::max(bar.Page(), 1));
    m_pScrollBar->setSingleStep(1);
    m_pScrollBar->setSliderPosition(bar.Pos());
    const TrendRect& plot = Geometry().plot;
    m_pScrollBar->setGeometry(plot.left, plot.bottom - TrendSizes::kScrollBarHeight,
                              std::max(plot.Width(), 0), TrendSizes::kScrollBarHeight);
    m_pScrollBar->setVisible(bar.Shown());
}

void CTrendWave::NotifyDoubleClick(int series, int record)
{
    Q_EMIT recordDoubleClicked(series, record);
}

void CTrendWave::OnBarAction(int action)
{
    // Qt has already moved the slider; the chart decides where it really goes.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: OnHScroll(TrendScrollAction::LineRight, 0); break;
    case QAbstractSlider::SliderSingleStepSub: OnHScroll(TrendScrollAction::LineLeft, 0); break;
    case QAbstractSlider::SliderPageStepAdd: OnHScroll(TrendScrollAction::PageRight, 0); break;
    case QAbstractSlider::SliderPageStepSub: OnHScroll(TrendScrollAction::PageLeft, 0); break;
    // While actionTriggered is being sent, value() still holds the old position; only
    // sliderPosition() has the thumb's new one.
    case QAbstractSlider::SliderMove:
        OnHScroll(TrendScrollAction::ThumbTrack, m_pScrollBar->sliderPosition());
        break;
    case QAbstractSlider::SliderToMinimum: OnHScroll(TrendScrollAction::ToLeft, 0); break;
    case QAbstractSlider::SliderToMaximum: OnHScroll(TrendScrollAction::ToRight, 0); break;
    default: break;
    }
}

void CTrendWave::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!CanPaint()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // Source and target are the same rectangle, so the image lies unscaled at the origin. If the
    // image is 380 wide and the exposed area 400, 380 columns are copied and the loop fills the
    // other 20.
    const QRect area = event->rect() & Image().rect();
    painter.drawImage(area, Image(), area);
    for (const QRect& rest : QRegion(event->rect()).subtracted(area))
        painter.fillRect(rest, palette().window());
}

void CTrendWave::resizeEvent(QResizeEvent* event)
{
    // size() already gives the new size here, so OnSize can rely on ClientSize.
    QWidget::resizeEvent(event);
    OnSize();
}

// Mouse events end here: passed on, they would reach the parent form.
void CTrendWave::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_dragAnchor >= 0 && (event->buttons() & Qt::LeftButton))
        DragSpanTo(p.x());
    OnMouseMove(p.x(), p.y());
    event->accept();
}

// The span is half-open and always includes the anchor: with the anchor at 12, a pointer over
// record 9 gives 9 to 13, and one over 12 gives 12 to 13. Where no record is hit, the last span
// stays.
void CTrendWave::DragSpanTo(int x)
{
    const int plotLeft = Geometry().plot.left;
    const int plotRight = plotLeft + std::max(Geometry().plotWidth, 1) - 1;
    // Past the plot's edges the span runs on to its first or last visible record.
    const int record = HitTestRecord(std::clamp(x, plotLeft, plotRight));
    if (record < 0)
        return;
    SetSpanSelection(std::min(record, m_dragAnchor), std::max(record, m_dragAnchor) + 1);
}

void CTrendWave::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragAnchor >= 0) {
        DragSpanTo(event->position().toPoint().x());
        // Cleared before the signal goes out, so that a slot connected to spanChosen finds the
        // drag already over.
        m_dragAnchor = -1;
        const auto [first, end] = SpanSelection();
        Q_EMIT spanChosen(first, end);
    }
    event->accept();
}

void CTrendWave::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextMenuAsked(event->globalPos());
    event->accept();
}

void CTrendWave::TakeFocus()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void CTrendWave::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        TakeFocus();
        const QPoint p = event->position().toPoint();
        const int record = HitTestRecord(p.x());
        // A Shift press that hits no record falls through to the branch below and clears the span
        // like a plain click. The clearing is signalled only if there was a span.
        if ((event->modifiers() & Qt::ShiftModifier) && record >= 0) {
            m_dragAnchor = record;
            SetSpanSelection(record, record + 1);
        } else if (SpanSelection().second > SpanSelection().first) {
            SetSpanSelection(0, 0);
            Q_EMIT spanChosen(0, 0);
        }
        TrackMouse(p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        TakeFocus();
    }
    event->accept();
}

void CTrendWave::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends this event in place of the second press, so mousePressEvent has not run for it.
    TakeFocus();
    OnLeftDoubleClick(event->position().toPoint().x());
    event->accept();
}

void CTrendWave::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    OnSetFocus();
}

void CTrendWave::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    OnKillFocus();
}

bool CTrendWave::eventFilter(QObject* watched, QEvent* event)
{
    // The chart does nothing with the wheel, and neither does its scroll bar.
    if (watched == m_pScrollBar && event->type() == QEvent::Wheel) {
        // Returning true keeps the event from the bar, while ignoring it lets Qt offer the wheel
        // to the parent widgets.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
