#include "AccountName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString SystemAccountName()
{
    // getpwuid_r with a buffer of our own: getpwuid's static entry is shared with every thread.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : std::size_t(16384));
    struct passwd entry = {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_name == nullptr)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}
