#pragma once
// An unsigned integer kept as its bytes, least significant first, with the alignment of a
// byte. The parameter block puts 16- and 32-bit fields at odd offsets; holding them this way
// keeps the block's exact layout without packed structs, whose misaligned members cannot be
// referenced safely.

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename T>
struct LeInt {
    static_assert(std::is_unsigned_v<T>);
    std::uint8_t bytes[sizeof(T)];

    constexpr operator T() const
    {
        T v = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            v = static_cast<T>(v << 8 | bytes[i]);
        return v;
    }

    constexpr LeInt &operator=(T v)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
};

using Le16 = LeInt<std::uint16_t>;
using Le32 = LeInt<std::uint32_t>;
static_assert(sizeof(Le16) == 2 && alignof(Le16) == 1);
static_assert(sizeof(Le32) == 4 && alignof(Le32) == 1);
static_assert(std::is_trivial_v<Le16> && std::is_trivial_v<Le32>);
