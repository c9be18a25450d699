#pragma once
// The computer's time zone, as each system keeps it: LocalTimePosix.cpp reads it through the C
// library (TZ, /etc/localtime), LocalTimeWin32.cpp through the Win32 time-zone calls (the zone
// set in Windows, with its rules for each year); CMake builds the one of the system.

#include <cstdint>
#include <ctime>

// The local calendar fields of absolute time t (seconds since 1970 UTC), tm_wday, tm_yday and
// tm_isdst too; false when the system cannot give them.
bool LocalFields(std::int64_t t, std::tm &fields);

// The absolute time of local calendar fields, as mktime gives it: fields out of range run on
// (a 31 February is in March), and with tm_isdst = -1 the zone picks its offset for that local
// time itself (0 or 1: its standard or its daylight-saving offset); -1 when there is none.
std::int64_t LocalTimeFromFields(std::tm fields);

// The calendar fields of t counted as if UTC; false when the system cannot give them.
bool UtcFields(std::int64_t t, std::tm &fields);

#ifdef _WIN32
// Windows: from now on the zone of the system's time-zone database named by its key
// ("W. Europe Standard Time"), with its rules for each year, in place of the computer's; ""
// goes back to the computer's. False, and nothing changed, where the database has no such zone.
// A Win32 zone is the machine's, so this is the one way a process (a test) keeps another one,
// as TZ does on Linux.
bool UseTimeZoneKey(const wchar_t *key);
#endif
