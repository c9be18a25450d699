#include "AccountName.h"

#include <windows.h>

QString SystemAccountName()
{
    // UNLEN (256) characters and the terminating null are the most an account name takes.
    wchar_t name[257] = {};
    DWORD size = DWORD(sizeof name / sizeof name[0]);
    if (!::GetUserNameW(name, &size) || size == 0)
        return QString();
    return QString::fromWCharArray(name, int(size) - 1);
}
