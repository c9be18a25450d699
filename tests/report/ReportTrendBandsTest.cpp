// A survey's marks on the report's trend: the record view's bands behind the curve, and a line
// under the chart naming the kinds drawn.

#include "CivilTime.h"
#include "PdfReadBack.h"
#include "ReportApp.h"
#include "SurveyReportPdf.h"
#include "SurveyTrendBands.h"
#include "TrendSource.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 144;
const std::int64_t kStart = CivilUtcSeconds(2026, 3, 1, 0, 0, 0);

// 600 readings a second apart at 60 dB from kStart.
SurveyReadings Readings()
{
    SurveyReadings s;
    s.params = DefaultParamBlock();
    s.params.intervalValue = 1;
    s.params.intervalUnit = 0;
    s.interval = 1;
    s.params.alarmLow = 450;
    s.params.alarmHigh = 850;
    for (int i = 0; i < 600; ++i) {
        s.times.push_back(kStart + i);
        s.levels.push_back(60.0f);
    }
    s.sources.push_back({QStringLiteral("survey.WRec"), s.params, 600, kStart, kStart + 599});
    return s;
}

SurveyMark MarkOf(SurveyMarkKind kind, int from, int to)
{
    SurveyMark m;
    m.kind = kind;
    m.fromMs = (kStart + from) * 1000;
    m.toMs = (kStart + to) * 1000;
    m.reason = QStringLiteral("wind");
    return m;
}

// The band's fill as paper shows it.
QColor OverWhite(const QColor &fill)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    QPainter(&pixel).fillRect(0, 0, 1, 1, fill);
    return pixel.pixelColor(0, 0);
}

// The share of the trend's width (0..1) where columns with minRows pixels close to colour first
// and last stand, or {-1, -1}.
std::pair<double, double> Across(const QImage &page, const QRectF &rect, const QColor &colour, int minRows = 3)
{
    const double scale = kDpi / 72.0;
    int first = -1, last = -1;
    for (int x = int(rect.left() * scale); x < int(rect.right() * scale); ++x) {
        int rows = 0;
        for (int y = int(rect.top() * scale); y < int(rect.bottom() * scale); ++y) {
            const QColor p = page.pixelColor(x, y);
            rows += std::abs(p.red() - colour.red()) <= 6 && std::abs(p.green() - colour.green()) <= 6
                    && std::abs(p.blue() - colour.blue()) <= 6;
        }
        if (rows < minRows)
            continue;
        first = first < 0 ? x : first;
        last = x;
    }
    if (first < 0)
        return {-1.0, -1.0};
    return {(first / scale - rect.left()) / rect.width(), (last / scale - rect.left()) / rect.width()};
}

class ReportTrendBands : public ::testing::Test
{
protected:
    void SetUp() override { EnsureReportTestApp(); }
    QImage TrendPage(const SurveyReport &report, ReportLayout &layout)
    {
        const QByteArray pdf = SurveyReportPdf(report, QPageSize::A4, &layout);
        EXPECT_FALSE(pdf.isEmpty());
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        return PdfPageImage(path, layout.trendPage, kDpi);
    }
    QTemporaryDir dir;
    int files = 0;
};

} // namespace

TEST_F(ReportTrendBands, TheTrendShowsTheMarksAndNamesTheirKinds)
{
    SurveyContents contents;
    contents.marks = {MarkOf(SurveyMarkKind::Residual, 100, 200), MarkOf(SurveyMarkKind::Specific, 400, 500)};
    ReportLayout layout;
    const QImage page = TrendPage(MakeSurveyFileReport(Readings(), contents, {}, {}, 0), layout);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(layout.trendLegend, "Marks: residual (blue), specific (orange)");
    // The plot fills most of the chart: each band lies in its share of it, in order, apart.
    const auto residual = Across(page, layout.trendRect, OverWhite(QColor(90, 140, 230, 80)));
    const auto specific = Across(page, layout.trendRect, OverWhite(QColor(245, 150, 40, 90)));
    ASSERT_GT(residual.first, 0.0);
    ASSERT_GT(specific.first, 0.0);
    EXPECT_LT(residual.second, specific.first);
    // As wide as each other (100 readings each), a sixth of the readings' run each.
    EXPECT_NEAR(residual.second - residual.first, specific.second - specific.first, 0.01);
    EXPECT_NEAR((specific.first - residual.first) / (residual.second - residual.first), 3.0, 0.1);
    // The legend is on the page, under the chart.
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("r1.pdf")))
                    .simplified()
                    .contains(QStringLiteral("Marks: residual (blue), specific (orange)")));
}

// Records lent as a report that streams lends them: the survey's own, one series.
class LentReadings : public TrendSource {
public:
    explicit LentReadings(const SurveyReadings &s) : m_s(s) {}
    float Value(int, int record) const override { return m_s.levels[std::size_t(record)]; }
    std::int64_t Stamp(int record) const override { return m_s.times[std::size_t(record)]; }

private:
    const SurveyReadings &m_s;
};

TEST_F(ReportTrendBands, ALentTrendShowsTheBandsToo)
{
    const SurveyReadings readings = Readings();
    SurveyContents contents;
    contents.marks = {MarkOf(SurveyMarkKind::Specific, 300, 400)};
    SurveyReport report = MakeSurveyFileReport(readings, contents, {}, {}, 0);
    const LentReadings lent(readings);
    const RecordTrendLimits limits[] = {{0, 450, 850}};
    report.trend = ReportLentTrend{&lent, 600, 60.0f, 60.0f, limits, {}};
    report.survey.levels.clear();
    report.survey.times.clear();
    ReportLayout layout;
    const QImage page = TrendPage(report, layout);
    const auto specific = Across(page, layout.trendRect, OverWhite(QColor(245, 150, 40, 90)));
    const auto curve = Across(page, layout.trendRect, QColor(128, 128, 0), 1);
    ASSERT_GT(curve.second - curve.first, 0.5);
    // Readings 300 to 399 of 600: the middle sixth of the curve's run.
    const double run = curve.second - curve.first;
    EXPECT_NEAR((specific.first - curve.first) / run, 0.5, 0.01);
    EXPECT_NEAR((specific.second - curve.first) / run, 400.0 / 599, 0.01);
    EXPECT_EQ(layout.trendLegend, "Marks: specific (orange)");
}

TEST_F(ReportTrendBands, ASurveyWithoutMarksDrawsWhatTheReadingsDraw)
{
    ReportLayout marked, plain;
    const QImage a = TrendPage(MakeSurveyFileReport(Readings(), {}, {}, {}, 0), marked);
    const QImage b = TrendPage(MakeSurveyReport(Readings(), QStringLiteral("Noise survey"), {}, 0), plain);
    EXPECT_TRUE(marked.trendLegend.isEmpty());
    // The survey's own sections come first, so its trend stands lower on the page, where the
    // paper's rasterising smooths other pixels: the same chart, without any band.
    ASSERT_EQ(marked.trendRect.size(), plain.trendRect.size());
    for (const QColor &band : {OverWhite(QColor(90, 140, 230, 80)), OverWhite(QColor(245, 150, 40, 90)),
                               QColor(120, 60, 160)}) {
        EXPECT_EQ(Across(a, marked.trendRect, band).first, -1.0);
        EXPECT_EQ(Across(b, plain.trendRect, band).first, -1.0);
    }
    const auto curveA = Across(a, marked.trendRect, QColor(128, 128, 0), 1);
    const auto curveB = Across(b, plain.trendRect, QColor(128, 128, 0), 1);
    EXPECT_GT(curveA.second - curveA.first, 0.5);
    EXPECT_NEAR(curveA.first, curveB.first, 0.005);
    EXPECT_NEAR(curveA.second, curveB.second, 0.005);
}

TEST(SurveyTrendBands, TheLegendNamesOnlyTheKindsDrawnAndExclusionsComeLast)
{
    struct Case {
        std::vector<TrendBandKind> kinds;
        const char *legend;
    };
    const Case cases[] = {
        {{}, ""},
        {{TrendBandKind::Note}, "Marks: note (bar at the top)"},
        {{TrendBandKind::Specific, TrendBandKind::Excluded, TrendBandKind::Specific},
         "Marks: excluded (hatched grey), specific (orange)"},
        {{TrendBandKind::Note, TrendBandKind::Specific, TrendBandKind::Residual, TrendBandKind::Excluded},
         "Marks: excluded (hatched grey), residual (blue), specific (orange), note (bar at the top)"},
    };
    for (const Case &c : cases) {
        std::vector<TrendPlaceBand> bands;
        for (const TrendBandKind kind : c.kinds)
            bands.push_back({0, 1, kind});
        EXPECT_EQ(SurveyTrendLegendOf(bands), QString::fromLatin1(c.legend));
    }
    // Exclusions are drawn over the kinds they win over.
    const SurveySpan spans[] = {{0, 5000, SurveyMarkKind::Excluded}, {0, 5000, SurveyMarkKind::Residual},
                                {2000, 3000, SurveyMarkKind::Note}};
    const std::int64_t times[] = {0, 1, 2, 3, 4, 5};
    const std::vector<TrendPlaceBand> expected = {
        {0, 5, TrendBandKind::Residual}, {2, 3, TrendBandKind::Note}, {0, 5, TrendBandKind::Excluded}};
    EXPECT_EQ(SurveyTrendPlacesOf(times, spans), expected);
}
