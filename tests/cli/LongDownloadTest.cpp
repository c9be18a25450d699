// Downloads in a row through the companion's download command (label "long"), on a simulated
// instrument whose line drops, cuts, lengthens and corrupts replies by a seeded draw. The
// process must not grow, every completed download must hold the instrument's recording and
// equal the clean download of the same instrument byte for byte (but for the time it began),
// and a failed one must leave no file.

#include "InProcessDownload.h"
#include "LongRun.h"
#include "RecordFile.h"
#include "SimStateFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The readings as a record file holds them, least significant byte first.
QByteArray ReadingBytes(const std::vector<std::uint16_t> &readings)
{
    QByteArray bytes;
    for (std::uint16_t r : readings) {
        bytes.append(static_cast<char>(r & 0xFF));
        bytes.append(static_cast<char>(r >> 8));
    }
    return bytes;
}

class LongDownloadTest : public ::testing::Test
{
protected:
    using Outcome = InProcessDownload::Outcome;

    // A fresh instrument holding `records` readings, downloaded first on a clean line into
    // CleanPath(), then on a faulty one into file; the faults and the cable pull (after
    // `unplug` exchanges, 0: none) follow from the seed. The outcome of the second.
    Outcome Download(int round, const QString &file)
    {
        QFile::remove(StatePath());
        const int records = 1 + (round * 1543) % 2600;
        const QString instrument =
            QStringLiteral("sim:latency=off,records=%1,seed=%2,state=%3").arg(records).arg(round + 1).arg(StatePath());
        const Outcome clean = m_download.Run(instrument, CleanPath());
        EXPECT_EQ(clean.status, CliStatus::kOk) << clean.error.toStdString();
        QString sim = instrument + QStringLiteral(",clean=12,drop=0.1,short=0.06,long=0.05,echo=0.06,corrupt=0.03");
        if (round % 7 == 3)
            sim += QStringLiteral(",unplug=%1").arg(20 + round % 40);
        return m_download.Run(sim, file);
    }

    // Checks one outcome against the instrument's memory and the clean download; the file is
    // removed afterwards.
    void Check(const Outcome &outcome, const QString &file)
    {
        if (outcome.status == CliStatus::kOk) {
            ++m_completed;
            SimMemory memory;
            ASSERT_EQ(LoadSimState(StatePath(), memory, nullptr), SimStateLoad::Loaded);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ASSERT_EQ(bytes.size(), static_cast<qsizetype>(RecordLayout::kHeaderSize + 2 * memory.readings.size()));
            EXPECT_EQ(BufferTestRecords({reinterpret_cast<const std::uint8_t *>(bytes.constData()), 88}),
                      memory.readings.size());
            const QByteArray got = bytes.mid(RecordLayout::kHeaderSize);
            const QByteArray want = ReadingBytes(memory.readings);
            qsizetype at = 0;
            while (at < got.size() && got[at] == want[at])
                ++at;
            EXPECT_EQ(at, want.size()) << "reading " << at / 2 << " differs";
            EXPECT_TRUE(InProcessDownload::WithoutDownloadTime(file) == InProcessDownload::WithoutDownloadTime(CleanPath()))
                << "the download differs from the clean one";
            f.close(); // Windows removes no file that is open
            ASSERT_TRUE(QFile::remove(file));
        } else {
            ++m_failed;
            EXPECT_EQ(outcome.status, CliStatus::kDownloadError) << outcome.error.toStdString();
            EXPECT_EQ(outcome.error, QStringLiteral("Download Error!"));
            EXPECT_FALSE(QFile::exists(file));
        }
    }

    QString StatePath() const { return m_dir.filePath(QStringLiteral("meter.sim")); }
    QString CleanPath() const { return m_dir.filePath(QStringLiteral("clean.WRec")); }

    QTemporaryDir m_dir;
    InProcessDownload m_download;
    int m_completed = 0;
    int m_failed = 0;
};

TEST_F(LongDownloadTest, DownloadsInARowOnAFaultyLine)
{
    const int rounds = LongRun::Rounds(20, 200);
    const QString file = m_dir.filePath(QStringLiteral("download.WRec"));
    constexpr int kWarmUp = 2;
    for (int round = 0; round < kWarmUp; ++round)
        Check(Download(round, file), file);
    const LongRun::Figures before = LongRun::Take();
    for (int round = kWarmUp; round < kWarmUp + rounds; ++round) {
        SCOPED_TRACE(round);
        Check(Download(round, file), file);
    }
    const LongRun::Figures after = LongRun::Take();
    std::printf("downloads: %d completed, %d failed\n", m_completed, m_failed);
    LongRun::Judge("downloads", rounds, before, after);
    EXPECT_GT(m_completed, 0);
    EXPECT_GT(m_failed, 0); // the faults reach the end of some downloads
}

} // namespace
