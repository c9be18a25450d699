/*
 * Converts between absolute time, the instrument's count and calendar fields, and formats the
 * results as text. CountFromTime splits a time into local fields, packs them and lets
 * CountFromCalendar add up the seconds with no zone involved. TimeFromCount goes the other way:
 * CalendarFromCount unpacks the count and mktime applies the zone. The zone comes from the C
 * library, so both directions depend on the PC's setting.
 */
#include "DeviceTime.h"

#include <ctime>

namespace {

constexpr int kFirstYear = 1970;
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

bool LocalFields(std::int64_t t, std::tm &fields)
{
    const std::time_t tt = static_cast<std::time_t>(t);
#ifdef _WIN32
    // The Windows call takes its arguments in the opposite order and reports success as 0 instead
    // of returning a pointer.
    return localtime_s(&fields, &tt) == 0;
#else
    return localtime_r(&tt, &fields) != nullptr;
#endif
}

std::uint8_t ToBcd(int value)
{
    // Three digits would spill out of the high nibble, so these values and negative ones become
    // 0x99, which FromBcd reads as 99.
    if (value >= 100 || value < 0)
        return 0x99;
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

int FromBcd(std::uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

int DaysInMonth(int year, int month)
{
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kMonthDays[(month - 1) % 12];
}

std::uint32_t CountFromCalendar(const BcdCalendar &rec)
{
    const int year = (FromBcd(rec.bytes[BcdCalendar::Century]) + 19) * 100 + FromBcd(rec.bytes[BcdCalendar::Year]);
    const int month = FromBcd(rec.bytes[BcdCalendar::Month]);
    std::int64_t leaps = 0;
    for (int y = kFirstYear; y < year; ++y)
        leaps += IsLeapYear(y) ? 1 : 0;
    // For 2024-03-01 the 54 full years hold 13 leap years: 41 * 365 + 13 * 366 = 19723 days, and
    // January and February add 60.
    std::int64_t days = (year - kFirstYear - leaps) * 365 + leaps * 366;
    for (int m = 1; m < month && m <= 12; ++m)
        days += DaysInMonth(year, m);
    days += FromBcd(rec.bytes[BcdCalendar::Day]) - 1;
    const std::int64_t seconds = ((days * 24 + FromBcd(rec.bytes[BcdCalendar::Hours])) * 60
                                  + FromBcd(rec.bytes[BcdCalendar::Minutes])) * 60
                                 + FromBcd(rec.bytes[BcdCalendar::Seconds]);
    return static_cast<std::uint32_t>(seconds);
}

void CalendarFromCount(std::uint32_t count, BcdCalendar &rec)
{
    std::uint32_t d = count / kSecondsPerDay;
    const std::uint32_t s = count % kSecondsPerDay;
    int year = kFirstYear;
    // Stops at 365 rather than below it because day index 365 is still 31 December in a leap year.
    // A count of 1095 days drops to 365 in 1972 and stays there.
    while (d > 365) {
        d -= IsLeapYear(year) ? 366 : 365;
        ++year;
    }
    // In a common year index 365 is already 1 January of the next year.
    if (d == 365 && !IsLeapYear(year)) {
        ++year;
        d = 0;
    }
    int month = 1;
    while (month < 12 && d >= static_cast<std::uint32_t>(DaysInMonth(year, month))) {
        d -= DaysInMonth(year, month);
        ++month;
    }
    rec.bytes[BcdCalendar::Century] = ToBcd((year - 1900) / 100);
    rec.bytes[BcdCalendar::Year] = ToBcd((year - 1900) % 100);
    rec.bytes[BcdCalendar::Month] = ToBcd(month);
    rec.bytes[BcdCalendar::Day] = ToBcd(static_cast<int>(d) + 1);
    rec.bytes[BcdCalendar::Hours] = ToBcd(static_cast<int>(s / 3600));
    rec.bytes[BcdCalendar::Minutes] = ToBcd(static_cast<int>(s % 3600 / 60));
    rec.bytes[BcdCalendar::Seconds] = ToBcd(static_cast<int>(s % 60));
}

std::uint32_t CountFromTime(std::int32_t t)
{
    std::tm fields{};
    if (!LocalFields(t, fields))
        return 0;
    BcdCalendar rec;
    rec.bytes[BcdCalendar::Seconds] = ToBcd(fields.tm_sec);
    rec.bytes[BcdCalendar::Minutes] = ToBcd(fields.tm_min);
    rec.bytes[BcdCalendar::Hours] = ToBcd(fields.tm_hour);
    rec.bytes[BcdCalendar::Day] = ToBcd(fields.tm_mday);
    rec.bytes[BcdCalendar::Weekday] = ToBcd(fields.tm_wday);
    rec.bytes[BcdCalendar::Month] = ToBcd(fields.tm_mon + 1);
    rec.bytes[BcdCalendar::Year] = ToBcd(fields.tm_year % 100);
    // tm_year counts from 1900, so 2024 gives 124, stored as century 1 and year 24;
    // CountFromCalendar adds the 19 back.
    rec.bytes[BcdCalendar::Century] = ToBcd(fields.tm_year / 100);
    return CountFromCalendar(rec);
}

std::int64_t TimeFromCount(std::uint32_t count)
{
    if (count == 0)
        return 0;
    BcdCalendar rec;
    CalendarFromCount(count, rec);
    std::tm fields{};
    // mktime wants years since 1900 and months from 0, and ignores the weekday, so the byte
    // CalendarFromCount leaves unset does not matter.
    fields.tm_year = (FromBcd(rec.bytes[BcdCalendar::Century]) + 19) * 100
                     + FromBcd(rec.bytes[BcdCalendar::Year]) - 1900;
    fields.tm_mon = FromBcd(rec.bytes[BcdCalendar::Month]) - 1;
    fields.tm_mday = FromBcd(rec.bytes[BcdCalendar::Day]);
    fields.tm_hour = FromBcd(rec.bytes[BcdCalendar::Hours]);
    fields.tm_min = FromBcd(rec.bytes[BcdCalendar::Minutes]);
    fields.tm_sec = FromBcd(rec.bytes[BcdCalendar::Seconds]);
    fields.tm_isdst = -1; // let the platform decide daylight saving
    return static_cast<std::int64_t>(std::mktime(&fields));
}

QString FormatLocalTime(std::int64_t t, const char *format)
{
    std::tm fields{};
    if (!LocalFields(t, fields))
        return QString();
    char text[64];
    // strftime returns 0 when the result and its terminator do not fit in the buffer, which gives
    // an empty text.
    const std::size_t n = std::strftime(text, sizeof text, format, &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

QString DeviceTimeText(std::uint32_t count)
{
    return FormatLocalTime(TimeFromCount(count), "%d/%m/%Y %H:%M:%S");
}
