#pragma once
// Drawing of limit lines, curves with their markers, and the selection mark.

#include "TrendCurve.h"
#include "TrendLayout.h"
#include "TrendState.h"

class QPainter;

// Horizontal reference lines of every visible series whose value lies within
// the series' Y range.
void DrawLimitLines(QPainter& painter, const TrendState& state, const TrendGeometry& geometry);

// Every visible series, clipped to its curve area.
void DrawCurves(QPainter& painter, const TrendState& state, const TrendGeometry& geometry);

// Downward triangle above the point, four outlines deep.
void DrawSelectionMark(QPainter& painter, QPoint point, TrendColor color);
