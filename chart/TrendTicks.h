#pragma once
// Tick positions, grid lines and label boxes of both axes, as values: the
// drawing code only paints what these return.

#include "TrendLayout.h"
#include "TrendRect.h"
#include "TrendState.h"
#include "TrendText.h"

#include <QString>
#include <Qt>
#include <vector>

struct TrendXTick {
    double value = 0.0;
    int column = 0;
    TrendRect box;           // label box measured in the first pass
};

struct TrendXLabel {
    double value = 0.0;
    int column = 0;
    QString text;
    TrendLabelLines lines;
    TrendRect box;
    bool drawn = false;
};

struct TrendXAxis {
    std::vector<TrendXTick> ticks;      // first pass: ticks up to the plot's right end
    std::vector<int> gridColumns;
    bool overlap = false;               // some first-pass labels touch or overlap
    std::vector<TrendXLabel> labels;    // second pass, one tick further; drawn or thinned
};

// X ticks every X tick step from the first multiple at or right of the scroll
// position. Crowded labels are thinned to the first and the last, and a label
// that repeats the last drawn text is left out, as is one that would come within
// a character of the label drawn before it or reach outside the geometry's client
// rectangle.
TrendXAxis ComputeXAxis(const TrendState& state, const TrendGeometry& geometry);

struct TrendYLabel {
    float value = 0.0f;
    int row = 0;
    QString text;
    TrendRect box;
    Qt::Alignment align;
};

struct TrendYAxis {
    std::vector<int> gridRows;
    std::vector<TrendYLabel> labels;
};

enum class TrendSide { Left = 0, Right = 1 };

struct TrendYAxisInput {
    TrendRect rect;          // the series' curve area
    float min = 0.0f;
    float max = 0.0f;
    float step = 0.0f;
    int decimals = 0;
    TrendSide side = TrendSide::Left;
    int charWidth = 0;
    int charHeight = 0;
    bool severalSeries = false;   // labels at the ends are then kept off the neighbours' areas
};

// Y ticks from min (not from a multiple of the step) up to max; the grid belongs
// to the left axis only.
TrendYAxis ComputeYAxis(const TrendYAxisInput& input);
