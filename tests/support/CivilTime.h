#pragma once
// Seconds since 1970 UTC of a civil date and time read as UTC, worked out without the code
// under test.

#include <cstdint>
#include <ctime>

inline std::int64_t CivilUtcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
#ifdef _WIN32
    return static_cast<std::int64_t>(_mkgmtime64(&t));
#else
    return static_cast<std::int64_t>(timegm(&t));
#endif
}
