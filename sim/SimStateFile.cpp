/*
 * Turns a SimMemory into bytes and back, and keeps those bytes in a file between runs.
 * SaveSimState encodes the whole memory before it hands the bytes to the file writer. LoadSimState
 * reads a bounded number of bytes and leaves every judgement of them to DecodeSimMemory. Encoder
 * and decoder must go through the fields in the same order and widths, because the format has no
 * tags to find a field by.
 */
#include "SimStateFile.h"

#include "SafeFileWriter.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cstring>

namespace {

constexpr std::uint8_t kHasSettings = 1;
constexpr std::uint8_t kHasRecording = 2;
constexpr std::uint8_t kRecordingActive = 4;
constexpr qint64 kMaxFileSize = SimStateLayout::kHeaderSize + 2 * SimModel::kMemoryReadings;

bool Fail(QString *error, const QString &why)
{
    // Callers may pass a null error when they do not want the reason.
    if (error != nullptr)
        *error = why;
    return false;
}

} // namespace

QByteArray EncodeSimMemory(const SimMemory &memory)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes put down the bytes alone, while << on a char pointer or QByteArray would add a
    // length and shift every later offset. Only 8 bytes of kMagic go out, without its closing
    // zero.
    out.writeRawData(SimStateLayout::kMagic, 8);
    const std::uint8_t flags = static_cast<std::uint8_t>((memory.hasSettings ? kHasSettings : 0)
                                                         | (memory.hasRecording ? kHasRecording : 0)
                                                         | (memory.recordingActive ? kRecordingActive : 0));
    out << quint32(SimStateLayout::kVersion) << quint64(memory.levelSeed) << qint64(memory.deviceMs)
        << qint64(memory.hostMs) << quint8(flags);
    out.writeRawData(reinterpret_cast<const char *>(memory.programmed.data()), memory.programmed.size());
    out.writeRawData(reinterpret_cast<const char *>(memory.recording.data()), memory.recording.size());
    out << quint32(memory.readings.size());
    for (std::uint16_t v : memory.readings)
        out << quint16(v);
    return bytes;
}

bool DecodeSimMemory(const QByteArray &bytes, SimMemory &memory, QString *error)
{
    // Checked first, so the fixed part is known to be there in full and the raw reads below cannot
    // run short.
    if (bytes.size() < SimStateLayout::kHeaderSize || bytes.size() > kMaxFileSize)
        return Fail(error, QStringLiteral("wrong size"));
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[8];
    in.readRawData(magic, 8);
    if (std::memcmp(magic, SimStateLayout::kMagic, 8) != 0)
        return Fail(error, QStringLiteral("not a simulator state file"));
    quint32 version = 0;
    quint64 seed = 0;
    qint64 deviceMs = 0;
    qint64 hostMs = 0;
    quint8 flags = 0;
    in >> version >> seed >> deviceMs >> hostMs >> flags;
    if (version != SimStateLayout::kVersion)
        return Fail(error, QStringLiteral("unknown format version %1").arg(version));
    // A set bit outside the three known ones, such as 8, refuses the file.
    if ((flags & ~(kHasSettings | kHasRecording | kRecordingActive)) != 0)
        return Fail(error, QStringLiteral("bad flags"));
    // Decoding fills a local object that is moved out only at the end, so a refused file leaves
    // the caller's memory as it was.
    SimMemory m;
    in.readRawData(reinterpret_cast<char *>(m.programmed.data()), m.programmed.size());
    in.readRawData(reinterpret_cast<char *>(m.recording.data()), m.recording.size());
    quint32 count = 0;
    in >> count;
    // The count must account for the exact file size: with 201 header bytes, a count of 3 needs
    // 207 bytes. Checking before the resize also bounds the allocation.
    if (count > static_cast<quint32>(SimModel::kMemoryReadings)
        || bytes.size() != SimStateLayout::kHeaderSize + 2 * static_cast<qint64>(count))
        return Fail(error, QStringLiteral("reading count does not match the file"));
    m.readings.resize(count);
    for (std::uint16_t &v : m.readings) {
        quint16 r = 0;
        in >> r;
        v = r;
    }
    if (in.status() != QDataStream::Ok)
        return Fail(error, QStringLiteral("truncated"));
    m.levelSeed = seed;
    m.deviceMs = deviceMs;
    m.hostMs = hostMs;
    m.hasSettings = flags & kHasSettings;
    m.hasRecording = flags & kHasRecording;
    m.recordingActive = flags & kRecordingActive;
    memory = std::move(m);
    return true;
}

bool SaveSimState(const QString &path, const SimMemory &memory, QString *error)
{
    QString why;
    if (!WriteFileSafely(path, EncodeSimMemory(memory), {}, &why))
        return Fail(error, why);
    return true;
}

SimStateLoad LoadSimState(const QString &path, SimMemory &memory, QString *error)
{
    QFile file(path);
    // A missing file is no error: memory and error stay untouched.
    if (!file.exists())
        return SimStateLoad::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return SimStateLoad::Bad;
    }
    // One byte more than the largest valid file is enough for the decoder's size check to refuse a
    // longer one, without reading all of it.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (!DecodeSimMemory(bytes, memory, error))
        return SimStateLoad::Bad;
    return SimStateLoad::Loaded;
}
