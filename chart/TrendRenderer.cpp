/*
 * Paints a whole chart from a read-only scene, back to front, so that later layers cover earlier
 * ones. The axes are worked out anew in each pass: ComputeXAxis and ComputeYAxis turn state and
 * geometry into grid positions and label boxes, which the draw functions then put on the painter.
 * Nothing is kept between calls.
 */
#include "TrendRenderer.h"

#include "TrendAxisRenderer.h"
#include "TrendBandPainter.h"
#include "TrendCurveRenderer.h"
#include "TrendFrameRenderer.h"
#include "TrendPainting.h"
#include "TrendTicks.h"

#include <QPainter>

namespace {

void DrawYAxes(QPainter& painter, const TrendState& s, const TrendGeometry& g)
{
    // Only the left side gets grid rows from ComputeYAxis; a right axis brings labels alone, so
    // the two scales never draw competing grids.
    for (TrendSide side : {TrendSide::Left, TrendSide::Right}) {
        const int index = s.axisSeries[std::size_t(side)];
        // Until the client names the series of a side, that side stays empty.
        if (index < 0 || index >= s.seriesCount || !s.series[std::size_t(index)].allocated)
            continue;
        const TrendSeries& series = s.series[std::size_t(index)];
        TrendYAxisInput input;
        input.rect = g.curve;
        input.min = series.yMin;
        input.max = series.yMax;
        input.step = series.yTickStep;
        input.decimals = series.labelDecimals;
        input.side = side;
        input.charWidth = s.charWidth;
        input.charHeight = s.charHeight;
        // Makes ComputeYAxis move labels that stick out above or below the curve area.
        input.severalSeries = g.visibleSeries > 1;
        DrawYAxis(painter, ComputeYAxis(input), g.curve, s.grid, s.labelText.value_or(series.color));
    }
}

} // namespace

void RenderTrend(QPainter& painter, const TrendScene& scene)
{
    const TrendState& s = scene.state;
    const TrendGeometry& g = scene.geometry;
    painter.save();
    DrawMargins(painter, scene.client, s.margins, s.frame);
    DrawBorder(painter, g.plot, s.border);
    if (scene.focused)
        DrawFocusFrame(painter, g.plot, s.border, s.frame, true);
    FillRect(painter, g.plot, s.plotBack);
    if (!scene.bands.empty() || scene.selectionEnd > scene.selectionFirst) {
        const QRect area = g.curve.ToQRect();
        PaintTrendBands(painter, area,
                        TrendPixelBandsOf(scene.bands, g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth));
        // The selection takes the same mapping from record places to pixels as the bands, as a
        // span of one, so both stay aligned while scrolling. Its kind goes unread below, where
        // only the pixel edges are used.
        const TrendPlaceBand chosen{scene.selectionFirst, scene.selectionEnd, TrendBandKind::Note};
        for (const TrendPixelBand& p :
             TrendPixelBandsOf({&chosen, 1}, g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth))
            PaintTrendSelection(painter, area, p.left, p.right);
    }
    DrawXAxis(painter, ComputeXAxis(s, g), g, s.grid, s.labelText.value_or(TrendColors::kLabelText));
    DrawYAxes(painter, s, g);
    DrawLimitLines(painter, s, g);
    // The read-out depends on this test too: with no visible series or no records it is left out
    // even if the scene carries one.
    if (g.visibleSeries > 0 && s.pointCount > 0) {
        DrawCurves(painter, s, g, scene.envelopes);
        if (scene.readout)
            DrawReadout(painter, *scene.readout, s.frame);
    }
    painter.restore();
}
