#pragma once
// Small drawing primitives shared by the chart's draw functions: solid fills,
// 1-pixel outlines, pens in the client's pen styles, and text in a box.

#include "TrendColor.h"
#include "TrendRect.h"

#include <QPen>
#include <QString>
#include <Qt>

class QImage;
class QPainter;

Qt::PenStyle ToQtPenStyle(int style);

// Thin pens leave out a line's end pixel, so that joined segments and lines
// across a rectangle [left, right) cover each pixel once; wide pens are round.
QPen TrendPen(TrendColor color, int width, int style);

void FillRect(QPainter& painter, const TrendRect& rect, TrendColor color);

// Outline along the rectangle's left and top edges and its right - 1 column and
// bottom - 1 row.
void DrawOutline(QPainter& painter, const TrendRect& rect, TrendColor color);

// One line of text aligned in a box; clip false lets it run past the box.
void DrawBoxText(QPainter& painter, const TrendRect& box, Qt::Alignment align, const QString& text,
                 TrendColor color, bool clip);

// The image a painter paints on, when setting its pixels directly looks exactly
// as the painter would paint them in an opaque colour: a 32-bit image, painted
// without transform, opacity, composition or antialiasing, not sharing its pixels
// with a copy
// (the first write would copy them away from the painter). Null otherwise;
// callers then draw through the painter. Clipping is the caller's to respect.
QImage* PlainImage(QPainter& painter);
