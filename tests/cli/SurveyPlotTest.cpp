// plot of a survey: the curve breaks between one source and the next, as at a gap, and runs on
// within a source.

#include "CliRunner.h"

#include "CivilTime.h"
#include "CTestCtrl.h"
#include "RecordFile.h"

#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A recording of count readings at 1 s from start (seconds since 1970), the first quiet at
// first tenths and the rest at then tenths.
void WriteRecording(const QString &path, std::uint32_t start, int count, int quiet, std::uint16_t first, std::uint16_t then)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = start;
    b.intervalValue = 1;
    b.intervalUnit = 0;
    b.testRecords = std::uint16_t(count);
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    for (int i = 0; i < count; ++i) {
        const std::uint16_t tenths = i < quiet ? first : then;
        std::memcpy(buffer.data() + RecordLayout::kHeaderSize + 2 * std::size_t(i), &tenths, 2);
    }
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
}

// The curve's pixels (olive) in a band of rows, across the whole plot.
int CurveRowsBetween(const QImage &image, double top, double bottom)
{
    int olive = 0;
    for (int y = int(top * image.height()); y < int(bottom * image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            olive += image.pixel(x, y) == qRgb(128, 128, 0);
    return olive;
}

} // namespace

TEST(CliSurveyPlot, TheCurveBreaksBetweenSources)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    const std::uint32_t seven = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 7, 0, 0));
    const QString quiet = dir.filePath(QStringLiteral("quiet.WRec"));
    const QString loud = dir.filePath(QStringLiteral("loud.WRec"));
    const QString both = dir.filePath(QStringLiteral("both.WRec"));
    WriteRecording(quiet, seven, 60, 60, 400, 400);
    WriteRecording(loud, seven + 3600, 60, 0, 900, 900);
    WriteRecording(both, seven, 120, 60, 400, 900); // one source, the same levels in turn
    const QString survey = dir.filePath(QStringLiteral("s.WSur"));
    const QString one = dir.filePath(QStringLiteral("one.WSur"));
    ASSERT_EQ(RunCli({"survey", "new", survey, quiet, loud}, env).status, 0);
    ASSERT_EQ(RunCli({"survey", "new", one, both}, env).status, 0);
    const QString twoPng = dir.filePath(QStringLiteral("two.png")), onePng = dir.filePath(QStringLiteral("one.png"));
    for (const auto &[in, out] : {std::pair{survey, twoPng}, std::pair{one, onePng}}) {
        const CliResult r = RunCli({"plot", in, "-o", out, "--size", "800x500", "--all"}, env);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    const QImage two(twoPng), single(onePng);
    ASSERT_EQ(two.size(), QSize(800, 500));
    // 90 dB stands at 0.4 of the height, 40 dB at 0.84: both draw the two levels, only the one
    // source climbs from one to the other.
    EXPECT_GT(CurveRowsBetween(single, 0.47, 0.8), 10);
    EXPECT_EQ(CurveRowsBetween(two, 0.47, 0.8), 0);
    EXPECT_GT(CurveRowsBetween(two, 0.0, 1.0), 400);
}
