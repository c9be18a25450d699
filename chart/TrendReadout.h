#pragma once
// The read-out row above the plot: the time of the cursor record and each
// visible series' value there, in boxes right-aligned to the plot.

#include "TrendColor.h"
#include "TrendLayout.h"
#include "TrendModel.h"
#include "TrendRect.h"

#include <QString>
#include <functional>
#include <vector>

struct TrendReadoutBox {
    TrendRect name;
    TrendRect value;
    QString nameText;
    QString valueText;
    TrendColor nameColor = 0;
};

struct TrendReadout {
    TrendRect strip;                     // cleared behind the boxes
    TrendReadoutBox x;
    std::vector<TrendReadoutBox> series; // one per visible series, in slot order
};

// Width in pixels of a text in the label font.
using TrendMeasure = std::function<int(const QString&)>;

TrendReadout BuildReadout(const TrendModel& model, const TrendGeometry& geometry, int record,
                          const TrendMeasure& measure);
