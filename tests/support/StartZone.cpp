// Windows: the zone a test program started in. Under Wine, ctest's TZ (an IANA name such as
// Asia/Shanghai) made Wine's Win32 time zone; the C runtime would read the same TZ as a zone
// of offset 0 with daylight time. It is taken out of the environment before any test runs, so
// that the runtime, and every program a test starts, keeps the Win32 zone; TzGuard goes back
// to that zone by this name.

#include <cstdlib>
#include <ctime>
#include <string>

const std::string &TestStartZone()
{
    static const std::string zone = [] {
        const char *named = std::getenv("TZ");
        std::string name = named != nullptr ? named : "";
        _putenv_s("TZ", "");
        _tzset();
        return name;
    }();
    return zone;
}

namespace {
// Before main: the tests' own static objects may read the clock already.
[[maybe_unused]] const std::string &g_startZone = TestStartZone();
} // namespace
