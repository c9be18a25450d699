#pragma once
// A full disk for tests: a small tmpfs mounted in a mount namespace of the calling process's
// own, so that nobody else sees it and it goes when the process ends. Call MountSmallDisk in a
// child process (a death test's); SmallDiskAvailable asks a child of its own first, so a test
// can skip where the machine allows no mount (neither root nor user namespaces).
//
// On Windows a program mounts nothing: there Available() is false and the full-disk tests
// skip (under Wine a small tmpfs would have to be mounted for each test by its runner).

#ifdef _WIN32

#include <string>

namespace SmallDisk {

inline bool Mount(const std::string &, std::size_t) { return false; }
inline void Fill(const std::string &) {}
inline bool FillAllBut(const std::string &, long long) { return false; }
inline bool Available() { return false; }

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
        ::_exit(Mount(dir, 65536) ? 0 : 1);
    int status = 0;
    const bool ok = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::rmdir(dir);
    return ok;
}

} // namespace SmallDisk

#endif
