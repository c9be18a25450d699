// TrendChart: layout, the off-screen image and the full render.

#include "TrendChart.h"

#include "TrendDefaults.h"
#include "TrendImage.h"
#include "TrendRenderer.h"

#include <QFontMetrics>
#include <QPainter>

TrendRect TrendChart::ClientRect() const
{
    const QSize size = ClientSize();
    return {0, 0, size.width(), size.height()};
}

// With auto redraw off, changes gather in the model until a later layout and redraw. Layout comes
// first because the render draws with m_geometry.
void TrendChart::ApplyChanges()
{
    if (!State().autoRedraw)
        return;
    Layout();
    Redraw();
}

void TrendChart::Layout() { Layout(ClientRect()); }

void TrendChart::Layout(const TrendRect& rect)
{
    const TrendRect oldPlot = m_geometry.plot;
    // Stored before ScrollBarChanged, so that an override placing the bar reads the new plot.
    m_geometry = ComputeLayout(rect, State(), m_model.VisibleSeriesCount());
    if (m_geometry.plot != oldPlot)
        ScrollBarChanged();   // the bar follows the plot's bottom edge
}

void TrendChart::Redraw() { Redraw(QRect()); }

void TrendChart::Redraw(const QRect& invalidate)
{
    // The render is not given the cross hair, so the new frame has none and its position is
    // forgotten.
    m_crossHair = {-1, -1};
    const QSize size = ClientSize();
    if (size.width() > 0 && size.height() > 0) {
        if (m_image.size() != size)
            m_image = NewTrendImage(size);
        // The painter ends with this block, before Invalidate can lead to the image being shown.
        QPainter painter(&m_image);
        Render(painter);
    }
    Invalidate(invalidate);
}

void TrendChart::Render(QPainter& painter) { RenderScene(painter, true); }

void TrendChart::RenderWithoutReadout(QPainter& painter) { RenderScene(painter, false); }

void TrendChart::RenderScene(QPainter& painter, bool withReadout)
{
    ++m_renderCount;
    const int side = TrendSizes::kMarginChars * State().charWidth;
    // Catches a character width changed by SetFont since the last frame. This Layout takes the
    // client rectangle, replacing one passed to Layout(rect).
    if (side != State().margins.left || side != State().margins.right) {
        m_model.SetSideMargins(side);
        Layout();
    }

    const bool hasCurves = m_geometry.visibleSeries > 0 && State().pointCount > 0;
    if (hasCurves && withReadout) {
        // The cursor record is limited first, as BuildReadout reads it from the state. Without
        // curves m_readout keeps its old contents, and the renderer gets a null pointer instead.
        m_model.LimitCursorRecord();
        const QFontMetrics metrics(m_font);
        m_readout = BuildReadout(m_model, m_geometry, State().cursorRecord,
                                 [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
    }
    // Values written since the last frame reach the envelopes here, once a load.
    m_model.RefreshEnvelopes();
    painter.setFont(m_font);
    RenderTrend(painter, {State(), m_geometry, ClientRect(), HasFocus(),
                          hasCurves && withReadout ? &m_readout : nullptr, m_model.Envelopes(), m_bands,
                          m_selectionFirst, m_selectionEnd});
}

void TrendChart::SetBands(std::vector<TrendPlaceBand> bands)
{
    if (bands == m_bands)
        return;
    m_bands = std::move(bands);
    ApplyChanges();
}

void TrendChart::SetSpanSelection(int first, int end)
{
    // Every empty span becomes 0, 0, so going from (5, 5) to (9, 2) counts as no change and does
    // not redraw.
    if (end <= first)
        first = end = 0;
    if (first == m_selectionFirst && end == m_selectionEnd)
        return;
    m_selectionFirst = first;
    m_selectionEnd = end;
    ApplyChanges();
}

bool TrendChart::CanPaint() const
{
    // A null image is 0 by 0, so this is false until a frame has been rendered.
    return m_geometry.plotWidth >= TrendSizes::kMinPaintSize &&
           m_geometry.plotHeight >= TrendSizes::kMinPaintSize &&
           (m_image.width() > 1 || m_image.height() > 1);
}

void TrendChart::SetClientSize(QSize size)
{
    // Stored first, so that ClientSize gives the new size when OnSize runs.
    m_clientSize = size;
    OnSize();
}
