#pragma once
// The instrument's clock counts seconds since 1970-01-01 00:00:00 on the local wall clock of
// the PC that set it: a count is "UTC seconds" of the wall-clock fields, with no zone or
// daylight-saving offset. Every conversion passes through an 8-byte packed-BCD calendar record.
//
// Two clocks therefore meet in this program. A recording's times are the instrument's: wall-clock
// fields as it kept them, shown as they are and never passed through the PC's zone (the instrument
// knows nothing of daylight saving, so its 02:30 on the morning the PC's clocks skip that hour is
// a real reading). A monitoring session's times are the PC's own, seconds since 1970 UTC, shown on
// the local clock. Only the PC's clock is ever turned into a count (setting the instrument's).

#include "LocalTime.h"

#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

struct BcdCalendar {
    enum Index { Seconds, Minutes, Hours, Day, Weekday, Month, Year, Century };
    std::uint8_t bytes[8] = {};
};

// Whose clock a time was read from; it decides how the time is shown and grouped.
enum class TimeBase : std::uint8_t {
    Instrument, // wall-clock seconds counted as if UTC (a time count, widened): no zone applies
    Pc,         // seconds since 1970 UTC, read on the local zone
};

// The last second a count holds: 2106-02-07 06:28:15 on the instrument's wall clock.
inline constexpr std::int64_t kLastCountSecond = 0xFFFFFFFFll;

inline constexpr std::int64_t kHourSeconds = 3600;
inline constexpr std::int64_t kDaySeconds = 86400;

// Quotient and remainder rounded down, as a calendar counts days and hours before 1970 too.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
inline std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// Packs 0..99 as two BCD digits; 100 or more becomes 0x99.
std::uint8_t ToBcd(int value);
// Reads a byte as two decimal digits (tens in the high nibble).
int FromBcd(std::uint8_t value);

std::uint32_t CountFromCalendar(const BcdCalendar &rec);
// Fills every byte but the weekday, which is left as it was.
void CalendarFromCount(std::uint32_t count, BcdCalendar &rec);

// Time count of the PC's local wall-clock reading of the absolute time t (seconds since 1970
// UTC); none when that reading lies outside 1970-01-01 00:00:00 .. 2106-02-07 06:28:15, which
// the instrument's 32 bits cannot hold.
std::optional<std::uint32_t> CountFromTime(std::int64_t t);
// The line that says why the PC's clock at t gives no count: "This computer's clock reads
// 07/02/2106 07:00:00, outside what the instrument's clock holds (01/01/1970 00:00:00 to
// 07/02/2106 06:28:15)"; the caller says what was not done.
QString PcClockBeyondCountText(std::int64_t t);
// Absolute time whose local wall-clock reading has the fields of count; 0 for 0. The platform
// decides daylight saving. Only for setting a count beside the PC's clock (a survey that mixes
// recordings and sessions); a count is shown by its own fields (DeviceTimeText, FormatTime).
std::int64_t TimeFromCount(std::uint32_t count);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, for any year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);

// The calendar fields of wall-clock seconds counted as if UTC (tm_wday and tm_yday too); false
// only for years beyond what struct tm holds.
bool CivilFields(std::int64_t wall, std::tm &fields);

// LocalFields: the local calendar fields of absolute time t (LocalTime.h).

// The zone's offset from UTC at absolute time t in seconds (0 when the platform cannot say).
std::int64_t ZoneOffsetAt(std::int64_t t);
// Whether the local wall-clock reading of t is also that of another absolute time: the hour a
// zone repeats when it sets its clocks back.
bool LocalReadingRepeats(std::int64_t t);
// "+02:00", "-05:00", "+10:30": the zone's offset at t.
QString ZoneOffsetText(std::int64_t t);

// The fields of t on its clock: as they are for the instrument's, local for the PC's.
bool TimeFields(std::int64_t t, TimeBase base, std::tm &fields);
// t on its clock in a strftime format, e.g. "%d/%m/%Y %H:%M:%S"; empty when it has no fields.
QString FormatTime(std::int64_t t, TimeBase base, const char *format);

// The local reading of absolute time t in a strftime format, e.g. "%d/%m/%Y %H:%M:%S".
QString FormatLocalTime(std::int64_t t, const char *format);

// "%d/%m/%Y %H:%M:%S" of an instrument time count: its own calendar fields (0, no time, as the
// local reading of the absolute time 0).
QString DeviceTimeText(std::uint32_t count);

inline bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysInMonth(int year, int month);
