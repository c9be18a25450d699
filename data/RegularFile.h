#pragma once
// Opening a file the user named for reading, only when it is a regular file: a FIFO waits for a
// writer that may never come and a device may never end (or, on Windows, "COM1" or "NUL" is a
// device by its name alone). The kind is checked on what was opened, so nothing can swap the
// file between the check and the read. RegularFilePosix.cpp and RegularFileWin32.cpp hold each
// system's calls; CMake builds the one of the system.

#include <QFile>
#include <QString>

// Opens path read-only into file (which closes it); false when it is no regular file or cannot
// be opened.
bool OpenRegularFile(const QString &path, QFile &file);
