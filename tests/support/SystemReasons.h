#pragma once
// The words the writing rule gives for failures whose reason comes from the system, on each
// system: its messages name the reason the system gives (FormatMessage's sentence on Windows,
// strerror's on Linux).

#include "SafeFileWriterSystem.h"

#include <QString>

#ifdef _WIN32
#include <windows.h>
#else
#include <QtGlobal>

#include <cerrno>
#endif

// A name in a folder that does not exist.
inline QString MissingFolderReason()
{
#ifdef _WIN32
    return SafeFileWriterSystem::ErrorText(ERROR_PATH_NOT_FOUND);
#else
    return qt_error_string(ENOENT);
#endif
}
