#pragma once
// The LCD look shared by the meter face and the two digit strips: colours, and one drawing
// routine per strip cell, so that the face's unlit placeholders and the lit digits the meter
// copies from the strips have exactly the same shapes.

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace LcdArt {

QColor Glass();   // the LCD colour the meter fills its digit boxes with
QColor Ghost();   // unlit segments
QColor Ink();     // lit segments and printed legends

// A clock cell (19 x 37) with its top-left corner at origin: digit 0-9 lit, -1 all unlit.
void DrawSmallDigit(QPainter &painter, QPointF origin, int digit);
// A clock colon cell (13 x 37); lit or unlit.
void DrawSmallColon(QPainter &painter, QPointF origin, bool lit);
// A reading cell (58 x 120): digit 0-9 lit; -1 all unlit; -2 only the "1" bars unlit.
void DrawLargeDigit(QPainter &painter, QPointF origin, int digit);
// A decimal point cell (20 x 120): the point keeps to the cell's right part, which lies in the
// gap between two digit boxes when the meter draws it 22 pixels left of the next box.
void DrawLargePoint(QPainter &painter, QPointF origin, bool lit);

// The strips the meter slices: 209 x 37 on the LCD colour; 610 x 120 on white.
QImage SmallDigitStrip();
QImage LargeDigitStrip();

} // namespace LcdArt
