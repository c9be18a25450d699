#include "SafeFileWriterSystem.h"

#include "WindowsFileNames.h"

#include <QDir>

#include <algorithm>
#include <string>

#include <windows.h>

namespace SafeFileWriterSystem {

namespace {

constexpr qsizetype kMaxNameUnits = 255; // a name in a folder on NTFS, in UTF-16 units
constexpr qsizetype kTempNameExtra = 16; // "." + "." + up to 7 random characters + ".part", and one spare
constexpr DWORD kMostPerWrite = DWORD(1) << 30;

std::wstring Native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

Target Refused(FileWriteError refusal, int systemError = 0)
{
    Target target;
    target.refusal = refusal;
    target.systemError = systemError;
    return target;
}

int LastError() { return int(::GetLastError()); }

// A handle that asks for no access to the contents: enough for the file's attributes and its
// identity, and it opens a file another program holds open without sharing.
HANDLE OpenForAttributes(const std::wstring &path)
{
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The same file, through any path or link, is the same volume serial number and file index.
bool IdentityOf(const QString &path, FileIdentity &identity)
{
    const HANDLE file = OpenForAttributes(Native(path));
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

// Where a link ends, as a plain path: the system gives it with \\?\ in front.
QString FinalPath(HANDLE file, const QString &fallback)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return fallback;
        if (length < buffer.size()) {
            QString path = QString::fromWCharArray(buffer.data(), qsizetype(length));
            if (path.startsWith(QLatin1String("\\\\?\\UNC\\")))
                return QLatin1String("\\\\") + path.mid(8);
            if (path.startsWith(QLatin1String("\\\\?\\")) && path.size() >= 7 && path.at(5) == QLatin1Char(':'))
                return path.mid(4);
            return fallback; // a volume with no drive letter: the link itself is replaced
        }
        buffer.resize(length);
    }
    return fallback;
}

// The first units of a name, at most `units`, never cutting a surrogate pair in two.
QString NamePrefix(const QString &name, qsizetype units)
{
    if (name.size() <= units)
        return name;
    QString prefix = name.left(std::max<qsizetype>(units, 0));
    if (!prefix.isEmpty() && prefix.back().isHighSurrogate())
        prefix.chop(1);
    return prefix;
}

} // namespace

Target CheckTarget(const QString &path, const QStringList &inputs)
{
    // Device names, device paths and streams are refused by their text: opening them to look
    // could already reach a device (a COM port opened is a line raised).
    if (WindowsNameKindOf(path) != WindowsNameKind::File)
        return Refused(FileWriteError::NotRegular);

    Target target;
    target.resolved = path;
    const std::wstring native = Native(path);
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const int error = LastError();
        // A missing folder fails where the temporary is made, as on any system.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return Refused(FileWriteError::CreateTemp, error);
        return target;
    }
    target.exists = true;

    const HANDLE file = OpenForAttributes(native);
    if (file == INVALID_HANDLE_VALUE)
        return Refused(FileWriteError::CreateTemp, LastError());
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    const int infoError = known ? 0 : LastError();
    // A symbolic link stays a link: the file it ends in is replaced.
    if (known && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        target.resolved = FinalPath(file, path);
    ::CloseHandle(file);
    if (!disk)
        return Refused(FileWriteError::NotRegular);
    if (!known)
        return Refused(FileWriteError::CreateTemp, infoError);
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return Refused(FileWriteError::NotRegular);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Refused(FileWriteError::ReadOnly);
    // The file's security may keep us from writing it while its attribute says nothing; asking
    // for write access on an existing file changes nothing in it.
    const HANDLE writable = ::CreateFileW(Native(target.resolved).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writable == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_ACCESS_DENIED)
            return Refused(FileWriteError::ReadOnly);
    } else {
        ::CloseHandle(writable);
    }
    const FileIdentity identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    for (const QString &input : inputs) {
        FileIdentity other;
        if (IdentityOf(input, other) && other == identity)
            return Refused(FileWriteError::SameAsInput);
    }
    return target;
}

qsizetype NameLength(const QString &name) { return name.size(); }
qsizetype MaxNameLength() { return kMaxNameUnits; }
// A unit is a character but for the rare ones beyond the first 65536, which count two.
QString NameLengthUnit() { return QStringLiteral("characters"); }

QString TemporaryName(const QString &resolved, int nameRoom, std::uint32_t random)
{
    const qsizetype cut = std::max(resolved.lastIndexOf(QLatin1Char('/')), resolved.lastIndexOf(QLatin1Char('\\')));
    // "C:name" is a name in the drive's current folder.
    const qsizetype drive = resolved.size() >= 2 && resolved.at(1) == QLatin1Char(':') ? 2 : 0;
    QString folder;
    if (cut >= 0)
        folder = resolved.left(cut + 1);
    else if (drive > 0)
        folder = resolved.left(drive);
    else
        folder = QStringLiteral("./");
    const QString base = NamePrefix(resolved.mid(std::max(cut + 1, drive)),
                                    kMaxNameUnits - kTempNameExtra - std::clamp(nameRoom, 0, 64));
    return folder + QLatin1Char('.') + base + QLatin1Char('.') + QString::number(random, 36) + QLatin1String(".part");
}

int CreateExclusive(const QString &name, FileHandle &file)
{
    // CREATE_NEW fails on a name that exists, whatever it is; the handle is not inherited by
    // programs we start. Shared, as a descriptor is on Linux: a library writing by name (SQLite,
    // libxlsxwriter) opens the temporary again while we hold it.
    const HANDLE handle = ::CreateFileW(Native(name).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        file = kNoFile;
        return LastError();
    }
    file = reinterpret_cast<FileHandle>(handle);
    return 0;
}

bool AlreadyExists(int error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// The new file takes the security its folder gives new files, as a file saved there would.
int KeepTargetAttributes(FileHandle, const Target &) { return 0; }

int Write(FileHandle file, const char *data, std::size_t size, std::size_t &written)
{
    written = 0;
    DWORD done = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(file), data, DWORD(std::min<std::size_t>(size, kMostPerWrite)), &done, nullptr))
        return LastError();
    if (done == 0) // nothing written and nothing said: a full disk
        return ERROR_DISK_FULL;
    written = done;
    return 0;
}

int Sync(FileHandle file) { return ::FlushFileBuffers(reinterpret_cast<HANDLE>(file)) ? 0 : LastError(); }

int Close(FileHandle file) { return ::CloseHandle(reinterpret_cast<HANDLE>(file)) ? 0 : LastError(); }

int Rename(const QString &from, const QString &to)
{
    // Write-through: the call returns once the rename is on the disk, so there is no folder to
    // sync afterwards.
    return ::MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

int SyncFolder(const QString &) { return 0; }

void Remove(const QString &name) { ::DeleteFileW(Native(name).c_str()); }

QString ErrorText(int error)
{
    wchar_t text[512] = {};
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(error),
                                          0, text, DWORD(std::size(text)), nullptr);
    QString message = QString::fromWCharArray(text, qsizetype(length)).trimmed();
    // The system's sentences end in a full stop; the program's reasons do not.
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.isEmpty() ? QStringLiteral("System error %1").arg(error) : message;
}

bool IsDiskFull(int error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

int DiskFullError() { return ERROR_DISK_FULL; }

} // namespace SafeFileWriterSystem
