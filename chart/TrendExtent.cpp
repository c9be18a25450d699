#include "TrendExtent.h"

#include <algorithm>

void TrendExtent::Add(float value)
{
    if (value != value) {   // not a number: as high as can be
        high = std::numeric_limits<float>::infinity();
        return;
    }
    low = std::min(low, value);
    high = std::max(high, value);
}

void TrendExtent::Add(const TrendExtent& other)
{
    low = std::min(low, other.low);
    high = std::max(high, other.high);
}
