/*
 * Turns a digit into a bit mask and the mask into filled polygons. SegmentsOfDigit looks the mask
 * up; DrawSegments lays out the bars' centre lines in an upright box, picks a colour for each bar
 * and has Bar build its outline, which Slant leans point by point. DrawSegmentDot leans a square
 * in the same way, so a dot given a digit's slant and pivot lines up with that digit. No state is
 * kept between calls, and the painter gets its own pen and brush back.
 */
#include "SevenSegment.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const unsigned kDigitSegments[10] = {
    SegA | SegB | SegC | SegD | SegE | SegF,        // 0
    SegB | SegC,                                    // 1
    SegA | SegB | SegG | SegE | SegD,               // 2
    SegA | SegB | SegG | SegC | SegD,               // 3
    SegF | SegG | SegB | SegC,                      // 4
    SegA | SegF | SegG | SegC | SegD,               // 5
    SegA | SegF | SegG | SegE | SegC | SegD,        // 6
    SegA | SegB | SegC,                             // 7
    SegAll,                                         // 8
    SegA | SegB | SegC | SegD | SegF | SegG,        // 9
};

// Moves a point sideways only, so heights stay as laid out: with amount 0.07 and pivotY 18.5, a
// point at y 4 moves 1.015 to the right and one at y 33 as far to the left.
struct Slant {
    double amount;
    double pivotY;
    QPointF operator()(double x, double y) const { return {x + amount * (pivotY - y), y}; }
};

// A bar between two centre points, pointed at both ends, shortened by the gap.
QPolygonF Bar(QPointF from, QPointF to, double thickness, double gap, const Slant &slant)
{
    const double h = thickness / 2.0;
    QPolygonF poly;
    // The exact comparison holds because DrawSegments builds both ends of a horizontal bar from
    // one variable. Ends must come left to right or top to bottom, or the gap would lengthen the
    // bar.
    if (from.y() == to.y()) { // horizontal
        const double x1 = from.x() + gap, x2 = to.x() - gap, y = from.y();
        poly << slant(x1, y) << slant(x1 + h, y - h) << slant(x2 - h, y - h) << slant(x2, y)
             << slant(x2 - h, y + h) << slant(x1 + h, y + h);
    } else { // vertical
        const double y1 = from.y() + gap, y2 = to.y() - gap, x = from.x();
        poly << slant(x, y1) << slant(x + h, y1 + h) << slant(x + h, y2 - h) << slant(x, y2)
             << slant(x - h, y2 - h) << slant(x - h, y1 + h);
    }
    return poly;
}

} // namespace

unsigned SegmentsOfDigit(int digit)
{
    return digit >= 0 && digit <= 9 ? kDigitSegments[digit] : 0u;
}

void DrawSegments(QPainter &painter, const QRectF &box, unsigned litSegments, const SegmentStyle &style)
{
    const double t = style.thickness;
    // Centre lines lie half a thickness inside the box, so before the lean the bars' outer edges
    // touch its sides.
    const double l = box.left() + t / 2.0, r = box.right() - t / 2.0;
    const double top = box.top() + t / 2.0, bottom = box.bottom() - t / 2.0;
    const double mid = (top + bottom) / 2.0;
    const Slant slant{style.slant, box.center().y()};

    const struct {
        SegmentBit bit;
        QPointF from, to;
    } bars[] = {
        {SegA, {l, top}, {r, top}},       {SegB, {r, top}, {r, mid}},
        {SegC, {r, mid}, {r, bottom}},    {SegD, {l, bottom}, {r, bottom}},
        {SegE, {l, mid}, {l, bottom}},    {SegF, {l, top}, {l, mid}},
        {SegG, {l, mid}, {r, mid}},
    };
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const auto &b : bars) {
        const bool lit = (litSegments & b.bit) != 0;
        const QColor &colour = lit ? style.lit : style.unlit;
        if (!colour.isValid())
            continue;
        painter.setBrush(colour);
        painter.drawPolygon(Bar(b.from, b.to, t, style.gap, slant));
    }
    painter.restore();
}

void DrawSegmentDot(QPainter &painter, double cx, double cy, double size, double slant, double pivotY,
                    const QColor &colour)
{
    const Slant s{slant, pivotY};
    const double h = size / 2.0;
    QPolygonF poly;
    poly << s(cx - h, cy - h) << s(cx + h, cy - h) << s(cx + h, cy + h) << s(cx - h, cy + h);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(poly);
    painter.restore();
}
