#pragma once
// A full disk for tests: a small tmpfs mounted in a mount namespace of the calling process's
// own, so that nobody else sees it and it goes when the process ends. Call MountSmallDisk in a
// child process (a death test's); SmallDiskAvailable asks a child of its own first, so a test
// can skip where the machine allows no mount (neither root nor user namespaces).
//
// On Windows a program mounts nothing: under Wine the runner (scripts/wine-run, as root) mounts
// a small tmpfs for each run of a test program and names it in ORV_SMALL_DISK (a folder of the
// Z: drive). There the disk's folder is that one's "disk" (Folder), and Mount empties the tmpfs
// and fills it with a ballast file beside that folder until `bytes` are left free: a fresh
// small disk, as far as the test can tell. Without ORV_SMALL_DISK, Available() is false.
//
// FullDiskText: the words the program gives for a full disk (the writing rule's, the system's).

#include "SafeFileWriterSystem.h"

#include <QFile>
#include <QString>

#include <string>

#ifdef _WIN32

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace SmallDisk {

inline std::string Root()
{
    const char *named = std::getenv("ORV_SMALL_DISK");
    std::string root = named != nullptr ? named : "";
    for (char &c : root)
        if (c == '\\')
            c = '/';
    return root;
}

// Where the disk is: on Windows the runner's, whatever folder was asked for.
inline std::string Folder(const std::string &) { return Root() + "/disk"; }
inline QString Folder(const QString &) { return QFile::decodeName(Folder(std::string()).c_str()); }

inline bool Available()
{
    const std::string root = Root();
    if (root.empty())
        return false;
    const DWORD attributes = GetFileAttributesA(root.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Writes until the disk refuses a byte more, or `most` bytes (negative: no limit).
inline void WriteUntilFull(const std::string &path, long long most)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string block(4096, 'f');
    long long written = 0;
    for (DWORD done = 0; most < 0 || written < most; written += done) {
        const DWORD size = most < 0 ? DWORD(block.size()) : DWORD(std::min<long long>(most - written, 4096));
        if (!WriteFile(file, block.data(), size, &done, nullptr) || done == 0)
            break;
    }
    for (DWORD done = 0; most < 0 && WriteFile(file, "f", 1, &done, nullptr) && done == 1;) {
    }
    CloseHandle(file);
}

inline bool Mount(const std::string &dir, std::size_t bytes)
{
    const std::string root = Root();
    if (!Available() || dir != Folder(dir))
        return false;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(root, error))
        std::filesystem::remove_all(entry.path(), error);
    if (!CreateDirectoryA(dir.c_str(), nullptr))
        return false;
    ULARGE_INTEGER free = {};
    if (!GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr) || free.QuadPart < bytes + 4096)
        return false;
    const long long ballast = (static_cast<long long>(free.QuadPart) - static_cast<long long>(bytes)) / 4096 * 4096;
    WriteUntilFull(root + "/ballast", ballast);
    return GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr) && free.QuadPart <= bytes + 4096;
}
inline bool Mount(const QString &dir, std::size_t bytes) { return Mount(std::string(QFile::encodeName(dir).constData()), bytes); }

inline void Fill(const std::string &path) { WriteUntilFull(path, -1); }

inline bool FillAllBut(const std::string &path, long long bytes)
{
    Fill(path);
    // Wine sets a file's end where it already is by writing a byte there (wineserver's
    // grow_file), which a full disk refuses: a full disk is left as it is.
    if (bytes == 0)
        return true;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= bytes;
    LARGE_INTEGER end = {};
    end.QuadPart = size.QuadPart - bytes;
    ok = ok && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

} // namespace SmallDisk

#else

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace SmallDisk {

// Where the disk is: the folder asked for.
inline std::string Folder(const std::string &wanted) { return wanted; }
inline QString Folder(const QString &wanted) { return wanted; }

inline bool WriteText(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Mounts a tmpfs of `bytes` on dir, seen by this process only.
inline bool Mount(const std::string &dir, std::size_t bytes)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not root: as root of a user namespace of our own.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
inline bool Mount(const QString &dir, std::size_t bytes) { return Mount(std::string(QFile::encodeName(dir).constData()), bytes); }

// Fills the file system that holds path until not one byte more fits.
inline void Fill(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

// Fills the file system that holds path, then gives back `bytes` of it (whole pages of the
// tmpfs: a multiple of 4096), so that exactly that much is free.
inline bool FillAllBut(const std::string &path, off_t bytes)
{
    Fill(path);
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || status.st_size < bytes)
        return false;
    return ::truncate(path.c_str(), status.st_size - bytes) == 0;
}

// Whether Mount works here, tried in a child process.
inline bool Available()
{
    char dir[] = "/tmp/orv-small-disk-XXXXXX";
    if (::mkdtemp(dir) == nullptr)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(Mount(std::string(dir), 65536) ? 0 : 1);
    int status = 0;
    const bool ok = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::rmdir(dir);
    return ok;
}

} // namespace SmallDisk

#endif

namespace SmallDisk {

inline QString FullDiskText() { return SafeFileWriterSystem::ErrorText(SafeFileWriterSystem::DiskFullError()); }

} // namespace SmallDisk
