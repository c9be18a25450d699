#pragma once
// The scale of the hourly Leq bars, shared by the Statistics dock and the report: from a ten
// below the quietest hour's whole ten to the loudest hour's whole ten above, so that the
// quietest bar still shows.

#include "NoiseStats.h"

#include <span>

struct HourlyLeqScale {
    double bottom = 0.0;
    double top = 0.0;
    // Where level stands on the scale, 0 at the bottom to 1 at the top (held to that range).
    double Share(double level) const;
};

// The scale for these hours; all zero for none.
HourlyLeqScale HourlyLeqScaleOf(std::span<const HourlyLeq> hours);
