#pragma once
// Paints a survey's bands and a span being chosen onto any painter: the chart on screen, the
// companion's plot and the report's trend share it. Only the painter, the area and the columns
// come in.

#include "TrendBands.h"

#include <QRect>
#include <span>

class QPainter;

// Excluded spans hatched grey, residual blue, specific orange, all over the area's height;
// notes a thin bar along its top. Drawn before the curve, which stays readable over them.
void PaintTrendBands(QPainter& painter, const QRect& area, std::span<const TrendPixelBand> bands);

// The span the user is choosing: a light veil with edges, seen on the dark plot and on paper.
void PaintTrendSelection(QPainter& painter, const QRect& area, int left, int right);
