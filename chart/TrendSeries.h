#pragma once
// One series slot of the trend chart.

#include "TrendColor.h"
#include "TrendDefaults.h"

#include <QString>
#include <array>
#include <vector>

struct TrendLimitLine {
    bool enabled = false;
    float value = 0.0f;
    TrendColor color = 0;
    int penStyle = kPenSolid;
};

// Where both limit lines of a series take other values: from X coordinate x on (a record's
// index), up to the next step's x.
struct TrendLimitStep {
    double x = 0.0; // a year's record indices lie past the integers a float holds exactly
    std::array<float, 2> values{};
};

struct TrendSeries {
    TrendColor color = 0;
    int penWidth = 1;
    int penStyle = kPenSolid;
    bool allocated = false;
    std::vector<float> values;   // capacity + 2 entries while allocated
    float yMin = TrendDefaults::kYMin;
    float yMax = TrendDefaults::kYMax;
    float yTickStep = TrendDefaults::kYTickStep;
    bool visible = false;
    QString name;
    QString unit;
    int readoutDecimals = 0;
    int labelDecimals = 0;
    std::array<TrendLimitLine, 2> limits{};
    // Empty: each limit line is straight at its value. Otherwise the lines step at these X
    // coordinates, in order, and their values are the steps' (the first holds left of its x too).
    std::vector<TrendLimitStep> limitSteps;
};
