#pragma once
// One series' values as the drawing and the envelope read them: the chart's own array, or its
// source's, behind one indexing operator.

#include "TrendSource.h"

#include <cstddef>
#include <span>
#include <vector>

class TrendValues
{
public:
    // Implicit: the chart's own arrays read as they are.
    TrendValues(std::span<const float> values) : m_values(values), m_size(values.size()) {}
    TrendValues(const std::vector<float> &values) : TrendValues(std::span<const float>(values)) {}
    TrendValues(const TrendSource *source, int series, std::size_t size) : m_source(source), m_series(series), m_size(size)
    {
    }

    std::size_t size() const { return m_size; }
    // The source read, or null for the chart's own array; and the series read.
    const TrendSource *Source() const { return m_source; }
    int Series() const { return m_series; }
    float operator[](std::size_t i) const { return m_source != nullptr ? m_source->Value(m_series, int(i)) : m_values[i]; }

private:
    std::span<const float> m_values;
    const TrendSource *m_source = nullptr;
    int m_series = 0;
    std::size_t m_size = 0;
};
