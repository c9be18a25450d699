#pragma once
// Spans of time drawn as bands behind the curve (a survey's marks), pure. A band holds the
// records whose time is at or after its start and before its end; the X axis counts records, so
// a band is first a run of record places, then, for one plot and scroll position, a run of pixel
// columns clipped to the plot: each record owns the columns from its own up to the next one's,
// as the hit test gives them, and a band never narrower than one column stays visible.

#include "TrendRect.h"

#include <cstdint>
#include <span>
#include <vector>

enum class TrendBandKind { Excluded, Residual, Specific, Note };

struct TrendTimeBand {
    std::int64_t fromMs = 0; // ms since 1970 UTC, the end not included
    std::int64_t toMs = 0;
    TrendBandKind kind = TrendBandKind::Note;
};

struct TrendPlaceBand {
    int first = 0; // records first .. end - 1
    int end = 0;
    TrendBandKind kind = TrendBandKind::Note;
    bool operator==(const TrendPlaceBand&) const = default;
};

struct TrendPixelBand {
    int left = 0; // columns left .. right - 1
    int right = 0;
    TrendBandKind kind = TrendBandKind::Note;
    bool operator==(const TrendPixelBand&) const = default;
};

// The records each band holds; times: each record's, seconds since 1970 UTC, never decreasing.
// Bands that hold no record are left out; the others keep their order.
std::vector<TrendPlaceBand> TrendPlaceBandsOf(std::span<const std::int64_t> times, std::span<const TrendTimeBand> bands);

// The columns of the bands in a plot whose left column shows X value scrollPos and whose right
// column scrollPos + visibleWidth, clipped to it; bands outside the plot are left out.
std::vector<TrendPixelBand> TrendPixelBandsOf(std::span<const TrendPlaceBand> bands, int plotLeft, int plotWidth,
                                              int scrollPos, int visibleWidth);
