#include "TrendAxisRenderer.h"

#include "TrendPainting.h"

#include <QPainter>
#include <QPoint>
#include <vector>

namespace {

// Grid lines are dotted pixel by pixel, every second pixel.
void DrawDots(QPainter& painter, const std::vector<QPoint>& dots, TrendColor color)
{
    if (dots.empty())
        return;
    QPen pen(ToQColor(color), 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPoints(dots.data(), int(dots.size()));
}

} // namespace

void DrawXAxis(QPainter& painter, const TrendXAxis& axis, const TrendGeometry& g, TrendColor grid,
               TrendColor text)
{
    std::vector<QPoint> dots;
    for (int column : axis.gridColumns)
        for (int y = g.plot.top; y < g.plot.top + g.plotHeight; y += 2)
            dots.emplace_back(column, y);
    DrawDots(painter, dots, grid);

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
    std::vector<QPoint> dots;
    for (int row : axis.gridRows)
        for (int x = rect.left; x < rect.right; x += 2)
            dots.emplace_back(x, row);
    DrawDots(painter, dots, grid);

    for (const TrendYLabel& label : axis.labels)
        DrawBoxText(painter, label.box, label.align, label.text, text, false);
}
