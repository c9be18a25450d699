#include "LocalTime.h"

#include "DeviceTime.h"

#include <windows.h>

#include <array>
#include <cwchar>
#include <iterator>
#include <mutex>

namespace {

// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr std::int64_t kFileTimeEpoch = 11644473600; // seconds from 1601 to 1970
constexpr std::int64_t kTicksPerSecond = 10000000;
// SYSTEMTIME holds the years 1601 to 30827.
constexpr std::int64_t kFirstSecond = -kFileTimeEpoch;
constexpr std::int64_t kLastSecond = 910692730085; // 30827-12-31 23:59:59 UTC

bool SystemTimeOf(std::int64_t t, SYSTEMTIME &time)
{
    if (t < kFirstSecond || t > kLastSecond)
        return false;
    const std::uint64_t ticks = std::uint64_t(t + kFileTimeEpoch) * kTicksPerSecond;
    FILETIME file;
    file.dwLowDateTime = DWORD(ticks);
    file.dwHighDateTime = DWORD(ticks >> 32);
    return ::FileTimeToSystemTime(&file, &time) != 0;
}

bool SecondsOf(const SYSTEMTIME &time, std::int64_t &t)
{
    FILETIME file;
    if (!::SystemTimeToFileTime(&time, &file))
        return false;
    const std::uint64_t ticks = std::uint64_t(file.dwHighDateTime) << 32 | file.dwLowDateTime;
    t = std::int64_t(ticks / kTicksPerSecond) - kFileTimeEpoch;
    return true;
}

// The zone UseTimeZoneKey chose; an empty key is the computer's.
std::mutex g_zoneMutex;
DYNAMIC_TIME_ZONE_INFORMATION g_zone = {};

// The system reads a zone's rules from the registry each time: a chart's labels would read them
// thousands of times a paint. They are kept for a second, so a zone changed in Windows' settings
// holds a second later; a few years at once, in the slot of the year's remainder.
constexpr ULONGLONG kZoneKeptMs = 1000;
struct KeptZone {
    bool kept = false;
    int year = 0;
    ULONGLONG readAt = 0;
    TIME_ZONE_INFORMATION zone = {};
};
std::array<KeptZone, 8> g_kept; // under g_zoneMutex

// The zone with its rules of that year (a zone that changed its offsets is read with the year's
// own), not only this year's.
bool Zone(int year, TIME_ZONE_INFORMATION &zone)
{
    const ULONGLONG now = ::GetTickCount64();
    const std::lock_guard<std::mutex> lock(g_zoneMutex);
    KeptZone &kept = g_kept[std::size_t(year) % g_kept.size()];
    if (kept.kept && kept.year == year && now - kept.readAt < kZoneKeptMs) {
        zone = kept.zone;
        return true;
    }
    zone = {};
    DYNAMIC_TIME_ZONE_INFORMATION chosen = g_zone;
    if (!::GetTimeZoneInformationForYear(USHORT(year), chosen.TimeZoneKeyName[0] != 0 ? &chosen : nullptr, &zone))
        return false;
    kept = {true, year, now, zone};
    return true;
}

// Wall-clock seconds counted as if UTC.
std::int64_t WallOf(const SYSTEMTIME &time)
{
    return DaysFromCivil(time.wYear, time.wMonth, time.wDay) * 86400 + time.wHour * 3600 + time.wMinute * 60
           + time.wSecond;
}

} // namespace

bool LocalFields(std::int64_t t, std::tm &fields)
{
    SYSTEMTIME utc;
    SYSTEMTIME local;
    TIME_ZONE_INFORMATION zone;
    if (!SystemTimeOf(t, utc) || !Zone(utc.wYear, zone) || !::SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
        return false;
    if (!CivilFields(WallOf(local), fields))
        return false;
    // Daylight saving is an offset other than the zone's standard one.
    const std::int64_t offset = WallOf(local) - WallOf(utc);
    fields.tm_isdst = offset != -std::int64_t(zone.Bias + zone.StandardBias) * 60 ? 1 : 0;
    return true;
}

std::int64_t LocalTimeFromFields(std::tm fields)
{
    // Fields out of range run on, as mktime's do: the months into the year, the rest into
    // seconds.
    const std::int64_t months = std::int64_t(fields.tm_year) * 12 + fields.tm_mon;
    const std::int64_t year = 1900 + (months >= 0 ? months / 12 : (months - 11) / 12);
    const int month = int(months - (year - 1900) * 12) + 1;
    const std::int64_t wall = (DaysFromCivil(year, month, 1) + fields.tm_mday - 1) * 86400
                              + std::int64_t(fields.tm_hour) * 3600 + std::int64_t(fields.tm_min) * 60 + fields.tm_sec;
    std::tm normal{};
    TIME_ZONE_INFORMATION zone;
    if (!CivilFields(wall, normal))
        return -1;
    const std::int64_t fieldsYear = normal.tm_year + std::int64_t(1900);
    if (fieldsYear < 1601 || fieldsYear > 30827) {
        // Past what SYSTEMTIME holds, a time all the same, as mktime gives one past the zone's
        // tables: with the standard offset of the nearest year held. Callers take -1 for a time
        // too (a second before 1970), so none is no answer there.
        if (!Zone(fieldsYear < 1601 ? 1601 : 30827, zone))
            return -1;
        return wall + std::int64_t(zone.Bias + zone.StandardBias) * 60;
    }
    if (!Zone(int(fieldsYear), zone))
        return -1;
    // Told whether daylight saving is in effect, as mktime is: that offset, so that either
    // reading of the hour the clocks repeat can be asked for (a zone without it keeps its one).
    if (fields.tm_isdst >= 0 && zone.DaylightDate.wMonth != 0)
        return wall + std::int64_t(zone.Bias + (fields.tm_isdst > 0 ? zone.DaylightBias : zone.StandardBias)) * 60;
    SYSTEMTIME local = {};
    local.wYear = WORD(normal.tm_year + 1900);
    local.wMonth = WORD(normal.tm_mon + 1);
    local.wDay = WORD(normal.tm_mday);
    local.wDayOfWeek = WORD(normal.tm_wday);
    local.wHour = WORD(normal.tm_hour);
    local.wMinute = WORD(normal.tm_min);
    local.wSecond = WORD(normal.tm_sec);
    SYSTEMTIME utc;
    std::int64_t t = 0;
    if (!::TzSpecificLocalTimeToSystemTime(&zone, &local, &utc) || !SecondsOf(utc, t))
        return -1;
    return t;
}

bool UtcFields(std::int64_t t, std::tm &fields) { return CivilFields(t, fields); }

bool UseTimeZoneKey(const wchar_t *key)
{
    DYNAMIC_TIME_ZONE_INFORMATION chosen = {};
    const std::size_t length = std::wcslen(key);
    if (length >= std::size(chosen.TimeZoneKeyName))
        return false;
    std::wmemcpy(chosen.TimeZoneKeyName, key, length);
    TIME_ZONE_INFORMATION probe;
    if (length > 0 && !::GetTimeZoneInformationForYear(2000, &chosen, &probe))
        return false;
    const std::lock_guard<std::mutex> lock(g_zoneMutex);
    g_zone = chosen;
    g_kept = {};
    return true;
}
