// The companion's download on a line that spoils replies with bursts of noise, reached without
// a chip and through the CH9326 backend over the simulated chip: every file it saves is the
// clean download of the same instrument, and an instrument whose replies carry no sum still
// downloads as before.

#include "InProcessDownload.h"
#include "SimKinds.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

class NoisyDownloadTest : public ::testing::TestWithParam<SimKind>
{
protected:
    // The bridge selection for an instrument kept in the state file of instrument n.
    QString Instrument(int n, int records) const
    {
        return QStringLiteral("%1:latency=off,seed=%2,records=%3,state=%4")
            .arg(GetParam() == SimKind::Chip ? QStringLiteral("sim-chip") : QStringLiteral("sim"))
            .arg(n)
            .arg(records)
            .arg(dir.filePath(QStringLiteral("meter%1.sim").arg(n)));
    }
    QString Path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    InProcessDownload download;
};

TEST_P(NoisyDownloadTest, EverySavedFileIsTheCleanDownload)
{
    // Nothing spared: identification, live values and preparation meet the noise too.
    constexpr int kInstruments = 24;
    int saved = 0;
    for (int n = 1; n <= kInstruments; ++n) {
        SCOPED_TRACE(n);
        const QString instrument = Instrument(n, 1 + n * 1237 % 4000);
        const QString clean = Path(QStringLiteral("clean%1.WRec").arg(n));
        const InProcessDownload::Outcome first = download.Run(instrument, clean);
        ASSERT_EQ(first.status, CliStatus::kOk) << first.error.toStdString();

        const QString noisy = Path(QStringLiteral("noisy%1.WRec").arg(n));
        const InProcessDownload::Outcome second = download.Run(instrument + QStringLiteral(",corrupt=0.03"), noisy);
        if (second.status != CliStatus::kOk) {
            // A spoilt identification six times over, live values or preparation (asked for
            // once), or a record block spoilt in all its attempts ("Download Error!").
            EXPECT_TRUE(second.status == CliStatus::kNotIdentified || second.status == CliStatus::kExchange
                        || second.status == CliStatus::kDownloadError)
                << second.error.toStdString();
            EXPECT_FALSE(QFile::exists(noisy));
            continue;
        }
        ++saved;
        const QByteArray want = InProcessDownload::WithoutDownloadTime(clean);
        const QByteArray got = InProcessDownload::WithoutDownloadTime(noisy);
        ASSERT_EQ(got.size(), want.size());
        const auto differ = std::mismatch(got.begin(), got.end(), want.begin());
        EXPECT_TRUE(differ.first == got.end()) << "byte " << (differ.first - got.begin()) << " differs";
    }
    std::printf("corrupt=0.03: %d of %d downloads saved\n", saved, kInstruments);
    EXPECT_GE(saved, kInstruments * 3 / 4); // the retries absorb most of the noise
}

TEST_P(NoisyDownloadTest, AnInstrumentWithoutSumsStillDownloads)
{
    // Its last bytes match their sum now and then by chance; the download never turns the
    // check on. On a line that loses, cuts and misnumbers replies the retries work as before.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const QString instrument = Instrument(n, 2000 + 300 * n);
        const QString summed = Path(QStringLiteral("summed%1.WRec").arg(n));
        ASSERT_EQ(download.Run(instrument, summed).status, CliStatus::kOk);
        const QString plain = Path(QStringLiteral("plain%1.WRec").arg(n));
        const InProcessDownload::Outcome out =
            download.Run(instrument + QStringLiteral(",sums=off,clean=6,drop=0.04,short=0.02,echo=0.02"), plain);
        ASSERT_EQ(out.status, CliStatus::kOk) << out.error.toStdString();
        EXPECT_TRUE(InProcessDownload::WithoutDownloadTime(plain) == InProcessDownload::WithoutDownloadTime(summed));
    }
}

INSTANTIATE_TEST_SUITE_P(Bridges, NoisyDownloadTest, kBothSimKinds, SimKindName);

} // namespace
