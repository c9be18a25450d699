#pragma once
// Sets the process time zone for a benchmark. Windows' C runtime reads TZ in its own form
// alone (tests/support/TzGuard.h), whose daylight time keeps the United States' dates: the
// work measured (local times looked up, summer time crossed) stays the same.

#include <cstdlib>
#include <ctime>

inline void SetBenchZone([[maybe_unused]] const char *iana, [[maybe_unused]] const char *windowsForm)
{
#ifdef _WIN32
    _putenv_s("TZ", windowsForm);
    _tzset();
#else
    setenv("TZ", iana, 1);
    tzset();
#endif
}
