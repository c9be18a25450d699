#pragma once
// The one way the programs write a file the user keeps (record files, exports, pictures,
// reports, simulator state): the new contents go into a temporary file beside the target; every
// write, the sync and the close are checked; only then is the temporary renamed over the target
// and the folder synced. On any failure the earlier file is left as it was and the temporary is
// removed.
//
// Before anything is written, a target is refused when it is not a regular file (a FIFO, a
// device, a folder), when it exists and is read-only, or when it is one of the command's inputs
// (the same file reached by another path, a link or a hard link). A symbolic link as the target
// stays a link: the file it points to is replaced.
//
//     SafeFileWriter file(path, {inputPath});
//     if (!file.Open() || !file.Write(bytes) || !file.Commit())
//         report(file.ErrorText());
//
// A library that writes by file name writes to TemporaryPath() between Open() and Commit().

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <span>

// What went wrong, one value a failing step.
enum class FileWriteError {
    None,
    NoPath,        // an empty name
    NotRegular,    // the target is a FIFO, a device, a folder or another non-file
    ReadOnly,      // the target exists and may not be written
    SameAsInput,   // the target is one of the inputs
    LinkLoop,      // the target is a chain of symbolic links that never ends
    NameEncoding,  // the name cannot be given to the file system in the local encoding
    CreateTemp,    // the temporary beside the target could not be made
    Write,         // a write failed or wrote less (a full disk)
    Sync,          // the data could not be synced to the disk
    Close,         // the close reported a late write error
    Rename,        // the temporary could not replace the target
    SyncFolder,    // the folder could not be synced after the rename (the new file is in place)
    Check,         // the caller's check of the finished temporary failed
};

// The steps that reach the system, for tests that make one of them fail.
enum class FileWriteStep { CreateTemp, Write, Sync, Close, Rename, SyncFolder };

class SafeFileWriter {
public:
    // inputs: files the new contents are made from, which the target must not be.
    explicit SafeFileWriter(QString target, QStringList inputs = {});
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Before Open: a library that writes by name and keeps side files named after the file with
    // up to `bytes` more (SQLite's "-wal") needs that room in the temporary's name too.
    void ReserveNameRoom(int bytes) { m_nameRoom = bytes; }
    // Before Open: on a failure the temporary is closed and kept instead of removed, for a file
    // whose part is worth more than nothing (a cable trace up to its last event). The target
    // stays as it was either way; KeptTemporary names what is left.
    void KeepTemporaryOnFailure() { m_keepOnFailure = true; }
    QString KeptTemporary() const { return m_kept; }
    // Checks the target and makes the temporary. False with Error() set on refusal or failure.
    bool Open();
    bool Write(std::span<const char> bytes);
    bool Write(const QByteArray &bytes) { return Write(std::span<const char>(bytes.constData(), std::size_t(bytes.size()))); }
    // Syncs, closes and renames the temporary over the target, then syncs the folder.
    bool Commit();
    // Gives up: the temporary goes, the target stays as it was. The destructor does the same
    // for a writer not committed.
    void Cancel();
    // Marks the finished temporary as failed by the caller's own check before Commit: Commit
    // then refuses and the target stays as it was.
    void Fail(FileWriteError error);

    // The file that will replace the target, as the file system names it: the name a library
    // that writes by name must use, between Open and Commit.
    QString TemporaryPath() const;
    // The file that will be replaced: the target, or where its chain of links ends.
    QString ResolvedTarget() const;

    FileWriteError Error() const { return m_error; }
    // A short reason for the user, for example "Not a regular file" or "No space left on
    // device"; empty when nothing failed.
    QString ErrorText() const;

    // Tests only: called before each system call; a non-zero error code of the system (errno, or
    // a Win32 error code on Windows) makes that call fail with it.
    using FaultHook = int (*)(FileWriteStep step);
    static void SetFaultHookForTesting(FaultHook hook);

private:
    bool Refuse(FileWriteError error, int systemError = 0);
    bool CheckTarget();

    QString m_target;
    QStringList m_inputs;
    QString m_resolved; // the target, links followed
    QString m_temporary;
    std::intptr_t m_file = -1; // SafeFileWriterSystem::FileHandle
    int m_nameRoom = 0;
    bool m_keepOnFailure = false;
    QString m_kept; // the temporary kept after a failure
    bool m_targetExists = false;
    unsigned m_targetMode = 0;
    unsigned m_targetOwner = 0;
    unsigned m_targetGroup = 0;
    FileWriteError m_error = FileWriteError::None;
    int m_systemError = 0;
};

// The whole of bytes as path, through SafeFileWriter. error (when given) tells why it failed.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, const QStringList &inputs = {},
                     QString *error = nullptr);
