#include "SafeFileWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <QFileInfo>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::atomic<SafeFileWriter::FaultHook> g_faultHook{nullptr};

// A step's system call, or the failure a test injected in its place: -1 with errno set, as the
// call itself fails, so that the same check handles both.
template <class Call>
auto Step(FileWriteStep step, Call call) -> decltype(call())
{
    if (const SafeFileWriter::FaultHook hook = g_faultHook.load())
        if (const int fault = hook(step)) {
            errno = fault;
            return -1;
        }
    return call();
}

constexpr int kMaxLinks = 40; // as the kernel's own limit on a chain of links
constexpr int kTempAttempts = 100;
constexpr qsizetype kMaxNameBytes = 255; // a name in a folder, as Linux, macOS and NTFS allow
constexpr qsizetype kTempNameExtra = 16; // "." + "." + up to 7 random characters + ".part", and one spare

// The system calls, one small wrapper each, so that the rule above reads the same on both systems.
#ifdef _WIN32
int SysCreateExclusive(const QByteArray &name)
{
    return ::_wopen(reinterpret_cast<const wchar_t *>(QFile::decodeName(name).utf16()),
                    _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long SysWrite(int fd, const char *data, std::size_t size)
{
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int SysSync(int fd) { return ::_commit(fd); }
int SysClose(int fd) { return ::_close(fd); }
int SysRename(const QByteArray &from, const QByteArray &to)
{
    const QString f = QFile::decodeName(from), t = QFile::decodeName(to);
    if (::MoveFileExW(reinterpret_cast<LPCWSTR>(f.utf16()), reinterpret_cast<LPCWSTR>(t.utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = EACCES;
    return -1;
}
int SysSyncFolder(const QByteArray &) { return 0; } // MOVEFILE_WRITE_THROUGH made the rename durable
#else
int SysCreateExclusive(const QByteArray &name)
{
    // 0666 before the umask, as any new file of the user's: the kernel applies the umask, so it
    // need not be read (reading it means changing it, for every thread of the process).
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}
long long SysWrite(int fd, const char *data, std::size_t size) { return ::write(fd, data, size); }
int SysSync(int fd) { return ::fsync(fd); }
int SysClose(int fd) { return ::close(fd); }
int SysRename(const QByteArray &from, const QByteArray &to) { return ::rename(from.constData(), to.constData()); }
int SysSyncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = ::fsync(fd);
    // Some file systems cannot sync a folder; the rename is then as safe as they make it.
    if (result != 0 && (errno == EINVAL || errno == EROFS))
        result = 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}
#endif

QByteArray FolderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
#ifdef _WIN32
    const qsizetype backslash = name.lastIndexOf('\\');
    const qsizetype cut = std::max(slash, backslash);
#else
    const qsizetype cut = slash;
#endif
    if (cut < 0)
        return QByteArrayLiteral(".");
    if (cut == 0)
        return QByteArrayLiteral("/");
    return name.left(cut);
}

QByteArray BaseOf(const QByteArray &name)
{
#ifdef _WIN32
    return name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
#else
    return name.mid(name.lastIndexOf('/') + 1);
#endif
}

// The first bytes of a name, at most `bytes`, ending where a character ends: a UTF-8 character cut
// in two would make a name that reads back as another one (the temporary's path as text, which
// SQLite opens, would then name no file).
QByteArray NameStart(const QByteArray &name, qsizetype bytes)
{
    if (name.size() <= bytes)
        return name;
    qsizetype cut = std::max<qsizetype>(bytes, 0);
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) // a continuation byte
        --cut;
    return name.left(cut);
}

} // namespace

SafeFileWriter::SafeFileWriter(QString target, QStringList inputs)
    : m_target(std::move(target)), m_inputs(std::move(inputs))
{
}

SafeFileWriter::~SafeFileWriter() { Cancel(); }

void SafeFileWriter::SetFaultHookForTesting(FaultHook hook) { g_faultHook.store(hook); }

bool SafeFileWriter::Refuse(FileWriteError error, int systemError)
{
    if (m_error == FileWriteError::None) {
        m_error = error;
        m_systemError = systemError;
    }
    Cancel();
    return false;
}

void SafeFileWriter::Fail(FileWriteError error)
{
    if (m_error == FileWriteError::None)
        m_error = error;
}

bool SafeFileWriter::CheckTarget()
{
    if (m_target.isEmpty())
        return Refuse(FileWriteError::NoPath);
    QByteArray name = QFile::encodeName(m_target);
    // A name the local encoding cannot hold would reach the file system as another name.
    if (QFile::decodeName(name) != m_target)
        return Refuse(FileWriteError::NameEncoding);

#ifndef _WIN32
    // Follow a chain of links to the file it ends in (which need not exist yet): that file is
    // replaced, and the links stay.
    struct stat status = {};
    for (int links = 0;; ++links) {
        if (::lstat(name.constData(), &status) != 0) {
            if (errno != ENOENT)
                return Refuse(FileWriteError::CreateTemp, errno);
            m_targetExists = false;
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            m_targetExists = true;
            break;
        }
        if (links == kMaxLinks)
            return Refuse(FileWriteError::LinkLoop, ELOOP);
        QByteArray link(4096, '\0');
        const ssize_t length = ::readlink(name.constData(), link.data(), std::size_t(link.size()));
        if (length < 0 || length >= link.size())
            return Refuse(FileWriteError::CreateTemp, length < 0 ? errno : ENAMETOOLONG);
        link.truncate(length);
        name = link.startsWith('/') ? link : FolderOf(name) + '/' + link;
    }
    if (m_targetExists) {
        if (!S_ISREG(status.st_mode))
            return Refuse(FileWriteError::NotRegular);
        // Read-only means read-only for everyone, root too: nobody may write it, or we may not.
        if ((status.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0)
            return Refuse(FileWriteError::ReadOnly);
        for (const QString &input : std::as_const(m_inputs)) {
            struct stat in = {};
            if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == status.st_dev
                && in.st_ino == status.st_ino)
                return Refuse(FileWriteError::SameAsInput);
        }
        m_targetMode = status.st_mode & 07777;
        m_targetOwner = status.st_uid;
        m_targetGroup = status.st_gid;
    }
#else
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(m_target.utf16()));
    m_targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (m_targetExists) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            return Refuse(FileWriteError::NotRegular);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Refuse(FileWriteError::ReadOnly);
        for (const QString &input : std::as_const(m_inputs))
            if (QFile::exists(input) && QFileInfo(input).canonicalFilePath() == QFileInfo(m_target).canonicalFilePath())
                return Refuse(FileWriteError::SameAsInput);
    }
#endif
    m_resolved = name;
    return true;
}

bool SafeFileWriter::Open()
{
    if (m_fd >= 0 || m_error != FileWriteError::None)
        return false;
    if (!CheckTarget())
        return false;
    // A hidden name of the target's own beside it, so that the rename stays on one file system
    // and a left-over (after a power cut) tells whose it was.
    const QByteArray folder = FolderOf(m_resolved);
    // The temporary's name adds up to 15 bytes to the target's (and the room asked for): a name
    // near the file system's limit of 255 lends the temporary only its beginning.
    const QByteArray base = NameStart(BaseOf(m_resolved), kMaxNameBytes - kTempNameExtra - std::clamp(m_nameRoom, 0, 64));
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const QByteArray name = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".part";
        m_fd = Step(FileWriteStep::CreateTemp, [&] { return SysCreateExclusive(name); });
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST)
            return Refuse(FileWriteError::CreateTemp, errno);
    }
    if (m_fd < 0)
        return Refuse(FileWriteError::CreateTemp, EEXIST);
#ifndef _WIN32
    // The new file keeps what the one it replaces had: its permissions, and its owner where we
    // may give it (root writing a user's file).
    if (m_targetExists) {
        if (::fchmod(m_fd, m_targetMode) != 0)
            return Refuse(FileWriteError::CreateTemp, errno);
        if (::fchown(m_fd, m_targetOwner, m_targetGroup) != 0) {
            // Not ours to give: the file becomes the writer's, as any saved copy would.
        }
    }
#endif
    return true;
}

bool SafeFileWriter::Write(std::span<const char> bytes)
{
    if (m_fd < 0 || m_error != FileWriteError::None)
        return false;
    while (!bytes.empty()) {
        const long long written = Step(FileWriteStep::Write, [&] { return SysWrite(m_fd, bytes.data(), bytes.size()); });
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) // zero bytes written is a full disk that said nothing
            return Refuse(FileWriteError::Write, written < 0 ? errno : ENOSPC);
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    if (m_fd < 0 || m_error != FileWriteError::None)
        return Refuse(m_error == FileWriteError::None ? FileWriteError::Write : m_error);
    if (Step(FileWriteStep::Sync, [&] { return SysSync(m_fd); }) != 0)
        return Refuse(FileWriteError::Sync, errno);
    const int fd = m_fd;
    m_fd = -1;
    // The descriptor is closed once, whatever the result: a failed close has still closed it.
    const int closed = SysClose(fd);
    if (Step(FileWriteStep::Close, [&] { return closed; }) != 0)
        return Refuse(FileWriteError::Close, errno);
    if (Step(FileWriteStep::Rename, [&] { return SysRename(m_temporary, m_resolved); }) != 0)
        return Refuse(FileWriteError::Rename, errno);
    m_temporary.clear();
    // The rename is in the folder: until the folder is synced, a power cut may bring the old
    // file back. The new file is in place either way, so this failure is reported but nothing
    // is undone.
    if (Step(FileWriteStep::SyncFolder, [&] { return SysSyncFolder(FolderOf(m_resolved)); }) != 0) {
        m_error = FileWriteError::SyncFolder;
        m_systemError = errno;
        return false;
    }
    return true;
}

void SafeFileWriter::Cancel()
{
    if (m_fd >= 0) {
        SysClose(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::remove(m_temporary.constData());
        m_temporary.clear();
    }
}

QString SafeFileWriter::TemporaryPath() const { return QFile::decodeName(m_temporary); }

QString SafeFileWriter::ResolvedTarget() const { return QFile::decodeName(m_resolved); }

QString SafeFileWriter::ErrorText() const
{
    switch (m_error) {
    case FileWriteError::None: return {};
    case FileWriteError::NoPath: return QStringLiteral("No file name");
    case FileWriteError::NotRegular: return QStringLiteral("Not a regular file");
    case FileWriteError::ReadOnly: return QStringLiteral("The file is read-only");
    case FileWriteError::SameAsInput: return QStringLiteral("It is the file the data come from");
    case FileWriteError::NameEncoding: return QStringLiteral("The name cannot be written in the local encoding");
    case FileWriteError::Check: return QStringLiteral("The file written was incomplete");
    case FileWriteError::LinkLoop:
    case FileWriteError::CreateTemp:
    case FileWriteError::Write:
    case FileWriteError::Sync:
    case FileWriteError::Close:
    case FileWriteError::Rename:
    case FileWriteError::SyncFolder: break;
    }
    return m_systemError != 0 ? qt_error_string(m_systemError)
                              : QStringLiteral("The file could not be written");
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, const QStringList &inputs, QString *error)
{
    SafeFileWriter file(path, inputs);
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (!written && error != nullptr)
        *error = file.ErrorText();
    return written;
}
