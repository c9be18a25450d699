#include "SurveyDocument.h"

#include "SafeFileWriter.h"
#include "SurveyFile.h"
#include "SurveySources.h"
#include "SurveyWriter.h"

#include <QFile>
#include <sqlite3.h>
#include <algorithm>

namespace {
constexpr qint64 kCopyChunk = 1 << 20;
}

bool SurveyDocument::Open(const QString &path, QString &why, bool *refused)
{
    if (refused != nullptr)
        *refused = false;
    SurveyFile file;
    std::vector<RecordSet> sets;
    std::vector<QString> names;
    why.clear();
    if (!file.Open(path))
        why = file.ErrorText();
    else
        why = ReadSurveySources(file, sets, names);
    if (!why.isEmpty())
        return false;
    if (sets.empty()) {
        why = QStringLiteral("The survey has no sources");
        return false;
    }
    if (const QString refusal = SurveyRefusal(sets); !refusal.isEmpty()) {
        why = refusal;
        if (refused != nullptr)
            *refused = true;
        return false;
    }
    // Marks are times on the PC's clock: every source is set on it, as the companion does.
    SurveyReadings merged = MergeSurvey(sets, names, -1, -1, true);
    m_records = SurveyRecordSetOf(merged, sets.front());
    m_merged = std::move(merged);
    m_contents = file.Contents();
    m_path = path;
    return true;
}

bool SurveyDocument::ReloadContents(QString &why)
{
    SurveyFile file;
    if (!file.Open(m_path)) {
        why = file.ErrorText();
        return false;
    }
    m_contents = file.Contents();
    why.clear();
    return true;
}

const SurveyMark *SurveyDocument::Mark(std::int64_t n) const
{
    for (const SurveyMark &mark : m_contents.marks)
        if (mark.n == n)
            return &mark;
    return nullptr;
}

std::optional<std::int64_t> SurveyDocument::AddMark(const SurveyMark &mark, QString &why)
{
    SurveyWriter writer;
    if (!writer.Open(m_path)) {
        why = writer.ErrorText();
        return std::nullopt;
    }
    const std::optional<std::int64_t> n = writer.AddMark(mark);
    if (!n) {
        why = writer.ErrorText();
        return std::nullopt;
    }
    writer.Close();
    if (!ReloadContents(why))
        return std::nullopt;
    return n;
}

bool SurveyDocument::RemoveMark(std::int64_t n, QString &why)
{
    SurveyWriter writer;
    if (!writer.Open(m_path) || !writer.RemoveMark(n)) {
        why = writer.ErrorText();
        return false;
    }
    writer.Close();
    return ReloadContents(why);
}

QString SurveyDocument::SaveCopyAs(const QString &path) const
{
    // Opened as any survey is first: a change a crash cut short is rolled back, and what is
    // copied is a survey this program reads.
    {
        SurveyFile check;
        if (!check.Open(m_path))
            return check.ErrorText().isEmpty() ? QStringLiteral("The survey cannot be read") : check.ErrorText();
    }
    // The bytes are read under a read transaction, SQLite's shared lock held from before the
    // first to after the last: no commit elsewhere lands in the middle of the copy, and a change
    // under way elsewhere is not in the file until it is committed. They are read through
    // SQLite's own handle of the file: closing another handle of it would drop this process's
    // locks on it (POSIX).
    SqliteDatabase db;
    if (db.Open(m_path, SqliteDatabase::Mode::ReadOnly) != SQLITE_OK
        || sqlite3_busy_timeout(db.Handle(), kSurveyBusyMs) != SQLITE_OK)
        return QStringLiteral("The survey cannot be read");
    const auto sqlFailure = [&db]() {
        return (sqlite3_extended_errcode(db.Handle()) & 0xff) == SQLITE_BUSY ? SurveyInUseText() : db.ErrorText();
    };
    if (db.Exec("BEGIN") != SQLITE_OK || !db.PragmaInt("PRAGMA schema_version"))
        return sqlFailure();
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr
        || file->pMethods == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size <= 0)
        return QStringLiteral("The survey cannot be read");
    SafeFileWriter out(path, {m_path});
    if (!out.Open())
        return out.ErrorText();
    QByteArray chunk(qsizetype(kCopyChunk), Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = int(std::min<sqlite3_int64>(kCopyChunk, size - offset));
        // A short read is no end of the file (SQLite fills the rest with zeros): nothing is put in place.
        if (file->pMethods->xRead(file, chunk.data(), n, offset) != SQLITE_OK) {
            out.Cancel();
            return QStringLiteral("The survey cannot be read");
        }
        if (!out.Write(std::span<const char>(chunk.constData(), std::size_t(n))))
            return out.ErrorText();
        offset += n;
    }
    // The copy is whole: the lock goes before the sync, which may take a while.
    db.Exec("COMMIT");
    db.Close();
    if (!out.Commit())
        return out.ErrorText();
    return {};
}

RecordSet SurveyRecordSetOf(const SurveyReadings &merged, const RecordSet &first)
{
    RecordSet set;
    set.header = first.header;
    set.deviceType = first.deviceType;
    set.pollInterval = std::max(merged.interval, 1);
    const std::size_t count = merged.times.size();
    set.readings.reserve(count);
    set.times.Reset(set.pollInterval);
    set.times.Reserve(count);
    AlarmLimitCursor limit(merged.limits);
    auto gap = merged.gaps.begin();
    bool previousReading = false; // the record before is a reading (not a gap)
    // Sources at different intervals: each record keeps its own seconds.
    const bool mixed = !merged.intervals.empty();
    if (mixed)
        set.intervals.reserve(count);
    const auto secondsOf = [&](std::size_t i) {
        return mixed && i < merged.intervals.size() ? std::max(merged.intervals[i], 1) : set.pollInterval;
    };
    int previousSeconds = set.pollInterval; // of the record before
    auto brk = merged.breaks.begin();
    auto sourceStart = merged.sourceStarts.begin();
    for (std::size_t i = 0; i < count; ++i) {
        while (gap != merged.gaps.end() && *gap < int(i))
            ++gap;
        while (brk != merged.breaks.end() && *brk < int(i))
            ++brk;
        while (sourceStart != merged.sourceStarts.end() && *sourceStart < int(i))
            ++sourceStart;
        const bool isGap = gap != merged.gaps.end() && *gap == int(i);
        const std::int64_t t = merged.times[i];
        const AlarmLimits limits = limit.At(int(i));
        // A pause longer than the last reading's interval breaks the curve: a gap record stands in it.
        if (!isGap && previousReading && t - set.times.At(set.times.Size() - 1) > previousSeconds) {
            set.gaps.push_back(set.Count());
            set.times.Append(set.times.At(set.times.Size() - 1) + previousSeconds);
            set.readings.push_back(set.readings.back());
            if (mixed)
                set.intervals.push_back(previousSeconds);
        } else if (!isGap && previousReading && sourceStart != merged.sourceStarts.end() && *sourceStart == int(i)) {
            // Two sources back to back: the curve does not join them either, at a break (no
            // time without readings) at the next source's first reading.
            set.breaks.push_back(set.Count());
            set.gaps.push_back(set.Count());
            AppendLimits(set.limitSteps, set.Count(), limits);
            set.times.Append(t);
            set.readings.push_back(RecordEntry::OfLevel(merged.levels[i]));
            if (mixed)
                set.intervals.push_back(secondsOf(i));
        }
        if (isGap && brk != merged.breaks.end() && *brk == int(i))
            set.breaks.push_back(set.Count());
        if (isGap)
            set.gaps.push_back(set.Count());
        AppendLimits(set.limitSteps, set.Count(), limits);
        set.times.Append(t);
        set.readings.push_back(RecordEntry::OfLevel(merged.levels[i]));
        previousSeconds = secondsOf(i);
        if (mixed)
            set.intervals.push_back(previousSeconds);
        previousReading = !isGap;
    }
    return set;
}
