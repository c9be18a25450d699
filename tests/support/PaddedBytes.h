#pragma once
// Replies for tests: the bytes given first, the rest of a fixed length filled with one value.
// Made at their full length from the start: growing a short vector by resize trips a false
// array-bounds warning of GCC 12 at -O3.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<std::uint8_t> PaddedBytes(std::initializer_list<std::uint8_t> head, std::size_t size,
                                             std::uint8_t fill)
{
    std::vector<std::uint8_t> bytes(std::max(size, head.size()), fill);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}
