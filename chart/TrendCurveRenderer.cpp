#include "TrendCurveRenderer.h"

#include "TrendEnvelopeCurve.h"
#include "TrendPainting.h"
#include "TrendScale.h"
#include "TrendWideStroke.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

bool InRange(const TrendSeries& series, float value) { return value >= series.yMin && value <= series.yMax; }

// One limit line along its steps: level where a step holds, upright where the next begins,
// clipped to the curve area. A level outside the Y range is left out, as a straight line is.
void DrawSteppedLine(QPainter& painter, const TrendState& s, const TrendGeometry& g, const TrendSeries& series,
                     std::size_t line)
{
    const TrendRect& r = g.curve;
    const TrendXMap xmap(g.plot.left, g.plotWidth, s.scrollPos, s.visibleWidth);
    const TrendYMap ymap(r.top, r.bottom, series.yMin, series.yMax);
    const std::vector<TrendLimitStep>& steps = series.limitSteps;
    const auto column = [&](std::size_t k) {
        return k >= steps.size() ? r.right : std::clamp(xmap.Column(steps[k].x), r.left, r.right);
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const float value = steps[k].values[line];
        const int left = k == 0 ? r.left : column(k), right = column(k + 1);
        if (InRange(series, value) && right > left)
            painter.drawLine(left, ymap.Row(value), right, ymap.Row(value));
        if (k + 1 < steps.size() && right > r.left && right < r.right) {
            const float next = steps[k + 1].values[line];
            if (next != value && (InRange(series, value) || InRange(series, next)))
                painter.drawLine(right, ymap.ClampedRow(value), right, ymap.ClampedRow(next));
        }
    }
}

} // namespace

void DrawLimitLines(QPainter& painter, const TrendState& s, const TrendGeometry& g)
{
    const TrendRect& r = g.curve;
    // A wide pen reaches past the line's ends and half its width beside it: kept to the area.
    painter.save();
    painter.setClipRect(r.ToQRect());
    for (int i = 0; i < s.seriesCount; ++i) {
        const TrendSeries& series = s.series[std::size_t(i)];
        if (!series.allocated || !series.visible)
            continue;
        const TrendYMap map(r.top, r.bottom, series.yMin, series.yMax);
        for (std::size_t l = 0; l < series.limits.size(); ++l) {
            const TrendLimitLine& line = series.limits[l];
            if (!line.enabled)
                continue;
            painter.setPen(TrendPen(line.color, TrendSizes::kLimitLineWidth, line.penStyle));
            if (!series.limitSteps.empty()) {
                DrawSteppedLine(painter, s, g, series, l);
                continue;
            }
            if (line.value < series.yMin || line.value > series.yMax)
                continue;
            const int row = map.Row(line.value);
            painter.drawLine(r.left, row, r.right, row);   // the end pixel is left out
        }
    }
    painter.restore();
}

void DrawSelectionMark(QPainter& painter, QPoint p)
{
    // White in a black outline a pixel wide: seen on any plot colour and over any curve (a
    // shade of the series' colour was nearly lost on black).
    const int size = TrendSizes::kSelectionSize;
    const std::array<QPoint, 3> outer = {
        QPoint(p.x(), p.y() + 2),
        QPoint(p.x() - size - 2, p.y() - 2 * size - 1),
        QPoint(p.x() + size + 2, p.y() - 2 * size - 1),
    };
    painter.save();
    painter.setPen(TrendPen(TrendColors::kSelectionOutline, 1, kPenSolid));
    painter.setBrush(ToQColor(TrendColors::kSelectionOutline));
    painter.drawPolygon(outer.data(), int(outer.size()));
    painter.restore();
    painter.setPen(TrendPen(TrendColors::kSelectionFill, 1, kPenSolid));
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
// so a solid line goes out in short pieces. Neighbouring pieces share a whole
// segment: every joint is then inside some piece and drawn as one line would
// draw it, whatever a thin pen does at the ends of a line.
constexpr std::size_t kPieceSegments = 256;

void StrokeRun(QPainter& painter, std::span<const QPoint> run, bool solid, bool dot)
{
    if (run.size() < 2) {
        if (dot && run.size() == 1)
            painter.drawPoint(run[0]);
        return;
    }
    if (!solid) {   // one piece keeps the dash pattern running along the whole curve
        painter.drawPolyline(run.data(), int(run.size()));
        return;
    }
    for (std::size_t start = 0;; start += kPieceSegments - 1) {
        const std::size_t end = std::min(start + kPieceSegments, run.size() - 1);
        painter.drawPolyline(run.data() + start, int(end - start + 1));
        if (end == run.size() - 1)
            break;
    }
}

void StrokeRuns(QPainter& painter, const TrendStroke& stroke, bool solid)
{
    for (std::size_t k = 0; k < stroke.runEnds.size(); ++k)
        StrokeRun(painter, stroke.Run(k), solid, stroke.dots);
}

// Wide solid lines on a plain image: the covered pixels are worked out column
// by column and set directly. False when the image is not plain; nothing is
// drawn then.
bool FillWideLine(QPainter& painter, const TrendStroke& stroke, const TrendRect& clip, int penWidth,
                  TrendColor color)
{
    QImage* image = PlainImage(painter);
    if (image == nullptr)
        return false;
    const TrendRect area{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image->width()),
                         std::min(clip.bottom, image->height())};
    std::vector<TrendSpan> spans;
    spans.reserve(stroke.points.size() * 3);
    for (std::size_t k = 0; k < stroke.runEnds.size(); ++k) {
        const std::span<const QPoint> run = stroke.Run(k);
        if (run.size() > 1 || stroke.dots)
            AppendWideStroke(run, penWidth, area, spans);
    }
    const QRgb pixel = 0xFF000000u | color;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const TrendRowBits& row : CoveredRows(spans, area)) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + qsizetype(row.y) * stride) + row.x0;
        for (std::uint64_t b = row.bits; b != 0; b &= b - 1)
            line[std::countr_zero(b)] = pixel;
    }
    return true;
}

// Marker circles on a plain image: the painter draws one circle into a stamp,
// and its pixels are set around every marker. The painter rasterises a circle
// the same wherever a whole pixel moves it; drawn one by one, the circles of a
// dense curve took hundreds of milliseconds a frame.
bool StampMarkers(QPainter& painter, const std::vector<QPoint>& centres, int radius, const QPen& pen,
                  const TrendRect& clip)
{
    QImage* image = PlainImage(painter);
    if (image == nullptr)
        return false;
    const int reach = radius + pen.width() + 2;   // every pixel the circle can touch
    QImage stamp(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter circle(&stamp);
    circle.setPen(pen);
    circle.setBrush(Qt::NoBrush);
    circle.drawEllipse(QPoint(reach, reach), radius, radius);
    circle.end();
    std::vector<QPoint> offsets;
    for (int y = 0; y < stamp.height(); ++y)
        for (int x = 0; x < stamp.width(); ++x)
            if (qAlpha(stamp.pixel(x, y)) != 0)
                offsets.emplace_back(x - reach, y - reach);

    const TrendRect area{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, image->width()),
                         std::min(clip.bottom, image->height())};
    const QRgb pixel = 0xFF000000u | (pen.color().rgb() & 0xFFFFFFu);
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (QPoint c : centres) {
        for (QPoint o : offsets) {
            const long long x = (long long)c.x() + o.x();
            const long long y = (long long)c.y() + o.y();
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                reinterpret_cast<QRgb*>(bits + qsizetype(y) * stride)[x] = pixel;
        }
    }
    return true;
}

void DrawSeries(QPainter& painter, const TrendState& s, const TrendGeometry& g, int series,
                const TrendEnvelope* envelope)
{
    const TrendSeries& data = s.series[std::size_t(series)];
    const bool solid = ToQtPenStyle(data.penStyle) == Qt::SolidLine;
    const TrendStroke stroke =
        envelope != nullptr ? EnvelopeStroke(s, g, series, *envelope) : FullStroke(s, g, series, solid);
    if (stroke.points.empty())
        return;

    painter.save();
    painter.setClipRect(g.curve.ToQRect());
    painter.setPen(TrendPen(data.color, data.penWidth, data.penStyle));
    // Thin pens are quick to stroke, and exact; wide ones are filled here.
    const bool filled = envelope != nullptr && data.penWidth > 1 &&
                        FillWideLine(painter, stroke, g.curve, data.penWidth, data.color);
    if (!filled)
        StrokeRuns(painter, stroke, solid);
    const int r = s.markerRadius;
    const bool stamped = envelope != nullptr && !stroke.markers.empty() &&
                         StampMarkers(painter, stroke.markers, r, painter.pen(), g.curve);
    if (!stamped)
        for (QPoint p : stroke.markers)
            painter.drawEllipse(p, r, r);
    if (stroke.selected)
        DrawSelectionMark(painter, *stroke.selected);
    painter.restore();
}

} // namespace

void DrawCurves(QPainter& painter, const TrendState& s, const TrendGeometry& g)
{
    DrawCurves(painter, s, g, {});
}

void DrawCurves(QPainter& painter, const TrendState& s, const TrendGeometry& g,
                std::span<const TrendEnvelope> envelopes)
{
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < s.seriesCount; ++i) {
        const TrendSeries& series = s.series[std::size_t(i)];
        if (!series.allocated || !series.visible)
            continue;
        const bool solid = ToQtPenStyle(series.penStyle) == Qt::SolidLine;
        const bool current = std::size_t(i) < envelopes.size() &&
                             envelopes[std::size_t(i)].Covers(std::size_t(s.pointCount));
        DrawSeries(painter, s, g, i, solid && current ? &envelopes[std::size_t(i)] : nullptr);
    }
}
