#pragma once
// The full drawing pass of the chart, onto any painter: the window's off-screen
// image, an image for the clipboard or a file, or a test image.

#include "TrendBands.h"
#include "TrendEnvelope.h"
#include "TrendLayout.h"
#include "TrendReadout.h"
#include "TrendRect.h"
#include "TrendState.h"

#include <span>

class QPainter;

struct TrendScene {
    const TrendState& state;
    const TrendGeometry& geometry;
    TrendRect client;
    bool focused = false;
    const TrendReadout* readout = nullptr;   // null: no records or no visible series
    // The series' envelopes (TrendModel::Envelopes); none: curves from every record.
    std::span<const TrendEnvelope> envelopes = {};
    // Spans behind the curve (a survey's marks), and the records being chosen (end <= first:
    // none), by record places.
    std::span<const TrendPlaceBand> bands = {};
    int selectionFirst = 0;
    int selectionEnd = 0;
};

// Margins, border, focus frame, background, bands, X grid and labels, both Y axes,
// limit lines, curves and the read-out, in that order. The painter's font must
// be the label font.
void RenderTrend(QPainter& painter, const TrendScene& scene);
