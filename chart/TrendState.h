#pragma once
// The whole stored state of a trend chart, with its defaults. TrendModel keeps
// it consistent; the layout, tick, read-out and drawing code only read it.

#include "TrendDefaults.h"
#include "TrendSeries.h"
#include "TrendValues.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct TrendMargins {
    int left = TrendSizes::kMarginChars * TrendDefaults::kFontWidth;
    int top = TrendSizes::kTopMargin;
    int right = TrendSizes::kMarginChars * TrendDefaults::kFontWidth;
    int bottom = TrendDefaults::kBottomMargin;
};

// How the chart reads its stamps (seconds since 1970): as absolute times shown on the local
// clock, or as wall-clock readings counted as if UTC, shown as they are (an instrument's own
// clock, which no zone or daylight saving touches).
enum class TrendStampClock { Local, Wall };

// A chart printed on white paper: the screen's label colours are meant for a black plot on a
// grey frame (olive Y labels read pale on paper), and its lowest Y label, centred on the plot's
// bottom edge, reaches into the X labels' row unless that row is set lower.
struct TrendPaperLook {
    TrendColor labelText = TrendRgb(0, 0, 0);
    TrendColor frame = TrendRgb(255, 255, 255);
    int xLabelGap = 0; // pixels between the plot's bottom and the X labels, within the bottom margin
};

struct TrendState {
    int seriesCount = 0;
    int pointCount = 0;
    int capacity = 0;
    std::vector<std::int64_t> stamps; // capacity + 2 entries once sized, none with a source
    // Lends the values and stamps instead of the arrays (SetDataSource); not owned.
    const TrendSource* source = nullptr;
    TrendStampClock stampClock = TrendStampClock::Local;
    // Records that have no reading (a monitoring session that lost its cable):
    // ascending, shared by all series, cleared by every sizing. Their values and
    // stamps keep whatever was written; the curves break there. Empty, as for
    // every recording, it costs nothing.
    std::vector<int> gaps;
    int currentSeries = 0;

    // X values count records: doubles count every one a session can hold exactly.
    double xMin = 0.0;
    double xMax = 0.0;
    int visibleWidth = TrendDefaults::kVisibleWidth;
    int scrollPos = 0;
    int scrollLineStep = 1;
    double scrollScale = 1.0;
    double xTickStep = TrendDefaults::kXTickStep;
    QString timeFormat = QString::fromLatin1(TrendDefaults::kTimeFormat);
    QString xName;

    std::array<int, 2> axisSeries{-1, -1};   // left, right
    int markerRadius = 0;
    TrendColor plotBack = TrendColors::kPlotBack;
    TrendColor frame = TrendColors::kFrame;
    TrendColor border = TrendColors::kBorder;
    TrendColor grid = TrendColors::kGrid;
    TrendMargins margins;
    // A chart on paper (see TrendPaperLook): every label in its one colour, and the X labels set
    // lower by xLabelGap pixels. None: on screen, the X labels black on the frame's grey and the
    // Y labels in their series' colour.
    std::optional<TrendColor> labelText;
    int xLabelGap = 0;
    int charWidth = TrendDefaults::kFontWidth;
    int charHeight = TrendDefaults::kFontHeight;
    std::array<int, TrendLimits::kReadoutWidthCount> readoutWidths = [] {
        std::array<int, TrendLimits::kReadoutWidthCount> w{};
        w.fill(TrendDefaults::kReadoutWidth);
        return w;
    }();

    bool autoRedraw = true;
    int selected = -1;
    int cursorRecord = 0;
    int firstVisible = 0;
    int visibleCount = 0;

    // A record's value and stamp, from the source or the chart's own arrays; 0 <= record <
    // pointCount, series allocated.
    float ValueAt(int s, int record) const
    {
        return source != nullptr ? source->Value(s, record) : series[std::size_t(s)].values[std::size_t(record)];
    }
    std::int64_t StampAt(int record) const
    {
        return source != nullptr ? source->Stamp(record) : stamps[std::size_t(record)];
    }
    TrendValues Values(int s) const
    {
        return source != nullptr ? TrendValues(source, s, std::size_t(pointCount))
                                 : TrendValues(std::span<const float>(series[std::size_t(s)].values.data(),
                                                                      std::size_t(pointCount)));
    }

    std::array<TrendSeries, TrendLimits::kMaxSeries> series = [] {
        std::array<TrendSeries, TrendLimits::kMaxSeries> s{};
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i].color = TrendColors::kPalette[i];
        return s;
    }();
};
