#include "CliRunner.h"

#include "CTestCtrl.h"
#include "RecordFile.h"

#include <gtest/gtest.h>
#include <QImage>
#include <cstring>
#include <vector>
#include <QTemporaryDir>

namespace {

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

TEST(CliPlot, RendersTheTrendAtTheAskedSize)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("trend.png"));
    const CliResult r = RunCli({QStringLiteral("plot"), kSample, QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("800x400")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 400));
    // The plot's background is black and its curve olive: both must be on the picture.
    int black = 0, olive = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            black += p == qRgb(0, 0, 0);
            olive += p == qRgb(128, 128, 0);
        }
    EXPECT_GT(black, 800 * 400 / 8);
    EXPECT_GT(olive, 200);
}

// Olive (curve) pixels in a part of the picture given in fractions of its size. The read-out row
// along the top writes the series' name in the same colour: parts start below it.
int OliveIn(const QImage &image, double left, double top, double right, double bottom)
{
    int olive = 0;
    for (int y = int(top * image.height()); y < int(bottom * image.height()); ++y)
        for (int x = int(left * image.width()); x < int(right * image.width()); ++x)
            olive += image.pixel(x, y) == qRgb(128, 128, 0);
    return olive;
}

TEST(CliPlot, AllShowsAFullMemoryInOnePicture)
{
    // 32512 readings: a quiet first half at 40 dB, a loud second half at 90 dB.
    QTemporaryDir dir;
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = 1797235200u;
    b.intervalValue = 1;
    b.intervalUnit = 0;
    b.alarmLow = 300;
    b.alarmHigh = 1000;
    b.testRecords = RecordLayout::kMaxFileRecords;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    for (int i = 0; i < RecordLayout::kMaxFileRecords; ++i) {
        const std::uint16_t tenths = i < RecordLayout::kMaxFileRecords / 2 ? 400 : 900;
        buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i)] = std::uint8_t(tenths);
        buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i) + 1] = std::uint8_t(tenths >> 8);
    }
    const QString file = dir.filePath("full.WRec");
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, file, buffer));

    const QString first = dir.filePath("first.png"), all = dir.filePath("all.png");
    ASSERT_EQ(RunCli({"plot", file, "-o", first, "--size", "1920x1080"}).status, 0);
    const CliResult r = RunCli({"plot", file, "-o", all, "--size", "1920x1080", "--all"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage firstImage(first), allImage(all);
    ASSERT_EQ(allImage.size(), QSize(1920, 1080));
    // The first screen holds quiet readings only; the whole recording ends loud on the right.
    EXPECT_EQ(OliveIn(firstImage, 0.6, 0.08, 0.95, 0.4), 0);
    EXPECT_GT(OliveIn(allImage, 0.6, 0.08, 0.95, 0.4), 500);
    EXPECT_GT(OliveIn(allImage, 0.05, 0.4, 0.4, 0.9), 500);
}

TEST(CliPlot, DateOptionsKeepWhatTheRecordViewKeeps)
{
    // The sample lies in the past: the last day keeps none of it, an empty plot.
    QTemporaryDir dir;
    const QString out = dir.filePath("empty.png");
    const CliResult r = RunCli({"plot", kSample, "-o", out, "--days", "1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(OliveIn(QImage(out), 0.06, 0.1, 0.94, 0.9), 0); // inside the plot: the Y labels are olive too
    EXPECT_EQ(RunCli({"plot", kSample, "-o", out, "--days", "1", "--months", "1"}).status, 2);
    EXPECT_EQ(RunCli({"plot", kSample, "-o", out, "--from", "yesterday"}).status, 2);
}

TEST(CliPlot, RefusesBadArgumentsAndFiles)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    EXPECT_EQ(RunCli({QStringLiteral("plot"), kSample}).status, 2); // no output
    EXPECT_EQ(RunCli({QStringLiteral("plot"), kSample, QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("10x10")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("plot"), kSample, QStringLiteral("-o"), out, QStringLiteral("--size"), QStringLiteral("wide")}).status, 2);
    const CliResult missing = RunCli({QStringLiteral("plot"), dir.filePath(QStringLiteral("none.WRec")), QStringLiteral("-o"), out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Can not be opened!")));
    EXPECT_FALSE(QFile::exists(out));
    const CliResult unwritable = RunCli({QStringLiteral("plot"), kSample, QStringLiteral("-o"), dir.filePath(QStringLiteral("no/such/dir/x.png"))});
    EXPECT_EQ(unwritable.status, 1);
}

#if defined(__GLIBC__)
TEST(CliPlot, StartsWithoutTheWidgetsLibrary)
{
    // Every library loaded at the start costs each plot its mapping and relocation; the
    // companion draws with Qt's GUI library alone. The C library's loader lists what it loads.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    const CliResult r = RunCli({QStringLiteral("--help")}, env);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("libQt6Gui.so"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QLatin1String("libQt6Widgets.so"))) << r.out.toStdString();
}
#endif

} // namespace
