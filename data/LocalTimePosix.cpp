/*
 * Passes each conversion to the C library, using the reentrant localtime_r and gmtime_r, whose
 * null result becomes false.
 */
#include "LocalTime.h"

bool LocalFields(std::int64_t t, std::tm &fields)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &fields) != nullptr;
}

std::int64_t LocalTimeFromFields(std::tm fields) { return static_cast<std::int64_t>(std::mktime(&fields)); }

bool UtcFields(std::int64_t t, std::tm &fields)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    return gmtime_r(&tt, &fields) != nullptr;
}
