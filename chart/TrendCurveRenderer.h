#pragma once
// Drawing of limit lines, curves with their markers, and the selection mark.

#include "TrendCurve.h"
#include "TrendEnvelope.h"
#include "TrendLayout.h"
#include "TrendState.h"

#include <span>

class QPainter;

// Horizontal reference lines of every visible series whose value lies within
// the series' Y range.
void DrawLimitLines(QPainter& painter, const TrendState& state, const TrendGeometry& geometry);

// Every visible series, clipped to its curve area, from all its visible records.
void DrawCurves(QPainter& painter, const TrendState& state, const TrendGeometry& geometry);

// The same picture from the series' envelopes (indexed by series): a solid curve
// whose envelope covers its readings is drawn from at most a handful of points a
// pixel column. Dashed curves keep every point, their pattern runs along all of
// them; a series without a current envelope is drawn from all its records.
void DrawCurves(QPainter& painter, const TrendState& state, const TrendGeometry& geometry,
                std::span<const TrendEnvelope> envelopes);

// Downward triangle above the point, four outlines deep, white in a one-pixel black outline.
void DrawSelectionMark(QPainter& painter, QPoint point);
