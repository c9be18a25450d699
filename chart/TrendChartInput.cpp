// TrendChart: scrolling, mouse tracking, double-click selection and focus.

#include "TrendChart.h"

#include "TrendDefaults.h"
#include "TrendFrameRenderer.h"
#include "TrendHitTest.h"

#include <QFontMetrics>
#include <QPainter>

// Draws regardless of the auto redraw setting, since the image must match the new size. Layout and
// visible records come first because the render relies on both.
void TrendChart::OnSize()
{
    Layout();
    UpdateScrollBar(m_model, m_bar);
    ScrollBarChanged();
    m_model.UpdateVisibleRecords();
    Redraw();
}

void TrendChart::OnHScroll(TrendScrollAction action, int thumb)
{
    // The bar is reported even if the position did not move; only a real move costs a render.
    const bool moved = HandleScroll(m_model, m_bar, action, thumb);
    ScrollBarChanged();
    if (moved)
        Redraw();
}

bool TrendChart::OnMouseMove(int x, int y)
{
    const int minimum = TrendSizes::kMinPaintSize;
    if (m_geometry.plotHeight < minimum || m_geometry.plotWidth < minimum ||
        State().visibleWidth <= 0 || State().pointCount <= 0)
        return false;
    TrackMouse(x, y);
    return true;
}

int TrendChart::HitTestRecord(int x) const { return ::HitTestRecord(State(), m_geometry, x).record; }

QRect TrendChart::CrossHairRect(int column) const
{
    return QRect(column, m_geometry.plot.top, 1, m_geometry.plotHeight);
}

// Drawing the XOR line a second time restores the pixels under it. This works only while
// m_crossHair names the column actually on the image, so it is reset at once.
void TrendChart::EraseCrossHair(QPainter& painter)
{
    if (m_crossHair.x() == -1)
        return;
    DrawCrossHair(painter, m_crossHair.x(), m_geometry.plot.top, m_geometry.plotHeight);
    Invalidate(CrossHairRect(m_crossHair.x()));
    m_crossHair = {-1, -1};
}

// Takes the record as an argument because TrackMouse stores the cursor record only after this
// call.
void TrendChart::RefreshReadout(QPainter& painter, int record)
{
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    m_readout = BuildReadout(m_model, m_geometry, record,
                             [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
    DrawReadout(painter, m_readout, State().frame);
    Invalidate(m_readout.strip.ToQRect());
}

void TrendChart::TrackMouse(int x, int y)
{
    // Tracking never renders: it XORs the cross-hair on the image and repaints
    // the read-out boxes, and only the pixels it touched are repainted.
    if (State().visibleWidth <= 0 || State().pointCount <= 0 || m_image.isNull())
        return;
    TrendHit hit;
    if (TrackingArea(m_geometry, m_bar.Shown()).Contains(x, y))
        hit = ::HitTestRecord(State(), m_geometry, x);

    if (hit.record < 0) {
        if (m_crossHair.x() != -1) {
            QPainter painter(&m_image);
            EraseCrossHair(painter);
        }
        return;
    }
    // Movement within one column, such as straight up or down, changes nothing, so the stored y
    // remains that of the moment the column was entered.
    if (hit.column == m_crossHair.x())
        return;
    QPainter painter(&m_image);
    // The old line goes first, as its column is known only from m_crossHair, which is overwritten
    // below.
    EraseCrossHair(painter);
    DrawCrossHair(painter, hit.column, m_geometry.plot.top, m_geometry.plotHeight);
    Invalidate(CrossHairRect(hit.column));
    m_crossHair = {hit.column, y};
    RefreshReadout(painter, hit.record);
    m_model.SetCursorRecord(hit.record);
}

void TrendChart::OnLeftDoubleClick(int x)
{
    // One plot area serves all series, so no single series is under the pointer.
    const std::pair<int, int> pair{-1, HitTestRecord(x)};
    // The first member is the same for every click, so the record decides: a second double-click
    // on the same record neither notifies nor redraws.
    if (pair == m_lastDoubleClick)
        return;
    m_lastDoubleClick = pair;
    m_model.SetSelected(pair.second);
    NotifyDoubleClick(pair.first, pair.second);
    m_crossHair = {-1, -1};
    // The whole image is rendered again, but only the plot is reported for repainting.
    Redraw(m_geometry.plot.ToQRect());
}

void TrendChart::OnSetFocus()
{
    if (!m_image.isNull()) {
        QPainter painter(&m_image);
        // Painted over the existing image, so a change of focus needs no render.
        DrawFocusFrame(painter, m_geometry.plot, State().border, State().frame, true);
    }
    Invalidate(QRect());
}

void TrendChart::OnKillFocus()
{
    if (!m_image.isNull()) {
        QPainter painter(&m_image);
        DrawFocusFrame(painter, m_geometry.plot, State().border, State().frame, false);
    }
    Invalidate(QRect());
}
