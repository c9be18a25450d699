#pragma once
// Seconds since 1970 UTC of a civil date and time read as UTC, worked out without the code
// under test.

#include <cstdint>

inline std::int64_t CivilUtcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    // Days from 1970-01-01 in the proleptic Gregorian calendar (eras of 400 years from 1 March
    // of year 0), for any year an int holds: Windows' _mkgmtime64 takes 1970 to 3000 alone.
    const std::int64_t year = std::int64_t(y) - (mo <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (mo > 2 ? mo - 3 : mo + 9) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + std::int64_t(h) * 3600 + std::int64_t(mi) * 60 + s;
}
