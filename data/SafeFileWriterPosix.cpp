#include "SafeFileWriterSystem.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWriterSystem {

namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit on a chain of links
constexpr qsizetype kMaxNameBytes = 255; // a name in a folder, as Linux and macOS allow
constexpr qsizetype kTempNameExtra = 16; // "." + "." + up to 7 random characters + ".part", and one spare

QByteArray FolderOf(const QByteArray &name)
{
    const qsizetype cut = name.lastIndexOf('/');
    if (cut < 0)
        return QByteArrayLiteral(".");
    if (cut == 0)
        return QByteArrayLiteral("/");
    return name.left(cut);
}

QByteArray BaseOf(const QByteArray &name) { return name.mid(name.lastIndexOf('/') + 1); }

// The first bytes of a UTF-8 name, at most `bytes`, never cutting a character in two: a cut one
// would make a name that reads back as another.
QByteArray Utf8Prefix(const QByteArray &name, qsizetype bytes)
{
    if (name.size() <= bytes)
        return name;
    qsizetype cut = std::max<qsizetype>(bytes, 0);
    while (cut > 0 && (static_cast<unsigned char>(name.at(cut)) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

Target Refused(FileWriteError refusal, int systemError = 0)
{
    Target target;
    target.refusal = refusal;
    target.systemError = systemError;
    return target;
}

} // namespace

Target CheckTarget(const QString &path, const QStringList &inputs)
{
    QByteArray name = QFile::encodeName(path);
    // A name the local encoding cannot hold would reach the file system as another name.
    if (QFile::decodeName(name) != path)
        return Refused(FileWriteError::NameEncoding);

    // Follow a chain of links to the file it ends in (which need not exist yet): that file is
    // replaced, and the links stay.
    Target target;
    struct stat status = {};
    for (int links = 0;; ++links) {
        if (::lstat(name.constData(), &status) != 0) {
            if (errno != ENOENT)
                return Refused(FileWriteError::CreateTemp, errno);
            target.exists = false;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            target.exists = true;
            break;
        }
        if (links == kMaxLinks)
            return Refused(FileWriteError::LinkLoop, ELOOP);
        QByteArray link(4096, '\0');
        const ssize_t length = ::readlink(name.constData(), link.data(), std::size_t(link.size()));
        if (length < 0 || length >= link.size())
            return Refused(FileWriteError::CreateTemp, length < 0 ? errno : ENAMETOOLONG);
        link.truncate(length);
        name = link.startsWith('/') ? link : FolderOf(name) + '/' + link;
    }
    // A link may point at a name that is no text in the local encoding: the file it ends in
    // could not be named back to the caller (nor to a library writing by name).
    if (QFile::encodeName(QFile::decodeName(name)) != name)
        return Refused(FileWriteError::NameEncoding);
    if (target.exists) {
        if (!S_ISREG(status.st_mode))
            return Refused(FileWriteError::NotRegular);
        // Read-only means read-only for everyone, root too: nobody may write it, or we may not.
        if ((status.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0)
            return Refused(FileWriteError::ReadOnly);
        for (const QString &input : inputs) {
            struct stat in = {};
            if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == status.st_dev
                && in.st_ino == status.st_ino)
                return Refused(FileWriteError::SameAsInput);
        }
        target.mode = status.st_mode & 07777;
        target.owner = status.st_uid;
        target.group = status.st_gid;
    }
    target.resolved = QFile::decodeName(name);
    return target;
}

qsizetype NameLength(const QString &name) { return QFile::encodeName(name).size(); }
qsizetype MaxNameLength() { return kMaxNameBytes; }
QString NameLengthUnit() { return QStringLiteral("bytes"); }

QString TemporaryName(const QString &resolved, int nameRoom, std::uint32_t random)
{
    const QByteArray name = QFile::encodeName(resolved);
    // The temporary's name adds up to 15 bytes to the target's (and the room asked for): a name
    // near the file system's limit of 255 lends the temporary only its beginning.
    const QByteArray base = Utf8Prefix(BaseOf(name), kMaxNameBytes - kTempNameExtra - std::clamp(nameRoom, 0, 64));
    return QFile::decodeName(FolderOf(name) + "/." + base + '.' + QByteArray::number(random, 36) + ".part");
}

int CreateExclusive(const QString &name, FileHandle &file)
{
    // 0666 before the umask, as any new file of the user's: the kernel applies the umask, so it
    // need not be read (reading it means changing it, for every thread of the process).
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    file = fd >= 0 ? FileHandle(fd) : kNoFile;
    return fd >= 0 ? 0 : errno;
}

bool AlreadyExists(int error) { return error == EEXIST; }

int KeepTargetAttributes(FileHandle file, const Target &target)
{
    // The new file keeps what the one it replaces had: its permissions, and its owner where we
    // may give it (root writing a user's file).
    if (!target.exists)
        return 0;
    if (::fchmod(int(file), target.mode) != 0)
        return errno;
    if (::fchown(int(file), target.owner, target.group) != 0) {
        // Not ours to give: the file becomes the writer's, as any saved copy would.
    }
    return 0;
}

int Write(FileHandle file, const char *data, std::size_t size, std::size_t &written)
{
    written = 0;
    for (;;) {
        const ssize_t n = ::write(int(file), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) // zero bytes written is a full disk that said nothing
            return ENOSPC;
        written = std::size_t(n);
        return 0;
    }
}

int Sync(FileHandle file) { return ::fsync(int(file)) == 0 ? 0 : errno; }

int Close(FileHandle file) { return ::close(int(file)) == 0 ? 0 : errno; }

int Rename(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

int SyncFolder(const QString &file)
{
    const int fd = ::open(FolderOf(QFile::encodeName(file)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int result = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; the rename is then as safe as they make it.
    if (result == EINVAL || result == EROFS)
        result = 0;
    ::close(fd);
    return result;
}

void Remove(const QString &name) { ::remove(QFile::encodeName(name).constData()); }

QString ErrorText(int error) { return qt_error_string(error); }

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

int DiskFullError() { return ENOSPC; }

} // namespace SafeFileWriterSystem
