#include "TrendAxisRenderer.h"

#include "TrendPainting.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <vector>

namespace {

// Grid lines are dotted pixel by pixel, every second pixel from start over
// length pixels: vertical lines at the given columns or horizontal ones at the
// given rows. A screen full of grid lines is a hundred thousand dots and more;
// set straight into a plain image they cost a fraction of drawing them as points.
void DrawDottedLines(QPainter& painter, const std::vector<int>& lines, bool vertical, int start, int length,
                     TrendColor color)
{
    if (lines.empty() || length <= 0)
        return;
    if (QImage* image = painter.hasClipping() ? nullptr : PlainImage(painter)) {
        const QRgb pixel = 0xFF000000u | color;
        uchar* bits = image->bits();
        const qsizetype stride = image->bytesPerLine();
        // Only the part inside the image.
        const int limit = vertical ? image->height() : image->width();
        const int across = vertical ? image->width() : image->height();
        int from = start;
        if (from < 0)
            from += ((-from + 1) / 2) * 2;   // keep the dots on start's parity
        const int to = std::min(start + length, limit);
        // Row by row: a vertical line's dots each sit on a row of their own, and
        // setting them line after line would evict cache line after cache line.
        std::vector<int> inside;
        for (int line : lines)
            if (line >= 0 && line < across)
                inside.push_back(line);
        for (int i = from; i < to; i += 2) {
            if (vertical) {
                QRgb* row = reinterpret_cast<QRgb*>(bits + qsizetype(i) * stride);
                for (int x : inside)
                    row[x] = pixel;
            } else {
                for (int y : inside)
                    reinterpret_cast<QRgb*>(bits + qsizetype(y) * stride)[i] = pixel;
            }
        }
        return;
    }
    std::vector<QPoint> dots;
    dots.reserve(lines.size() * std::size_t(length / 2 + 1));
    for (int line : lines)
        for (int i = start; i < start + length; i += 2)
            dots.emplace_back(vertical ? line : i, vertical ? i : line);
    QPen pen(ToQColor(color), 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPoints(dots.data(), int(dots.size()));
}

} // namespace

void DrawXAxis(QPainter& painter, const TrendXAxis& axis, const TrendGeometry& g, TrendColor grid,
               TrendColor text)
{
    DrawDottedLines(painter, axis.gridColumns, true, g.plot.top, g.plotHeight, grid);

    for (const TrendXLabel& label : axis.labels) {
        if (!label.drawn)
            continue;
        DrawBoxText(painter, label.box, Qt::AlignHCenter | Qt::AlignTop, label.lines.top, text,
                    false);
        if (label.lines.split)
            DrawBoxText(painter, label.box, Qt::AlignHCenter | Qt::AlignBottom, label.lines.bottom,
                        text, false);
    }
}

void DrawYAxis(QPainter& painter, const TrendYAxis& axis, const TrendRect& rect, TrendColor grid,
               TrendColor text)
{
    DrawDottedLines(painter, axis.gridRows, false, rect.left, rect.Width(), grid);

    for (const TrendYLabel& label : axis.labels)
        DrawBoxText(painter, label.box, label.align, label.text, text, false);
}
