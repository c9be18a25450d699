#pragma once
// A range of values; empty when low > high. A value that is not a number counts
// as infinitely high: it maps to a row above the plot, as the largest values do.

#include <limits>

struct TrendExtent {
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();

    bool Empty() const { return low > high; }
    void Add(float value);
    void Add(const TrendExtent& other);
};
