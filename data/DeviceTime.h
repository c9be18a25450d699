#pragma once
// The instrument's clock counts seconds since 1970-01-01 00:00:00 on the local wall clock of
// the PC that set it: a count is "UTC seconds" of the wall-clock fields, with no zone or
// daylight-saving offset. Every conversion passes through an 8-byte packed-BCD calendar record.

#include <QString>
#include <cstdint>
#include <ctime>

struct BcdCalendar {
    enum Index { Seconds, Minutes, Hours, Day, Weekday, Month, Year, Century };
    std::uint8_t bytes[8] = {};
};

// Packs 0..99 as two BCD digits; 100 or more becomes 0x99.
std::uint8_t ToBcd(int value);
// Reads a byte as two decimal digits (tens in the high nibble).
int FromBcd(std::uint8_t value);

std::uint32_t CountFromCalendar(const BcdCalendar &rec);
// Fills every byte but the weekday, which is left as it was.
void CalendarFromCount(std::uint32_t count, BcdCalendar &rec);

// Time count of the PC's local wall-clock reading of the absolute time t (seconds since 1970 UTC).
std::uint32_t CountFromTime(std::int32_t t);
// Absolute time whose local wall-clock reading has the fields of count; 0 for 0. The platform
// decides daylight saving.
std::int64_t TimeFromCount(std::uint32_t count);

// The local calendar fields of absolute time t; false when the platform cannot give them.
bool LocalFields(std::int64_t t, std::tm &fields);

// The local reading of absolute time t in a strftime format, e.g. "%d/%m/%Y %H:%M:%S".
QString FormatLocalTime(std::int64_t t, const char *format);

// "%d/%m/%Y %H:%M:%S" of an instrument time count (through TimeFromCount).
QString DeviceTimeText(std::uint32_t count);

inline bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysInMonth(int year, int month);
