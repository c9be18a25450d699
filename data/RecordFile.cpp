/*
 * Moves recordings between the download buffer and record files, which share one layout. Both
 * directions settle the reading count as the smallest of what the header names, what the buffer or
 * file has room for and the file limit, and store it back in the buffer, so header and readings
 * agree afterwards. Reading by path only opens the file and hands it to the overload that takes a
 * device.
 */
#include "RecordFile.h"

#include "CTestCtrl.h"
#include "RegularFile.h"
#include "SafeFileWriter.h"

#include <QFile>
#include <algorithm>
#include <cstring>

using namespace RecordLayout;

namespace {

std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at)
{
    // The top byte is made unsigned before its shift, because as an int a value of 128 or more
    // would run into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void Put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// The 0 also guards WriteRecordFile, which returns before it would divide by this size.
int RecordSize(int deviceType) { return deviceType == kNoiseLoggerType ? 2 : 0; }

std::uint16_t BufferTestRecords(std::span<const std::uint8_t> buffer)
{
    return static_cast<std::uint16_t>(buffer[kTestRecordsOffset] | buffer[kTestRecordsOffset + 1] << 8);
}

void SetBufferTestRecords(std::span<std::uint8_t> buffer, std::uint16_t count)
{
    buffer[kTestRecordsOffset] = static_cast<std::uint8_t>(count);
    buffer[kTestRecordsOffset + 1] = static_cast<std::uint8_t>(count >> 8);
}

std::uint32_t BufferDownloadTime(std::span<const std::uint8_t> buffer) { return Get32(buffer, kDownloadTimeOffset); }

void SetBufferDownloadTime(std::span<std::uint8_t> buffer, std::uint32_t seconds)
{
    Put32(buffer, kDownloadTimeOffset, seconds);
}

bool WriteRecordFile(int deviceType, const QString &path, std::span<std::uint8_t> buffer, QString *error)
{
    const int size = RecordSize(deviceType);
    // A refusal here leaves error unset; only a failure of the file writer fills it.
    if (path.isEmpty() || buffer.size() < kHeaderSize || size == 0)
        return false;
    // From here on the caller's buffer is changed, even if the write then fails.
    Put32(buffer, 0, kSignature);
    const std::size_t room = (buffer.size() - kHeaderSize) / size;
    // For a 131070-byte buffer naming 40000 readings, room is 65491 and the count becomes 32512,
    // which makes a file of 88 + 65024 = 65112 bytes.
    const std::size_t count = std::min<std::size_t>({BufferTestRecords(buffer), std::size_t(kMaxFileRecords), room});
    SetBufferTestRecords(buffer, static_cast<std::uint16_t>(count));

    const std::size_t length = kHeaderSize + count * size;
    SafeFileWriter file(path);
    const bool written = file.Open() && file.Write(std::span(reinterpret_cast<const char *>(buffer.data()), length))
                         && file.Commit();
    if (!written && error != nullptr)
        *error = file.ErrorText();
    return written;
}

int ReadRecordFile(std::span<std::uint8_t> buffer, const QString &path, RecordFileCounts *counts)
{
    if (path.isEmpty() || buffer.size() < kHeaderSize)
        return 0;
    // Only a regular file is read: opening a FIFO waits for a writer that may never come and a
    // device may never end.
    QFile file;
    if (!OpenRegularFile(path, file))
        return 0;
    return ReadRecordFile(buffer, file, counts);
}

int ReadRecordFile(std::span<std::uint8_t> buffer, QIODevice &file, RecordFileCounts *counts)
{
    if (buffer.size() < kHeaderSize)
        return 0;
    std::uint8_t signature[4];
    if (file.read(reinterpret_cast<char *>(signature), 4) != 4 || Get32(signature, 0) != kSignature)
        return 0;
    // The four signature bytes are already read, so they come off both limits.
    const std::size_t want = std::min<std::size_t>(kMaxFileSize, buffer.size()) - 4;
    const QByteArray rest = file.read(static_cast<qint64>(want));
    const std::size_t got = 4 + static_cast<std::size_t>(rest.size());
    if (got < kHeaderSize)
        return 0;

    // Copying waits until a whole header is known to be there, so a rejected file leaves the
    // buffer alone. Bytes beyond those read keep their old contents.
    std::memcpy(buffer.data(), signature, 4);
    std::memcpy(buffer.data() + 4, rest.constData(), static_cast<std::size_t>(rest.size()));
    const int size = RecordSize(kNoiseLoggerType);
    // Half a reading at the end is dropped: 1001 bytes hold (1001 - 88) / 2 = 456 readings.
    const std::size_t present = (got - kHeaderSize) / size;
    const std::uint16_t named = BufferTestRecords(buffer);
    const std::size_t count = std::min<std::size_t>({named, present, std::size_t(kMaxFileRecords)});
    SetBufferTestRecords(buffer, static_cast<std::uint16_t>(count));
    // named was taken before the header was lowered, so the two counts can differ.
    if (counts != nullptr)
        *counts = {named, static_cast<int>(count)};
    return kNoiseLoggerType;
}

QString ShortRecordFileText(const RecordFileCounts &counts)
{
    return QStringLiteral("It holds %1 of the %2 readings it names; only those are shown.").arg(counts.held).arg(counts.named);
}
