#pragma once
// Drawing of everything around the curves: margins, border and focus frame, the
// read-out row and the XOR cross-hair.

#include "TrendColor.h"
#include "TrendReadout.h"
#include "TrendRect.h"
#include "TrendState.h"

class QPainter;

void DrawMargins(QPainter& painter, const TrendRect& client, const TrendMargins& margins,
                 TrendColor frame);

// 1-pixel border just outside the plot.
void DrawBorder(QPainter& painter, const TrendRect& plot, TrendColor border);

// Focused: the border and one more outline outside it in the focus colour.
// Unfocused: the border again and the outer outline back in the frame colour.
void DrawFocusFrame(QPainter& painter, const TrendRect& plot, TrendColor border, TrendColor frame,
                    bool focused);

void DrawReadout(QPainter& painter, const TrendReadout& readout, TrendColor frame);

// Vertical line in XOR mode: drawing it twice restores the pixels.
void DrawCrossHair(QPainter& painter, int column, int top, int height);
