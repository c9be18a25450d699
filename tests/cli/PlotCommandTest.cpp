#include "CliRunner.h"

#include <gtest/gtest.h>
#include <QImage>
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

} // namespace
