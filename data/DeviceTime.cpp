/*
 * Turns times into calendar fields, text and the instrument's 32-bit count, and back. Two paths
 * run through TimeFields: instrument times go to the zone-free arithmetic of CivilFields, PC times
 * to the platform's LocalFields. Counts are built and taken apart through a BCD calendar record,
 * whose two converters must agree on the digit packing and on a century byte counted from 1900. No
 * state is kept here; the zone enters through LocalFields and LocalTimeFromFields.
 */
#include "DeviceTime.h"

#include <climits>
#include <ctime>

namespace {

constexpr int kFirstYear = 1970;
// Unsigned, to match the 32-bit arithmetic on a count; kDay is its signed twin, for times before
// 1970.
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::int64_t kDay = 86400;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Wall-clock seconds, counted as if UTC, of calendar fields.
std::int64_t WallOfFields(const std::tm &f)
{
    return DaysFromCivil(std::int64_t(f.tm_year) + 1900, f.tm_mon + 1, f.tm_mday) * kDay + f.tm_hour * 3600
           + f.tm_min * 60 + f.tm_sec;
}

// The fields of t formatted; empty when they do not exist.
QString FormatFields(bool known, const std::tm &fields, const char *format)
{
    if (!known)
        return QString();
    char text[64];
    // strftime returns 0 when the result and its terminator do not fit the buffer, so an overlong
    // format gives an empty string.
    const std::size_t n = std::strftime(text, sizeof text, format, &fields);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

} // namespace

// The year is taken to begin in March, so a leap day falls at its end and shifts no later month.
// Eras are 400 years of 146097 days, and 719468 is the day number of 1970-01-01 counted from
// 0000-03-01. That date itself: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080,
// and 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool CivilFields(std::int64_t wall, std::tm &fields)
{
    // Years of a few hundred billion seconds either side stay far inside int64 below; beyond
    // what tm_year holds there are no fields.
    constexpr std::int64_t kLimit = std::int64_t(1) << 55;
    if (wall > kLimit || wall < -kLimit)
        return false;
    // Rounding down keeps second in 0..86399 before 1970 too: wall -1 is day -1, second 86399, so
    // 1969-12-31 23:59:59.
    const std::int64_t days = FloorDiv(wall, kDay);
    const std::int64_t second = wall - days * kDay;
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = FloorDiv(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. On the era's
    // last day, 146096 - 100 + 4 - 1 = 145999, which gives year 399; without the last term it
    // would be 400, a year too many.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // Both refusals come before the first write, so fields is left untouched when the answer is
    // false.
    if (year - 1900 > INT_MAX || year - 1900 < INT_MIN)
        return false;
    fields = std::tm{};
    fields.tm_year = int(year - 1900);
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = int(second / 3600);
    fields.tm_min = int(second / 60 % 60);
    fields.tm_sec = int(second % 60);
    fields.tm_wday = int(days - FloorDiv(days + 4, 7) * 7 + 4); // 1970-01-01 was a Thursday
    fields.tm_yday = int(days - DaysFromCivil(year, 1, 1));
    fields.tm_isdst = 0;
    return true;
}

// Reads the local fields as if they were UTC and takes t away: where t = 0 reads 01:00, the offset
// is 3600.
std::int64_t ZoneOffsetAt(std::int64_t t)
{
    std::tm f{};
    if (!LocalFields(t, f))
        return 0;
    return WallOfFields(f) - t;
}

bool LocalReadingRepeats(std::int64_t t)
{
    // A zone changes its offset at most once within a day or so: the other offsets a reading
    // near t could have stood at are those a day before and a day after.
    const std::int64_t offset = ZoneOffsetAt(t);
    const std::int64_t wall = t + offset;
    // A neighbouring offset counts only if it is really in force at the time it would give. With
    // clocks going back from +2 to +1 at 01:00 UTC, 00:30 UTC reads 02:30; under +1 that reading
    // is 01:30 UTC, where +1 holds, so it repeats.
    for (const std::int64_t other : {ZoneOffsetAt(t - kDay), ZoneOffsetAt(t + kDay)})
        if (other != offset && ZoneOffsetAt(wall - other) == other)
            return true;
    return false;
}

QString ZoneOffsetText(std::int64_t t)
{
    const std::int64_t offset = ZoneOffsetAt(t);
    const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
    // The sign is printed apart from the digits, since an offset of minus half an hour has 0 hours
    // and would lose it.
    return QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', int(minutes / 60), int(minutes % 60));
}

bool TimeFields(std::int64_t t, TimeBase base, std::tm &fields)
{
    return base == TimeBase::Instrument ? CivilFields(t, fields) : LocalFields(t, fields);
}

QString FormatTime(std::int64_t t, TimeBase base, const char *format)
{
    std::tm fields{};
    const bool known = TimeFields(t, base, fields);
    return FormatFields(known, fields, format);
}

std::uint8_t ToBcd(int value)
{
    if (value >= 100 || value < 0)
        return 0x99;
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// The nibbles are not checked: 0x59 gives 59, but 0x1F gives 10 + 15 = 25.
int FromBcd(std::uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

int DaysInMonth(int year, int month)
{
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kMonthDays[(month - 1) % 12];
}

std::uint32_t CountFromCalendar(const BcdCalendar &rec)
{
    // Century byte 0 means 19xx, so bytes 0x01 and 0x24 give (1 + 19) * 100 + 24 = 2024. The
    // weekday byte is not read.
    const int year = (FromBcd(rec.bytes[BcdCalendar::Century]) + 19) * 100 + FromBcd(rec.bytes[BcdCalendar::Year]);
    const int month = FromBcd(rec.bytes[BcdCalendar::Month]);
    std::int64_t leaps = 0;
    for (int y = kFirstYear; y < year; ++y)
        leaps += IsLeapYear(y) ? 1 : 0;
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
    // Stops at 365 because that remainder has two meanings, settled below: day 1095 reaches 1972
    // with 365 left, its 31 December, while day 365 is still in 1970, a common year, and becomes 1
    // January 1971.
    while (d > 365) {
        d -= IsLeapYear(year) ? 366 : 365;
        ++year;
    }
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

std::optional<std::uint32_t> CountFromTime(std::int64_t t)
{
    std::tm fields{};
    if (!LocalFields(t, fields))
        return std::nullopt;
    // The calendar record holds the centuries 1900-2199, the count only 1970 .. 2106-02-07
    // 06:28:15: a clock set outside would start at a wrong date, so there is no count.
    const std::int64_t wall = WallOfFields(fields);
    // Must come before the record is built, as CountFromCalendar narrows to 32 bits without a
    // range check.
    if (wall < 0 || wall > kLastCountSecond)
        return std::nullopt;
    BcdCalendar rec;
    rec.bytes[BcdCalendar::Seconds] = ToBcd(fields.tm_sec);
    rec.bytes[BcdCalendar::Minutes] = ToBcd(fields.tm_min);
    rec.bytes[BcdCalendar::Hours] = ToBcd(fields.tm_hour);
    rec.bytes[BcdCalendar::Day] = ToBcd(fields.tm_mday);
    rec.bytes[BcdCalendar::Weekday] = ToBcd(fields.tm_wday);
    rec.bytes[BcdCalendar::Month] = ToBcd(fields.tm_mon + 1);
    rec.bytes[BcdCalendar::Year] = ToBcd(fields.tm_year % 100);
    rec.bytes[BcdCalendar::Century] = ToBcd(fields.tm_year / 100);
    return CountFromCalendar(rec);
}

QString PcClockBeyondCountText(std::int64_t t)
{
    // The lower bound goes through FormatTime because DeviceTimeText would show count 0 as a local
    // reading, which depends on the zone.
    return QStringLiteral("This computer's clock reads %1, outside what the instrument's clock holds (%2 to %3)")
        .arg(FormatLocalTime(t, "%d/%m/%Y %H:%M:%S"), FormatTime(0, TimeBase::Instrument, "%d/%m/%Y %H:%M:%S"),
             DeviceTimeText(0xFFFFFFFFu));
}

std::int64_t TimeFromCount(std::uint32_t count)
{
    // 0 marks no time, so it stays 0 in every zone instead of becoming local midnight of
    // 1970-01-01.
    if (count == 0)
        return 0;
    BcdCalendar rec;
    CalendarFromCount(count, rec);
    std::tm fields{};
    fields.tm_year = (FromBcd(rec.bytes[BcdCalendar::Century]) + 19) * 100
                     + FromBcd(rec.bytes[BcdCalendar::Year]) - 1900;
    fields.tm_mon = FromBcd(rec.bytes[BcdCalendar::Month]) - 1;
    fields.tm_mday = FromBcd(rec.bytes[BcdCalendar::Day]);
    fields.tm_hour = FromBcd(rec.bytes[BcdCalendar::Hours]);
    fields.tm_min = FromBcd(rec.bytes[BcdCalendar::Minutes]);
    fields.tm_sec = FromBcd(rec.bytes[BcdCalendar::Seconds]);
    fields.tm_isdst = -1; // let the platform decide daylight saving
    return LocalTimeFromFields(fields);
}

QString FormatLocalTime(std::int64_t t, const char *format) { return FormatTime(t, TimeBase::Pc, format); }

QString DeviceTimeText(std::uint32_t count)
{
    // A count of 0 stands for no time (a block never programmed) and has always shown as the
    // local reading of the absolute time 0; every other count shows its own fields.
    constexpr const char *kFormat = "%d/%m/%Y %H:%M:%S";
    return count == 0 ? FormatLocalTime(0, kFormat) : FormatTime(std::int64_t(count), TimeBase::Instrument, kFormat);
}
