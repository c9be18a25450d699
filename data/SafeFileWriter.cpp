/*
 * Replaces a file by writing a temporary, syncing and closing it, and renaming it over the target.
 * Open, Write and Commit must run in that order, and each stops once an error is recorded.
 * Failures pass through Refuse, which records the first error and clears up by way of Cancel; only
 * a failed folder sync, coming after the rename, is recorded directly. Each system step that can
 * be made to fail in tests runs through Step.
 */
#include "SafeFileWriter.h"

#include "SafeFileWriterSystem.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>

namespace Sys = SafeFileWriterSystem;

namespace {

// Shared by all writers of the process, hence atomic; a hook set here affects every one of them.
std::atomic<SafeFileWriter::FaultHook> g_faultHook{nullptr};

// A step's system call, or the failure a test injected in its place: the same error code as the
// call itself returns, so that the same check handles both.
template <class Call>
int Step(FileWriteStep step, Call call)
{
    // An injected fault returns before the call, so the real step does not happen.
    if (const SafeFileWriter::FaultHook hook = g_faultHook.load())
        if (const int fault = hook(step))
            return fault;
    return call();
}

constexpr int kTempAttempts = 100;

} // namespace

SafeFileWriter::SafeFileWriter(QString target, QStringList inputs)
    : m_target(std::move(target)), m_inputs(std::move(inputs))
{
}

SafeFileWriter::~SafeFileWriter() { Cancel(); }

void SafeFileWriter::SetFaultHookForTesting(FaultHook hook) { g_faultHook.store(hook); }

bool SafeFileWriter::Refuse(FileWriteError error, int systemError)
{
    // The first error wins: a later refusal, such as Commit after a failed Write, must not hide
    // the cause.
    if (m_error == FileWriteError::None) {
        m_error = error;
        m_systemError = systemError;
    }
    // Moving the name to m_kept and clearing m_temporary leaves Cancel below nothing to remove.
    if (m_keepOnFailure && !m_temporary.isEmpty()) {
        if (m_file != Sys::kNoFile)
            Sys::Close(m_file);
        m_file = Sys::kNoFile;
        m_kept = m_temporary;
        m_temporary.clear();
    }
    Cancel();
    return false;
}

// Only records the error; the file stays open until Commit sees the error and refuses, or the
// writer is cancelled.
void SafeFileWriter::Fail(FileWriteError error)
{
    if (m_error == FileWriteError::None)
        m_error = error;
}

bool SafeFileWriter::CheckTarget()
{
    if (m_target.isEmpty())
        return Refuse(FileWriteError::NoPath);
    Sys::Target target = Sys::CheckTarget(m_target, m_inputs);
    if (target.refusal != FileWriteError::None)
        return Refuse(target.refusal, target.systemError);
    m_resolved = std::move(target.resolved);
    m_targetExists = target.exists;
    m_targetMode = target.mode;
    m_targetOwner = target.owner;
    m_targetGroup = target.group;
    return true;
}

bool SafeFileWriter::Open()
{
    if (m_file != Sys::kNoFile || m_error != FileWriteError::None)
        return false;
    if (!CheckTarget())
        return false;
    Sys::Target keptAttributes;
    keptAttributes.exists = m_targetExists;
    keptAttributes.mode = m_targetMode;
    keptAttributes.owner = m_targetOwner;
    keptAttributes.group = m_targetGroup;
    int error = 0;
    // Only a name already taken is worth another random one; any other error ends the loop at
    // once. After the last attempt the "exists" error is what gets reported.
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const QString name = Sys::TemporaryName(m_resolved, m_nameRoom, QRandomGenerator::global()->generate());
        error = Step(FileWriteStep::CreateTemp, [&] { return Sys::CreateExclusive(name, m_file); });
        if (error == 0) {
            m_temporary = name;
            break;
        }
        m_file = Sys::kNoFile;
        if (!Sys::AlreadyExists(error))
            return Refuse(FileWriteError::CreateTemp, error);
    }
    if (m_file == Sys::kNoFile)
        return Refuse(FileWriteError::CreateTemp, error);
    // Done before any contents are written. The temporary's name is already recorded, so a failure
    // here clears it up too.
    if (const int failed = Sys::KeepTargetAttributes(m_file, keptAttributes))
        return Refuse(FileWriteError::CreateTemp, failed);
    return true;
}

bool SafeFileWriter::Write(std::span<const char> bytes)
{
    if (m_file == Sys::kNoFile || m_error != FileWriteError::None)
        return false;
    // A call may write only part: of 10 bytes with 4 written, the next round passes the remaining
    // 6. Empty input succeeds without a call.
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const int error = Step(FileWriteStep::Write, [&] { return Sys::Write(m_file, bytes.data(), bytes.size(), written); }))
            return Refuse(FileWriteError::Write, error);
        bytes = bytes.subspan(std::min(written, bytes.size()));
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    // A commit without an open file counts as a write error; an earlier error is passed on
    // unchanged.
    if (m_file == Sys::kNoFile || m_error != FileWriteError::None)
        return Refuse(m_error == FileWriteError::None ? FileWriteError::Write : m_error);
    // The sync must come before the rename, or a power cut could leave the target's name on
    // contents that never reached the disk.
    if (const int error = Step(FileWriteStep::Sync, [&] { return Sys::Sync(m_file); }))
        return Refuse(FileWriteError::Sync, error);
    // The member is cleared first, so that Refuse and Cancel cannot close the same handle again.
    const Sys::FileHandle file = m_file;
    m_file = Sys::kNoFile;
    // The file is closed once, whatever the result: a failed close has still closed it.
    const int closed = Sys::Close(file);
    // The close has already run, so a test's fault changes only the result seen here.
    if (const int error = Step(FileWriteStep::Close, [&] { return closed; }))
        return Refuse(FileWriteError::Close, error);
    if (const int error = Step(FileWriteStep::Rename, [&] { return Sys::Rename(m_temporary, m_resolved); }))
        return Refuse(FileWriteError::Rename, error);
    // The name no longer belongs to this writer; were it kept, the destructor would try to remove
    // whatever bears it.
    m_temporary.clear();
    // The rename is in the folder: until the folder is synced, a power cut may bring the old
    // file back. The new file is in place either way, so this failure is reported but nothing
    // is undone.
    if (const int error = Step(FileWriteStep::SyncFolder, [&] { return Sys::SyncFolder(m_resolved); })) {
        m_error = FileWriteError::SyncFolder;
        m_systemError = error;
        return false;
    }
    return true;
}

// Harmless to call repeatedly or after a successful Commit, as both members are then cleared. The
// file is closed before removal because Windows may refuse to delete an open one.
void SafeFileWriter::Cancel()
{
    if (m_file != Sys::kNoFile) {
        Sys::Close(m_file);
        m_file = Sys::kNoFile;
    }
    if (!m_temporary.isEmpty()) {
        Sys::Remove(m_temporary);
        m_temporary.clear();
    }
}

QString SafeFileWriter::TemporaryPath() const { return m_temporary; }

QString SafeFileWriter::ResolvedTarget() const { return m_resolved; }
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
    // These have no text of their own: the system's message is used, or the general one when no
    // code was recorded, as when Commit is called without Open.
    case FileWriteError::LinkLoop:
    case FileWriteError::CreateTemp:
    case FileWriteError::Write:
    case FileWriteError::Sync:
    case FileWriteError::Close:
    case FileWriteError::Rename:
    case FileWriteError::SyncFolder: break;
    }
    return m_systemError != 0 ? Sys::ErrorText(m_systemError)
                              : QStringLiteral("The file could not be written");
}

bool WriteFileSafely(const QString &path, const QByteArray &bytes, const QStringList &inputs, QString *error)
{
    SafeFileWriter file(path, inputs);
    // Stops at the first step that fails. False does not always mean the old file is still there:
    // after a failed folder sync the new one is in place.
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (!written && error != nullptr)
        *error = file.ErrorText();
    return written;
}
