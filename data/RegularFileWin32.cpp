#include "RegularFile.h"

#include "WindowsFileNames.h"

#include <QDir>

#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

bool OpenRegularFile(const QString &path, QFile &file)
{
    // A device's name or path opens the device: refused by its text, before anything is opened.
    if (path.isEmpty() || WindowsNameKindOf(path) != WindowsNameKind::File)
        return false;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Shared with writers: a session being recorded is read while its writer holds it.
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        ::CloseHandle(handle);
        return false;
    }
    // QFile reads a C runtime descriptor; the descriptor owns the handle from here on.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return false;
    }
    return true;
}
