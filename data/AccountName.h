#pragma once
// The name of the system account the program runs as, asked of the system itself
// (AccountNamePosix.cpp: the user database by the effective user id; AccountNameWin32.cpp:
// GetUserNameW), not of the environment, which a service, cron or a stripped shell may leave
// without USER. CMake builds the one of the system.

#include <QString>

// The account's name; empty when the system has none to give.
QString SystemAccountName();
