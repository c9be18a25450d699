#pragma once
// Drawing of the X grid with its time labels and of one Y axis with its labels.

#include "TrendColor.h"
#include "TrendLayout.h"
#include "TrendTicks.h"

class QPainter;

void DrawXAxis(QPainter& painter, const TrendXAxis& axis, const TrendGeometry& geometry,
               TrendColor grid, TrendColor text);

void DrawYAxis(QPainter& painter, const TrendYAxis& axis, const TrendRect& rect, TrendColor grid,
               TrendColor text);
