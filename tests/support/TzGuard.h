#pragma once
// Sets the process time zone for one test and restores it afterwards.
//
// On Windows the C runtime reads TZ in its own form alone ("CST-8": a name of three letters,
// the hours west of UTC, a name for daylight time, which it then keeps by the United States'
// rules); an IANA name in TZ it takes for a zone of offset 0 with daylight time. Without TZ it
// follows the Win32 time zone, rules and all. So a zone is set there in one of two ways:
// - the zone the process started in (StartZone.cpp: under Wine the IANA zone in TZ when wine
//   started, which Wine made the Win32 zone): TZ left out, the runtime follows the Win32 zone;
// - a zone of one fixed offset (UTC, Asia/Shanghai): its form in TZ.
// No other zone can be had in a running process, the Win32 zone being the machine's: there
// Set() is false, and a test skips the zone (ORV_SKIP_UNLESS_ZONE_SET, or leaves the row out).
// On Linux every IANA zone is set and Set() is always true.

#include <gtest/gtest.h>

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
        if (m_zone == TestStartZone()) {
            _putenv_s("TZ", ""); // the Win32 zone
            m_set = true;
        } else if (const char *fixed = FixedOffsetForm(zone)) {
            _putenv_s("TZ", fixed);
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
