#pragma once
// The system calls under the writing rule (SafeFileWriter), one small wrapper each, so that the
// rule itself reads the same on every system: SafeFileWriterPosix.cpp holds them for Linux and
// other POSIX systems, SafeFileWriterWin32.cpp for Windows; CMake builds the one of the system.
//
// Every call that can fail returns 0 or the system's own error code (errno on POSIX systems, a
// Win32 error code on Windows), which ErrorText turns into the system's own words.

#include "SafeFileWriter.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace SafeFileWriterSystem {

// A file open for writing: a descriptor, or a Win32 handle.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What the check of a target before anything is written found.
struct Target {
    FileWriteError refusal = FileWriteError::None; // None: the target may be written
    int systemError = 0;                           // the reason, where the system gave one
    QString resolved;                              // the file to replace: links followed
    bool exists = false;
    // What a replacing file keeps of the one it replaces, where the system has it.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

// Checks a target (not empty) against the rule's refusals: not a regular file, read-only, one of
// the inputs, a name the system would take for another; follows a chain of links to its end.
Target CheckTarget(const QString &target, const QStringList &inputs);

// A hidden name of the target's own beside it (so that the rename stays on one file system and
// a left-over after a power cut tells whose it was), with `nameRoom` characters to spare for a
// library's side files and `random` making it unique.
QString TemporaryName(const QString &resolved, int nameRoom, std::uint32_t random);

// Creates name, which must not exist yet, for writing; file is kNoFile on failure.
int CreateExclusive(const QString &name, FileHandle &file);
// Whether CreateExclusive failed only because the name is taken.
bool AlreadyExists(int error);
// Gives the new file what the target had (permissions, owner where we may).
int KeepTargetAttributes(FileHandle file, const Target &target);

// Writes some of the bytes, at least one: written tells how many. A write that takes none
// fails as a full disk.
int Write(FileHandle file, const char *data, std::size_t size, std::size_t &written);
int Sync(FileHandle file);
// Closes the file whatever the result: a failed close has closed it too.
int Close(FileHandle file);
// Puts from in the place of to, replacing it.
int Rename(const QString &from, const QString &to);
// Makes the rename of file in its folder durable.
int SyncFolder(const QString &file);
// Removes a temporary; failures are of no use to anyone then.
void Remove(const QString &name);

// How the file system measures a name in a folder (UTF-8 bytes on Linux, UTF-16 units on
// NTFS), the most it takes (255 of them on both), and the word for its unit in a message.
qsizetype NameLength(const QString &name);
qsizetype MaxNameLength();
QString NameLengthUnit();

// The system's own words for an error code of the calls above (or of another library that
// reports the system's codes, as SQLite does).
QString ErrorText(int error);
// Whether an error code is a full disk or a used-up quota.
bool IsDiskFull(int error);
// The system's code for a full disk, for a full disk found without one (a library's short write).
int DiskFullError();

} // namespace SafeFileWriterSystem
