/*
 * Tells a record file from a session by its first bytes and loads either into a RecordSet. The
 * shorter LoadRecordsFile overloads end in the last one, which sends a session through MonitorFile
 * and everything else through ReadRecordFile, into a byte buffer that DecodeRecords then turns
 * into the set. Telling the kind and loading open the path separately.
 */
#include "RecordsFile.h"

#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "RegularFile.h"

#include <QFile>
#include <vector>

std::optional<QByteArray> ReadFileStart(const QString &path, int count)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file;
    if (!OpenRegularFile(path, file))
        return std::nullopt;
    QByteArray start = file.read(count);
    // An empty file read without an error gives an empty array, so its kind is Other, not
    // Unreadable.
    if (start.isNull() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return start;
}

RecordsFileKind RecordsFileKindOf(const QByteArray &start)
{
    const auto &sqlite = MonitorSchema::kSqliteHeader;
    // The size is checked first: a shorter start would be compared past its end.
    if (start.size() >= qsizetype(sqlite.size()) && std::equal(sqlite.begin(), sqlite.end(), start.constData()))
        return RecordsFileKind::Session;
    if (start.size() >= 4) {
        const auto *b = reinterpret_cast<const unsigned char *>(start.constData());
        // Lowest byte first. The top byte is made unsigned before the shift, since 0x80 or more
        // shifted by 24 does not fit an int.
        const std::uint32_t signature = b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
        if (signature == RecordLayout::kSignature)
            return RecordsFileKind::Recording;
    }
    return RecordsFileKind::Other;
}

RecordsFileKind RecordsFileKindOf(const QString &path)
{
    const std::optional<QByteArray> start = ReadFileStart(path, int(MonitorSchema::kSqliteHeader.size()));
    return start ? RecordsFileKindOf(*start) : RecordsFileKind::Unreadable;
}

bool LoadRecordsFile(const QString &path, RecordSet &set, QString *reason, QString *warning,
                     std::span<std::uint8_t> buffer)
{
    return LoadRecordsFile(path, set, reason, warning, buffer, {});
}

bool LoadRecordsFile(const QString &path, RecordSet &set, QString *reason, QString *warning,
                     std::span<std::uint8_t> buffer, const RecordsLoadProgress &progress)
{
    return LoadRecordsFile(path, RecordsFileKindOf(path), set, reason, warning, buffer, progress);
}

bool LoadRecordsFile(const QString &path, RecordsFileKind kind, RecordSet &set, QString *reason, QString *warning,
                     std::span<std::uint8_t> buffer, const RecordsLoadProgress &progress)
{
    if (reason != nullptr)
        reason->clear();
    if (warning != nullptr)
        warning->clear();
    if (kind == RecordsFileKind::Session) {
        MonitorFile session;
        if (session.Open(path) && session.ReadRecords(set, progress))
            return true;
        if (reason != nullptr)
            *reason = session.ErrorText();
        return false;
    }
    // Declared outside the if because buffer may point into it until DecodeRecords has run.
    std::vector<std::uint8_t> own;
    if (buffer.empty()) {
        own.assign(RecordLayout::kDownloadBufferSize, 0);
        buffer = own;
    }
    RecordFileCounts counts;
    const int deviceType = ReadRecordFile(buffer, path, &counts);
    // The set is not touched yet, and reason stays empty.
    if (deviceType == 0)
        return false;
    DecodeRecords(buffer, set, deviceType);
    if (warning != nullptr && counts.Short())
        *warning = ShortRecordFileText(counts);
    return true;
}
