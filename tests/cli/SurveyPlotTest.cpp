// plot of a survey: the curve breaks between one source and the next, as at a gap, and runs on
// within a source.

#include "CliRunner.h"

#include "CivilTime.h"
#include "CTestCtrl.h"
#include "RecordFile.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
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

namespace {

// The band colours as they come out over the plot's black: the painter's own blend of each fill.
QRgb OverBlack(const QColor &fill)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    QPainter(&pixel).fillRect(0, 0, 1, 1, fill);
    return pixel.pixel(0, 0);
}

const QRgb kExcluded = qRgb(208, 208, 208); // the hatching's ground
const QRgb kNote = qRgb(120, 60, 160);
QRgb Residual() { return OverBlack(QColor(90, 140, 230, 80)); }
QRgb Specific() { return OverBlack(QColor(245, 150, 40, 90)); }

// The columns holding the colour in at least minRows rows above the X labels (a label's smoothed
// edge may match one pixel, never a band's run), as [first, last], or {-1, -1} where none does;
// gaps counts the columns between first and last without it.
struct Columns {
    int first = -1;
    int last = -1;
    int gaps = 0;
};
Columns ColumnsOf(const QImage &image, QRgb colour, int minRows = 3)
{
    Columns c;
    int held = 0;
    for (int x = 0; x < image.width(); ++x) {
        int rows = 0;
        for (int y = 0; y < image.height() * 9 / 10; ++y)
            rows += image.pixel(x, y) == colour;
        if (rows < minRows)
            continue;
        c.first = c.first < 0 ? x : c.first;
        c.last = x;
        ++held;
    }
    c.gaps = c.first < 0 ? 0 : c.last - c.first + 1 - held;
    return c;
}

class CliSurveyBands : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::uint32_t seven = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 7, 0, 0));
    QString recording = dir.filePath(QStringLiteral("r.WRec"));

    // 600 readings at 1 s from 07:00:00, all at 40 dB.
    void SetUp() override
    {
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        WriteRecording(recording, seven, 600, 600, 400, 400);
    }
    QString Survey(const char *name) const
    {
        const QString survey = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(RunCli({"survey", "new", survey, recording}, env).status, 0);
        return survey;
    }
    // A mark from reading from to reading to (seconds after 07:00:00; the end not included).
    void Mark(const QString &survey, int from, int to, const QStringList &kind) const
    {
        // Local times, on UTC.
        const auto at = [&](int s) {
            return QDateTime::fromSecsSinceEpoch(std::int64_t(seven) + s, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        const CliResult r =
            RunCli(QStringList{QStringLiteral("survey"), QStringLiteral("mark"), survey, QStringLiteral("--from"), at(from),
                               QStringLiteral("--to"), at(to)} +
                       kind,
                   env);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    QImage Plot(const QString &in, const QStringList &more = {"--all"}) const
    {
        const QString out = in + QStringLiteral(".png");
        const CliResult r = RunCli(QStringList{"plot", in, "-o", out, "--size", "800x500"} + more, env);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(CliSurveyBands, EachKindIsDrawnBehindTheCurveAtItsReadings)
{
    const QString survey = Survey("kinds.WSur");
    Mark(survey, 100, 200, {"--residual"});
    Mark(survey, 300, 400, {"--specific"});
    Mark(survey, 450, 500, {"--note", "gate"});
    Mark(survey, 520, 560, {"--exclude", "wind"});
    const QImage image = Plot(survey);
    // Where the readings lie: the curve's ends are the first and the last place of the 561 left
    // (the 40 excluded readings are cut out and leave one break).
    const Columns curve = ColumnsOf(image, qRgb(128, 128, 0), 1);
    ASSERT_GT(curve.last - curve.first, 600);
    const auto column = [&](int place) { return curve.first + (curve.last - curve.first) * place / 560.0; };
    struct Case {
        const char *kind;
        QRgb colour;
        int first, end; // places
    };
    const Case cases[] = {{"residual", Residual(), 100, 200},
                          {"specific", Specific(), 300, 400},
                          {"note", kNote, 450, 500},
                          {"excluded", kExcluded, 520, 521}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const Columns band = ColumnsOf(image, c.colour);
        EXPECT_NEAR(band.first, column(c.first), 2.0);
        EXPECT_NEAR(band.last + 1, column(c.end), 2.0);
        // The grid is drawn over the bands: a tick's line may cover a thin bar's column.
        EXPECT_LE(band.gaps, 2);
    }
    // The curve breaks where the excluded readings were, under its band.
    EXPECT_GT(curve.gaps, 0);
}

TEST_F(CliSurveyBands, BandsAreClippedToTheWindow)
{
    // Each band named by its colour; expected columns as shares of the curve's width, -1 for none.
    struct Case {
        const char *name;
        int from, to; // seconds after the first reading
        bool all;     // the whole memory across the plot, or the first screen
        double left, right;
    };
    const Case cases[] = {
        {"before the first reading", -3600, 60, true, 0.0, 0.1},
        {"past the last reading", 540, 7200, true, 0.9, 1.0},
        {"over every reading", -10, 610, true, 0.0, 1.0},
        {"before every reading", -3600, -60, true, -1, -1},
        {"after every reading", 600, 900, true, -1, -1},
        {"across the first screen", -10, 600, false, 0.0, 1.0},
        {"past the first screen", 590, 600, false, -1, -1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString survey = Survey(QStringLiteral("edge%1.WSur").arg(++n).toLatin1().constData());
        Mark(survey, c.from, c.to, {"--residual"});
        const QImage image = Plot(survey, c.all ? QStringList{"--all"} : QStringList{});
        const Columns curve = ColumnsOf(image, qRgb(128, 128, 0), 1);
        const Columns band = ColumnsOf(image, Residual());
        if (c.left < 0) {
            EXPECT_EQ(band.first, -1);
            continue;
        }
        const double width = curve.last - curve.first;
        EXPECT_NEAR(band.first, curve.first + c.left * width, 2.0);
        EXPECT_NEAR(band.last, curve.first + c.right * width, 2.0);
        EXPECT_EQ(band.gaps, 0);
    }
}

TEST_F(CliSurveyBands, ASurveyWithoutMarksDrawsWhatItsRecordingDraws)
{
    const QString survey = Survey("plain.WSur");
    for (const QStringList &more : {QStringList{"--all"}, QStringList{}}) {
        const QImage a = Plot(survey, more), b = Plot(recording, more);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b);
        EXPECT_EQ(ColumnsOf(a, Residual()).first, -1);
    }
}
