#include "CTestCtrl.h"
#include "IdlePipe.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SmallDisk.h"
#include "WriteSteps.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace RecordLayout;

// GoogleTest builds a new fixture for each test, so each starts with its own temporary folder and
// a zeroed buffer, and files left by one test cannot reach another.
class RecordFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kDownloadBufferSize, 0);

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Stores the count and the raw values, in tenths: 500 decodes to 50.0. The buffer is neither
    // resized nor cleared, so the values must fit behind the header, and readings from a longer
    // earlier call stay in place beyond the new count.
    void SetReadings(const std::vector<std::uint16_t> &values)
    {
        SetBufferTestRecords(buffer, static_cast<std::uint16_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            buffer[kHeaderSize + 2 * i] = static_cast<std::uint8_t>(values[i]);
            buffer[kHeaderSize + 2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
        }
    }

    // An unopenable file and an empty one both give an empty array, so a comparison proves a file
    // survived only when its expected contents are not empty.
    static QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    std::vector<float> Levels(const RecordSet &set)
    {
        std::vector<float> out;
        for (const RecordEntry &e : set.readings)
            out.push_back(e.Level());
        return out;
    }
};

TEST_F(RecordFileTest, WritesHeaderAndReadingsAndReadsThemBack)
{
    SetBufferDownloadTime(buffer, 1765000000u);
    SetReadings({500, 501, 502});
    const QString path = Path("a.WRec");
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    const QByteArray bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 88 + 6);
    EXPECT_EQ(bytes.left(4), QByteArray("5!!0"));
    // The signature is checked apart from the rest: the remaining 90 bytes, offsets 4 to 93, must
    // match the buffer.
    EXPECT_EQ(0, std::memcmp(bytes.constData() + 4, buffer.data() + 4, 90));

    // Prefilled with 0xCC so that matching bytes can only have come from the file.
    std::vector<std::uint8_t> back(kDownloadBufferSize, 0xCC);
    ASSERT_EQ(ReadRecordFile(back, path), kNoiseLoggerType);
    EXPECT_EQ(0, std::memcmp(back.data(), bytes.constData(), 94));
    RecordSet set;
    DecodeRecords(back, set, kNoiseLoggerType);
    EXPECT_EQ(set.DownloadTime(), 1765000000u);
    EXPECT_EQ(Levels(set), (std::vector<float>{50.0f, 50.1f, 50.2f}));
}

// The cap of 32512 readings gives 88 + 2 * 32512 = 65112 bytes. The writer also lowers the count
// in the caller's buffer, so memory and file agree after the save.
TEST_F(RecordFileTest, WriterCapsTheCountInBufferAndFile)
{
    SetBufferTestRecords(buffer, 40000);
    const QString path = Path("big.WRec");
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    EXPECT_EQ(BufferTestRecords(buffer), 32512);
    const QByteArray bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 65112);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[81]) | static_cast<std::uint8_t>(bytes[82]) << 8, 32512);
}

TEST_F(RecordFileTest, EmptyRecordingIsAHeaderOnly)
{
    const QString path = Path("empty.WRec");
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    EXPECT_EQ(FileBytes(path).size(), 88);
    ASSERT_EQ(ReadRecordFile(buffer, path), kNoiseLoggerType);
    RecordSet set;
    DecodeRecords(buffer, set, kNoiseLoggerType);
    EXPECT_EQ(set.Count(), 0);
}

TEST_F(RecordFileTest, TheFileIsSyncedThenItsFolder)
{
    SetReadings({500, 501, 502});
    WriteSteps steps;
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, Path("synced.WRec"), buffer));
    EXPECT_EQ(steps.FilesBegun(), 1);
    EXPECT_EQ(steps.SyncedFiles(), 1);
}

TEST_F(RecordFileTest, FailedWriteKeepsTheOldFile)
{
    const QString path = Path("keep.WRec");
    WriteBytes(path, QByteArray("old contents"));
    EXPECT_FALSE(WriteRecordFile(kNoiseLoggerType, Path("missing/dir/x.WRec"), buffer));
    EXPECT_FALSE(WriteRecordFile(kNoiseLoggerType, QString(), buffer));
    // A folder in the file's place cannot be written; nothing else is touched.
    QDir(dir.path()).mkdir(QStringLiteral("folder.WRec"));
    EXPECT_FALSE(WriteRecordFile(kNoiseLoggerType, Path("folder.WRec"), buffer));
    EXPECT_EQ(FileBytes(path), QByteArray("old contents"));
}

TEST_F(RecordFileTest, ReaderRefusesWhatIsNotARecordFile)
{
    QByteArray good(88, '\0');
    good.replace(0, 4, "5!!0");
    // Only the first signature byte differs; the next case has a valid signature but is one byte
    // short of a header.
    QByteArray wrongSignature = good;
    wrongSignature[0] = 0x34;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"sig.WRec", wrongSignature},
        {"short.WRec", good.left(87)},
        {"tiny.WRec", QByteArray("5!!")},
        {"zero.WRec", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        std::vector<std::uint8_t> before = buffer;
        EXPECT_EQ(ReadRecordFile(buffer, Path(c.name)), 0);
        EXPECT_EQ(buffer, before);
    }
    EXPECT_EQ(ReadRecordFile(buffer, Path("does-not-exist.WRec")), 0);
    EXPECT_EQ(ReadRecordFile(buffer, QString()), 0);
}

TEST_F(RecordFileTest, OnlyARegularFileIsRead)
{
    // What a file dialog, a recent-file entry or a command line may name in place of a record
    // file. A FIFO without a writer must not hold the reader: should it block, the test lets it
    // go by opening the FIFO for writing, and fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.WRec")));
    // On Windows the pipe is a named pipe and the endless device the null device.
    IdlePipe pipe(Path("fifo.WRec"), 0644);
    ASSERT_TRUE(pipe.Made());
#ifdef _WIN32
    const QString device = QStringLiteral("NUL");
#else
    const QString device = QStringLiteral("/dev/zero");
#endif
    for (const QString &path : {Path("folder.WRec"), pipe.Path(), device}) {
        SCOPED_TRACE(path.toStdString());
        const std::vector<std::uint8_t> before = buffer;
        auto read = std::async(std::launch::async, [&] { return ReadRecordFile(buffer, path); });
        const bool blocked = read.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
#ifdef _WIN32
        if (blocked)
            pipe.Release();
#else
        if (blocked)
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
#endif
        EXPECT_FALSE(blocked);
        EXPECT_EQ(read.get(), 0);
        EXPECT_EQ(buffer, before);
    }
}

// A file the user may not read (chmod 000). Root reads any file, so the read runs in a child
// process as "nobody". Not on Windows, where a file is closed by its access list, which Wine
// does not keep, and there is no user to become.
#ifndef _WIN32
TEST_F(RecordFileTest, AnUnreadableFileIsNotRead)
{
    SetReadings({500, 501});
    const QString path = Path("locked.WRec");
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                _exit(2);
            const bool untouched = ReadRecordFile(buffer, path) == 0
                                   && std::count(buffer.begin(), buffer.end(), 0xEE) == std::ptrdiff_t(buffer.size());
            _exit(untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// A disk that fills up while a record file is saved: the save fails and the file saved before
// under that name stays as it was, with nothing else left on the disk.
TEST_F(RecordFileTest, AFullDiskKeepsTheEarlierFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    const QString folder = SmallDisk::Folder(Path("disk"));
    const std::string disk = QFile::encodeName(folder).toStdString();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/earlier.WRec";
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount(disk, 64 * 1024))
                _exit(2);
            SetReadings({500, 501, 502});
            if (!WriteRecordFile(kNoiseLoggerType, path, buffer))
                _exit(3);
            const QByteArray earlier = FileBytes(path);
            SmallDisk::Fill(disk + "/filler");
            // A full memory, and a recording of a few readings: a file far smaller than any
            // write buffer must fail as surely as a large one.
            bool ok = true;
            for (std::size_t readings : {std::size_t(kMaxFileRecords), std::size_t(3)}) {
                SetReadings(std::vector<std::uint16_t>(readings, 600));
                const bool failed = !WriteRecordFile(kNoiseLoggerType, path, buffer);
                const bool kept = FileBytes(path) == earlier;
                const bool clean = QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden).size() == 2;
                ok = ok && failed && kept && clean;
            }
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RecordFileTest, ReaderCapsTheCountAtTheReadingsPresent)
{
    struct Case {
        std::uint16_t claimed;
        int fileReadings;
        int expected;
        int extraBytes = 0;
    } cases[] = {
        {10, 3, 3},         // truncated file
        {1000, 456, 456},   // 1000 bytes: cut short
        {1000, 456, 456, 1}, // half a reading at the end is none
        {1, 0, 0},          // a header only
        {3, 10, 3},         // extra bytes after the readings are ignored
        {3, 3, 3},
        {0, 0, 0},
        {65535, 40000, 32512}, // only the first 65112 bytes are read
        {40000, 32512, 32512},
        {32512, 32512, 32512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << " in " << c.fileReadings);
        QByteArray bytes(88 + 2 * c.fileReadings + c.extraBytes, '\x01');
        bytes.replace(0, 4, "5!!0");
        bytes[81] = static_cast<char>(c.claimed & 0xFF);
        bytes[82] = static_cast<char>(c.claimed >> 8);
        WriteBytes(Path("capped.WRec"), bytes);
        std::fill(buffer.begin(), buffer.end(), 0xEE);
        RecordFileCounts counts{-1, -1};
        ASSERT_EQ(ReadRecordFile(buffer, Path("capped.WRec"), &counts), kNoiseLoggerType);
        EXPECT_EQ(BufferTestRecords(buffer), c.expected);
        // What the header named and what was read, for the warning of a file cut short.
        EXPECT_EQ(counts.named, c.claimed);
        EXPECT_EQ(counts.held, c.expected);
        EXPECT_EQ(counts.Short(), c.expected < c.claimed);
        // The rest of the shared download buffer is not the reader's: nothing past the file's
        // end, nor past the 65112 bytes a file may hold, is written.
        const std::size_t readEnd = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), kMaxFileSize);
        EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(readEnd), buffer.end(), 0xEE),
                  static_cast<std::ptrdiff_t>(buffer.size() - readEnd));
        RecordSet set;
        DecodeRecords(buffer, set, kNoiseLoggerType);
        EXPECT_EQ(set.Count(), c.expected);
        EXPECT_EQ(set.Params().testRecords, c.expected);
        if (c.expected > 0) {
            EXPECT_FLOAT_EQ(set.readings.back().Level(), 25.7f); // 0x0101 = 257
        }
    }
}

TEST_F(RecordFileTest, AFileCutShortSaysWhatItHoldsAndNames)
{
    EXPECT_EQ(ShortRecordFileText({1000, 456}), QStringLiteral("It holds 456 of the 1000 readings it names; only those are shown."));
}

// A 92-byte buffer has room for two readings after the header, so a claimed 1000 becomes 2. With
// the full-size buffer, kMaxDecodedRecords is the limit instead.
TEST_F(RecordFileTest, DecoderNeverReadsPastTheBuffer)
{
    std::vector<std::uint8_t> small(88 + 4, 0);
    SetBufferTestRecords(small, 1000);
    RecordSet set;
    DecodeRecords(small, set, kNoiseLoggerType);
    EXPECT_EQ(set.Count(), 2);
    SetBufferTestRecords(buffer, 65535);
    DecodeRecords(buffer, set, kNoiseLoggerType);
    EXPECT_EQ(set.Count(), kMaxDecodedRecords);
}

// Raw values from 2000 up are over range, while 1999 is still valid. Each takes the last valid
// reading before it, or the first valid one after it when none came earlier: in the last case the
// leading 2000 becomes 30.0 from the 300 that follows, and the closing 2500 becomes 40.0.
TEST_F(RecordFileTest, OverRangeReadingsAreRepaired)
{
    struct Case {
        std::vector<std::uint16_t> raw;
        std::vector<float> levels;
    } cases[] = {
        {{0x01F4, 0xFFFF, 0x0262}, {50.0f, 50.0f, 61.0f}},
        {{0xFFFF, 0xFFFF, 500, 0xFFFF}, {50.0f, 50.0f, 50.0f, 50.0f}},
        {{2000, 2100, 65535}, {200.0f, 210.0f, 6553.5f}}, // nothing valid: unchanged
        {{1999, 2000}, {199.9f, 199.9f}},
        {{2000, 300, 2000, 2000, 400, 2500}, {30.0f, 30.0f, 30.0f, 30.0f, 40.0f, 40.0f}},
    };
    for (const Case &c : cases) {
        SetReadings(c.raw);
        RecordSet set;
        DecodeRecords(buffer, set, kNoiseLoggerType);
        // Vectors of floats compare exactly, with no tolerance, so a change in how the decoder
        // scales raw values can fail here through rounding alone.
        EXPECT_EQ(Levels(set), c.levels);
    }
}

// A reading's time is the start plus its index times the interval: index 3 at 5 minutes is 900
// seconds on. Unit 7 falls back to seconds.
TEST(RecordTime, ReadingTimesStepByTheInterval)
{
    ParamBlock b = ZeroParamBlock();
    b.startTime = 1765699200u; // 14/12/2025 08:00:00 as a wall-clock count
    b.intervalValue = 5;
    b.intervalUnit = 1;
    EXPECT_EQ(ReadingTime(b, 3), b.startTime + 900);
    b.intervalUnit = 2;
    EXPECT_EQ(ReadingTime(b, 2), b.startTime + 36000);
    b.intervalUnit = 7;
    EXPECT_EQ(ReadingTime(b, 2), b.startTime + 10);
    b.startTime = 0xFFFFFFF0u;
    b.intervalUnit = 0;
    // 0xFFFFFFF0 is 16 below 2^32, and four steps of 5 seconds add 20, leaving 4.
    EXPECT_EQ(ReadingTime(b, 4), 4u); // wraps modulo 2^32
}

} // namespace
