#include "TrendCurveRenderer.h"

#include "TrendPainting.h"
#include "TrendScale.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

void DrawLimitLines(QPainter& painter, const TrendState& s, const TrendGeometry& g)
{
    const TrendRect& r = g.curve;
    for (int i = 0; i < s.seriesCount; ++i) {
        const TrendSeries& series = s.series[std::size_t(i)];
        if (!series.allocated || !series.visible)
            continue;
        const TrendYMap map(r.top, r.bottom, series.yMin, series.yMax);
        for (const TrendLimitLine& line : series.limits) {
            if (!line.enabled || line.value < series.yMin || line.value > series.yMax)
                continue;
            const int row = map.Row(line.value);
            painter.setPen(TrendPen(line.color, 1, line.penStyle));
            painter.drawLine(r.left, row, r.right, row);   // the end pixel is left out
        }
    }
}

void DrawSelectionMark(QPainter& painter, QPoint p, TrendColor color)
{
    painter.setPen(TrendPen(color, 1, kPenSolid));
    const int size = TrendSizes::kSelectionSize;
    for (int j = 0; j < size; ++j) {
        const std::array<QPoint, 4> outline = {
            QPoint(p.x(), p.y() - j),
            QPoint(p.x() - size + j, p.y() - 2 * size + j),
            QPoint(p.x() + size - j, p.y() - 2 * size + j),
            QPoint(p.x(), p.y() - j),
        };
        painter.drawPolyline(outline.data(), int(outline.size()));
    }
}

namespace {

// Wide pens stroke long polylines in time that grows faster than their length,
// so a dense solid curve goes out in short pieces. Neighbouring pieces share a
// whole segment: every joint is then inside some piece and drawn as one line
// would draw it, whatever a thin pen does at the ends of a line.
constexpr std::size_t kPieceSegments = 256;

void DrawLine(QPainter& painter, const std::vector<QPoint>& points, bool solid)
{
    if (points.size() < 2)
        return;
    if (!solid) {   // one piece keeps the dash pattern running along the whole curve
        painter.drawPolyline(points.data(), int(points.size()));
        return;
    }
    const std::vector<QPoint> thin = ColumnExtremes(points);
    for (std::size_t start = 0;; start += kPieceSegments - 1) {
        const std::size_t end = std::min(start + kPieceSegments, thin.size() - 1);
        painter.drawPolyline(thin.data() + start, int(end - start + 1));
        if (end == thin.size() - 1)
            break;
    }
}

} // namespace

void DrawCurves(QPainter& painter, const TrendState& s, const TrendGeometry& g)
{
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < s.seriesCount; ++i) {
        const TrendSeries& series = s.series[std::size_t(i)];
        if (!series.allocated || !series.visible)
            continue;
        const TrendCurve curve = ComputeCurve(s, g, i);
        if (curve.points.empty())
            continue;

        painter.save();
        painter.setClipRect(g.curve.ToQRect());
        painter.setPen(TrendPen(series.color, series.penWidth, series.penStyle));
        DrawLine(painter, curve.points, ToQtPenStyle(series.penStyle) == Qt::SolidLine);
        const int r = s.markerRadius;
        for (int index : curve.markers)
            painter.drawEllipse(curve.points[std::size_t(index)], r, r);
        if (curve.selected)
            DrawSelectionMark(painter, *curve.selected, TrendShiftedColor(series.color));
        painter.restore();
    }
}
