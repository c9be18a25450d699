/*
 * Copies a recording or session into a scratch folder and gathers the facts a survey keeps about
 * it. CopySurveySource first settles the file's kind, then picks a way to copy: SQLite's backup
 * for a session with a log that is not empty, plain bytes for the rest. Only the finished copy is
 * loaded, so the serial number, count and times describe the bytes in it and not an original that
 * may have changed since. The helpers and the main function alike return an empty text on success
 * and the reason otherwise.
 */
#include "SurveySourceCopy.h"

#include "MonitorFile.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "RegularFile.h"
#include "SqliteDatabase.h"
#include "SurveyFile.h"
#include "SurveyReadings.h"
#include "SurveySchema.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

QString CopyBytes(const QString &from, const QString &to)
{
    QFile in;
    if (!OpenRegularFile(from, in))
        return QStringLiteral("it cannot be read");
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QByteArray chunk;
    // An empty read means either the end of the file or a failure, so the error is asked for after
    // the loop. Each read takes up to 262144 bytes.
    while (!(chunk = in.read(SurveySchema::kChunkBytes * 8)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    // Written bytes may still wait in QFile's buffer, so a full disk may show only at the flush.
    return out.flush() ? QString() : out.errorString();
}

// The session's committed state now, whole, as a database of its own.
QString SnapshotSession(const QString &from, const QString &to)
{
    SqliteDatabase source;
    SqliteDatabase target;
    if (source.Open(QFileInfo(from).canonicalFilePath(), SqliteDatabase::Mode::ReadOnly) != SQLITE_OK)
        return SqliteDatabase::ErrorText(SQLITE_CANTOPEN);
    if (target.Open(to, SqliteDatabase::Mode::Create) != SQLITE_OK)
        return target.ErrorText();
    sqlite3_backup *backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
    // SQLite leaves the reason for a failed init in the target's connection, not the source's.
    if (backup == nullptr)
        return target.ErrorText();
    // All pages in one step: the source's read lock is held throughout, so the copy is one
    // committed state however the writer goes on.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finish is called whatever the step gave, since it frees the backup. Both results are needed:
    // a step stopped by a lock does not make finish fail.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return SqliteDatabase::ErrorText(stepped);
    if (finished != SQLITE_OK)
        return SqliteDatabase::ErrorText(finished);
    // The copy is a file alone: its log, if any, is played into it.
    if (target.Exec("PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK)
        return target.ErrorText();
    // Closed by hand so that a failure to close reaches the caller, and before the copy is read.
    const int closed = target.Close();
    return closed == SQLITE_OK ? QString() : SqliteDatabase::ErrorText(closed);
}

QString SerialText(const ParamBlock &params)
{
    const auto *s = reinterpret_cast<const char *>(params.serialNumber);
    // The length is bounded by the field because a serial number that fills it has no ending zero
    // byte.
    return QString::fromLatin1(s, qsizetype(strnlen(s, sizeof params.serialNumber)));
}

} // namespace

// The copy lies in folder, so folder must outlive the use of copy.path. On failure copy may be
// partly filled and should not be used.
QString CopySurveySource(const QString &path, const QTemporaryDir &folder, SurveySourceCopy &copy)
{
    const RecordsFileKind kind = RecordsFileKindOf(path);
    if (kind == RecordsFileKind::Unreadable)
        return QStringLiteral("it cannot be read");
    if (IsSurveyFile(path))
        return QStringLiteral("a survey cannot be a source of another");
    if (kind != RecordsFileKind::Recording && kind != RecordsFileKind::Session)
        return QStringLiteral("it is neither a recording nor a monitoring session");
    const bool session = kind == RecordsFileKind::Session;
    const QFileInfo log(path + QStringLiteral("-wal"));
    // Without a log, or with an empty one, the session's file holds all of its committed state and
    // can be copied as bytes.
    const bool snapshot = session && log.isFile() && log.size() > 0;
    // Counts over the whole run, so several sources copied into one folder get different names.
    static int copies = 0;
    copy.path = folder.filePath(QStringLiteral("source-%1").arg(++copies));
    if (snapshot) {
        // A session of someone else's is read by the session reader's rules before SQLite copies it.
        MonitorFile check;
        if (!check.Open(path))
            return check.ErrorText().isEmpty() ? QStringLiteral("it is not a session this program can read")
                                               : check.ErrorText();
    }
    if (const QString why = snapshot ? SnapshotSession(path, copy.path) : CopyBytes(path, copy.path); !why.isEmpty())
        return why;

    RecordSet set;
    QString reason;
    if (!LoadRecordsFile(copy.path, set, &reason))
        return reason.isEmpty() ? QStringLiteral("it cannot be opened") : reason;
    // The id, hash, size and time of adding are not set here.
    SurveySourceInfo &info = copy.info;
    info.name = QFileInfo(path).fileName();
    info.kind = QString::fromLatin1(session ? SurveySchema::Kind::kSession : SurveySchema::Kind::kRecording);
    info.snapshot = snapshot;
    info.serialNumber = SerialText(set.Params());
    // Taken before set is moved from below.
    copy.header = RecordSet();
    copy.header.header = set.header;
    copy.header.deviceType = set.deviceType;
    copy.header.pollInterval = set.pollInterval;
    const std::vector<RecordSet> one{std::move(set)};
    const SurveyReadings readings = MergeSurvey(one, {}, -1, -1, true);
    const KeptReadings kept = SurveyReadingsOnly(readings);
    info.readings = std::int64_t(kept.times.size());
    if (!kept.times.empty()) {
        // The earliest and latest are searched for, so the times need not be in order. They are
        // seconds, hence the factor: 1700000000 becomes 1700000000000 ms. With no readings both
        // fields are left alone.
        const auto [first, last] = std::minmax_element(kept.times.begin(), kept.times.end());
        info.firstMs = *first * 1000;
        info.lastMs = *last * 1000;
    }
    return {};
}
