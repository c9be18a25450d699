#include "TrendBands.h"

#include "TrendScale.h"

#include <algorithm>

namespace {

// The first record at or after ms: a record at t seconds lies at t * 1000 ms.
int FirstAtOrAfter(std::span<const std::int64_t> times, std::int64_t ms)
{
    // ceil(ms / 1000) without overflow for negative ms.
    const std::int64_t seconds = ms / 1000 + (ms % 1000 > 0 ? 1 : 0);
    return int(std::lower_bound(times.begin(), times.end(), seconds) - times.begin());
}

} // namespace

std::vector<TrendPlaceBand> TrendPlaceBandsOf(std::span<const std::int64_t> times, std::span<const TrendTimeBand> bands)
{
    std::vector<TrendPlaceBand> places;
    places.reserve(bands.size());
    for (const TrendTimeBand& band : bands) {
        const int first = FirstAtOrAfter(times, band.fromMs);
        const int end = FirstAtOrAfter(times, band.toMs);
        if (first < end)
            places.push_back({first, end, band.kind});
    }
    return places;
}

std::vector<TrendPixelBand> TrendPixelBandsOf(std::span<const TrendPlaceBand> bands, int plotLeft, int plotWidth,
                                              int scrollPos, int visibleWidth)
{
    std::vector<TrendPixelBand> pixels;
    if (plotWidth <= 0)
        return pixels;
    const TrendXMap map(plotLeft, plotWidth, scrollPos, visibleWidth);
    const int right = plotLeft + plotWidth;
    for (const TrendPlaceBand& band : bands) {
        const int from = map.Column(band.first);
        // A band of records closer than a column apart still takes its own.
        const int to = std::max(map.Column(band.end), from + 1);
        const int l = std::max(from, plotLeft);
        const int r = std::min(to, right);
        if (l < r)
            pixels.push_back({l, r, band.kind});
    }
    return pixels;
}
