#pragma once
// The two files a record view opens: record files (*.WRec) and monitoring sessions (*.WMon),
// told apart by their first bytes, never by their names.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

struct RecordSet;

enum class RecordsFileKind {
    Unreadable, // missing, unreadable, or not a regular file (a folder, a FIFO, a device)
    Recording,  // starts with the record file's signature
    Session,    // starts with SQLite's header
    Other,
};

// The first bytes (up to count) of a regular file, read without waiting on a FIFO or device;
// none when it is no regular file or cannot be read.
std::optional<QByteArray> ReadFileStart(const QString &path, int count);

RecordsFileKind RecordsFileKindOf(const QString &path);
RecordsFileKind RecordsFileKindOf(const QByteArray &start);

// Reads a record file or a session into set, as the record view shows it. False when it is
// neither or cannot be read (set untouched): the caller says "File:<path>" / "Can not be
// opened!", and adds reason when it is not empty (a session of a newer program, a damaged one).
// A record file cut short is read for what it holds and warning (when given) says so
// (ShortRecordFileText); it is empty otherwise.
// A record file is read into buffer when one is given (the frame's download buffer, which keeps
// the file's bytes), else into one of its own.
bool LoadRecordsFile(const QString &path, RecordSet &set, QString *reason = nullptr, QString *warning = nullptr,
                     std::span<std::uint8_t> buffer = {});
// The same, telling a session's read how far it has come (MonitorFile::ReadRecords' progress:
// records read and expected; false stops the read, which then fails with an empty reason). A
// record file, a few hundred kilobytes at most, is read without a word.
using RecordsLoadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;
bool LoadRecordsFile(const QString &path, RecordSet &set, QString *reason, QString *warning,
                     std::span<std::uint8_t> buffer, const RecordsLoadProgress &progress);
// The same for a file whose kind the caller has just told (RecordsFileKindOf), which is not told
// again: anything but a session is read as a record file.
bool LoadRecordsFile(const QString &path, RecordsFileKind kind, RecordSet &set, QString *reason, QString *warning,
                     std::span<std::uint8_t> buffer, const RecordsLoadProgress &progress);
