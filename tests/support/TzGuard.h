#pragma once
// Sets the process time zone for one test and restores it afterwards.
//
// On Windows the program's local time goes through the Win32 time zones (data/LocalTime.h),
// and a Win32 zone is the machine's: the guard names the zone's key of the system's time-zone
// database to the program's seam (UseTimeZoneKey), mapped from the IANA name below. The C
// runtime (std::mktime, and Qt's local time, which runs through it) reads TZ in its own form
// alone ("CST-8": a name of three letters, the hours west of UTC, a name for daylight time,
// which it then keeps by the United States' rules); an IANA name in TZ it takes for a zone of
// offset 0 with daylight time, and without TZ it follows the machine's Win32 zone. So it is
// told a zone of one fixed offset (UTC, Asia/Shanghai) in its form, and the zone the process
// started in (StartZone.cpp: under Wine the IANA zone in TZ when wine started, which Wine made
// the machine's zone) by leaving TZ out; in any other zone it keeps the start zone, and a test
// comparing with it there has its own expectation.
// The programs a test starts (the companion) keep the zone Wine gave them, the start zone:
// ReachesPrograms() tells whether they keep the guard's (ORV_SKIP_UNLESS_ZONE_REACHES_PROGRAMS);
// tests/windows/CMakeLists.txt runs such tests again with Wine started in their zone.
// A zone of no kind above is not set: there Set() is false, and a test skips the zone
// (ORV_SKIP_UNLESS_ZONE_SET, or leaves the row out). On Linux every IANA zone is set and Set()
// is always true.

#include <gtest/gtest.h>

#ifdef _WIN32
#include "LocalTime.h"
#endif

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#ifdef _WIN32
// The zone the test program started in (tests/support/StartZone.cpp), "" where none was named.
const std::string &TestStartZone();
#endif

class TzGuard
{
public:
    explicit TzGuard(const char *zone) : m_zone(zone)
    {
        if (const char *old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
#ifdef _WIN32
        const wchar_t *key = WindowsKey(zone);
        if (m_zone == TestStartZone()) {
            _putenv_s("TZ", ""); // the machine's Win32 zone
            m_set = UseTimeZoneKey(L"");
        } else if (key != nullptr && UseTimeZoneKey(key)) {
            const char *fixed = FixedOffsetForm(zone);
            _putenv_s("TZ", fixed != nullptr ? fixed : "");
            m_set = true;
        }
        _tzset();
#else
        setenv("TZ", zone, 1);
        tzset();
#endif
    }
    ~TzGuard()
    {
#ifdef _WIN32
        _putenv_s("TZ", m_had ? m_old.c_str() : "");
        _tzset();
        UseTimeZoneKey(L"");
#else
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    TzGuard(const TzGuard &) = delete;
    TzGuard &operator=(const TzGuard &) = delete;

    // Whether the process now keeps the zone's time.
    bool Set() const { return m_set; }
    // Whether the programs the process starts keep it too.
#ifdef _WIN32
    bool ReachesPrograms() const { return m_zone == TestStartZone(); }
#else
    bool ReachesPrograms() const { return true; }
#endif
    const std::string &Zone() const { return m_zone; }

#ifdef _WIN32
    // The C runtime's form of a zone of one offset all year (none since 1991 in China).
    static const char *FixedOffsetForm(const char *zone)
    {
        static const char *const forms[][2] = {{"UTC", "UTC0"}, {"Asia/Shanghai", "CST-8"}};
        for (const auto &form : forms)
            if (std::strcmp(form[0], zone) == 0)
                return form[1];
        return nullptr;
    }

    // The key of the zone in Windows' time-zone database, as the Unicode CLDR maps them.
    static const wchar_t *WindowsKey(const char *zone)
    {
        struct Key { const char *iana; const wchar_t *key; };
        static const Key keys[] = {
            {"UTC", L"UTC"},
            {"Asia/Shanghai", L"China Standard Time"},
            {"Europe/Berlin", L"W. Europe Standard Time"},
            {"America/New_York", L"Eastern Standard Time"},
            {"Pacific/Auckland", L"New Zealand Standard Time"},
            {"Australia/Lord_Howe", L"Lord Howe Standard Time"},
        };
        for (const Key &k : keys)
            if (std::strcmp(k.iana, zone) == 0)
                return k.key;
        return nullptr;
    }
#endif

private:
    std::string m_zone;
    bool m_had = false;
    std::string m_old;
#ifdef _WIN32
    bool m_set = false;
#else
    bool m_set = true;
#endif
};

// Skips the rest of the test where this process cannot keep the guard's zone (Windows).
#define ORV_SKIP_UNLESS_ZONE_SET(guard)                                                            \
    if (!(guard).Set())                                                                            \
    GTEST_SKIP() << "time zone " << (guard).Zone() << " cannot be set in this process (TzGuard.h)"

// Skips the rest of the test where the programs it starts cannot keep the guard's zone (Windows,
// but in a test program started in that zone).
#define ORV_SKIP_UNLESS_ZONE_REACHES_PROGRAMS(guard)                                               \
    if (!(guard).ReachesPrograms())                                                                \
    GTEST_SKIP() << "time zone " << (guard).Zone() << " does not reach the programs started here (TzGuard.h)"
