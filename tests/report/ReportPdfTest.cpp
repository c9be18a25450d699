// The report as a PDF, read back with poppler: the trend through the chart's renderer, the
// hourly bars, pages, page furniture, paper, and vectors rather than pictures.

#include "CivilTime.h"
#include "PdfReadBack.h"
#include "ReportApp.h"
#include "SurveyReportPdf.h"
#include "TzGuard.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kDpi = 144;

class ReportPdf : public ::testing::Test
{
protected:
    void SetUp() override { EnsureReportTestApp(); }

    // count readings a second apart from 1 March 2026 08:00 Shanghai time; the first half at
    // quiet dB, the rest at loud; limits 45 and 85 dB.
    static SurveyReadings Readings(int count, float quiet, float loud, int interval = 1)
    {
        SurveyReadings s;
        s.params = DefaultParamBlock();
        s.params.intervalValue = std::uint8_t(interval);
        s.params.intervalUnit = interval == 60 ? 1 : 0;
        if (interval == 60)
            s.params.intervalValue = 1;
        s.interval = interval;
        s.params.alarmLow = 450;
        s.params.alarmHigh = 850;
        const std::int64_t start = CivilUtcSeconds(2026, 3, 1, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            s.times.push_back(start + std::int64_t(i) * interval);
            s.levels.push_back(i < count / 2 ? quiet : loud);
        }
        s.sources.push_back({QStringLiteral("survey.WRec"), s.params, count, start,
                             start + std::int64_t(count - 1) * interval});
        return s;
    }

    QString Write(const SurveyReadings &readings, ReportLayout &layout, QPageSize::PageSizeId paper = QPageSize::A4)
    {
        const QByteArray pdf = SurveyReportPdf(MakeSurveyReport(readings, QStringLiteral("Test, survey"), {}, 0), paper,
                                               &layout);
        EXPECT_FALSE(pdf.isEmpty());
        const QString path = dir.filePath(QStringLiteral("report%1.pdf").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        return path;
    }

    // Pixels near colour inside a part of rect (in points), given as fractions of it.
    static int Near(const QImage &page, const QRectF &rect, QColor colour, double left, double top, double right,
                    double bottom)
    {
        const double scale = kDpi / 72.0;
        int n = 0;
        for (int y = int((rect.top() + top * rect.height()) * scale); y < int((rect.top() + bottom * rect.height()) * scale); ++y)
            for (int x = int((rect.left() + left * rect.width()) * scale); x < int((rect.left() + right * rect.width()) * scale); ++x) {
                const QColor p = page.pixelColor(x, y);
                n += std::abs(p.red() - colour.red()) < 40 && std::abs(p.green() - colour.green()) < 40
                     && std::abs(p.blue() - colour.blue()) < 40;
            }
        return n;
    }

    TzGuard zone{"Asia/Shanghai"};
    QTemporaryDir dir;

private:
    int m_files = 0;
};

const QColor kOlive(128, 128, 0);
const QColor kHighAlarm(220, 20, 100);

TEST_F(ReportPdf, TheTrendShowsEveryReadingAndTheLimits)
{
    // A full memory: quiet at 40 dB, then loud at 90 dB.
    ReportLayout layout;
    const QString pdf = Write(Readings(32512, 40.0f, 90.0f), layout);
    ASSERT_GE(layout.trendPage, 1);
    const QImage page = PdfPageImage(pdf, layout.trendPage, kDpi);
    ASSERT_FALSE(page.isNull());

    // Inside the plot, off the olive Y labels at both sides: the quiet half low on the left, the
    // loud half high on the right.
    EXPECT_GT(Near(page, layout.trendRect, kOlive, 0.08, 0.1, 0.45, 0.8), 100);
    EXPECT_GT(Near(page, layout.trendRect, kOlive, 0.55, 0.05, 0.92, 0.4), 100);
    EXPECT_EQ(Near(page, layout.trendRect, kOlive, 0.08, 0.05, 0.45, 0.4), 0);
    EXPECT_GT(Near(page, layout.trendRect, kHighAlarm, 0.08, 0.0, 0.92, 1.0), 20);

    // Without readings there is no curve, and no bars.
    ReportLayout empty;
    const QString none = Write(Readings(0, 0.0f, 0.0f), empty);
    const QImage emptyPage = PdfPageImage(none, empty.trendPage, kDpi);
    EXPECT_EQ(Near(emptyPage, empty.trendRect, kOlive, 0.08, 0.05, 0.92, 0.9), 0);
    EXPECT_EQ(Near(PdfPageImage(none, empty.barsPage, kDpi), empty.barsRect, kOlive, 0.0, 0.0, 1.0, 1.0), 0);

    // Nine hours of readings: nine olive bars.
    const QImage barsPage = PdfPageImage(pdf, layout.barsPage, kDpi);
    EXPECT_GT(Near(barsPage, layout.barsRect, kOlive, 0.0, 0.0, 1.0, 1.0), 500);
}

// On paper the trend's labels are dark on white (the screen's olive Y labels on a grey frame read
// pale), and its lowest Y label stands whole, clear of the X labels below it.
TEST_F(ReportPdf, TheTrendsLabelsAreDarkAndTheLowestStandsClear)
{
    struct Case {
        const char *what;
        float quiet, loud;
    };
    const Case cases[] = {{"quiet at 20 dB", 20.0f, 60.0f}, {"quiet at 40 dB", 40.0f, 90.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportLayout layout;
        const QString pdf = Write(Readings(3600, c.quiet, c.loud), layout);
        ASSERT_GE(layout.trendPage, 1);
        const QRectF rect = layout.trendRect;

        // The Y labels left of the plot, and the X labels (times) below it.
        std::vector<PdfWord> left, times;
        for (const PdfWord &w : PdfWords(pdf, layout.trendPage)) {
            if (!rect.adjusted(-1, -1, 1, 1).contains(w.box.center()))
                continue;
            bool number = false;
            w.text.toInt(&number);
            if (number && w.box.right() < rect.left() + rect.width() * 0.06)
                left.push_back(w);
            else if (w.text.contains(QLatin1Char(':')))
                times.push_back(w);
        }
        ASSERT_GE(left.size(), 3u);
        ASSERT_FALSE(times.empty());
        const auto lowest = std::max_element(left.begin(), left.end(), [](const PdfWord &a, const PdfWord &b) {
            return a.box.top() < b.box.top();
        });
        // Whole: the smallest number of the axis, at or below the quietest level, inside the
        // chart and above every X label.
        for (const PdfWord &w : left)
            EXPECT_LE(lowest->text.toInt(), w.text.toInt()) << w.text.toStdString();
        EXPECT_LE(lowest->text.toInt(), int(c.quiet));
        EXPECT_TRUE(rect.contains(lowest->box)) << lowest->text.toStdString();
        for (const PdfWord &t : times)
            EXPECT_LE(lowest->box.bottom(), t.box.top()) << lowest->text.toStdString() << " over " << t.text.toStdString();
        EXPECT_TRUE(PdfText(pdf).contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(lowest->text),
                                                             QRegularExpression::MultilineOption)));

        // Dark labels: black at the left labels, no olive; a white frame above the plot.
        const QImage page = PdfPageImage(pdf, layout.trendPage, kDpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(Near(page, rect, Qt::black, 0.0, 0.0, 0.04, 1.0), 50);
        EXPECT_EQ(Near(page, rect, kOlive, 0.0, 0.0, 0.04, 1.0), 0);
        EXPECT_EQ(Near(page, rect, QColor(192, 192, 192), 0.1, 0.0, 0.9, 0.04), 0);
        EXPECT_GT(Near(page, rect, Qt::white, 0.1, 0.0, 0.9, 0.04), 1000);
    }
}

// A session across the autumn change: the hour whose local reading repeats is listed twice, each
// with its offset whole, however narrow the table's usual columns are.
TEST_F(ReportPdf, TheRepeatedHourKeepsItsOffsets)
{
    TzGuard berlin("Europe/Berlin");
    SurveyReadings s = Readings(0, 0.0f, 0.0f, 60);
    const std::int64_t start = CivilUtcSeconds(2026, 10, 24, 23, 30, 0); // 01:30 summer time
    for (int i = 0; i < 180; ++i) {
        s.times.push_back(start + std::int64_t(i) * 60);
        s.levels.push_back(55.0f);
    }
    s.base = TimeBase::Pc;
    s.sources.front().keptCount = 180;
    s.sources.front().firstTime = s.times.front();
    s.sources.front().lastTime = s.times.back();
    ReportLayout layout;
    const QString text = PdfText(Write(s, layout));
    for (const char *hour : {"25/10/26 02:00:00 \\+02:00", "25/10/26 02:00:00 \\+01:00"})
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(hour) + QStringLiteral(" +60 +55\\.0"))))
            << hour << "\n" << text.toStdString();
}

TEST_F(ReportPdf, OutsideTextsNeverReorderTheReportsOwn)
{
    // Two recordings: the first test name holds an override (shown reversed, as its writer
    // asked), the second a Hebrew word. Neither may turn the separator, the other name, the
    // table's other columns or an ellipsis around.
    SurveyReadings s = Readings(10, 40.0f, 50.0f);
    const auto name = [](ParamBlock &b, std::u16string_view text) {
        for (std::size_t i = 0; i < 18; ++i)
            b.testName[i] = i < text.size() ? text[i] : 0;
    };
    name(s.sources[0].params, u"\u202efdp.exe");
    s.sources.push_back(s.sources[0]);
    s.sources[1].path = QStringLiteral("second.WRec");
    name(s.sources[1].params, u"Second \u05d0\u05d1 7");
    const QByteArray bytes = SurveyReportPdf(MakeSurveyReport(s, QString(), {}, 0), QPageSize::A4, nullptr);
    ASSERT_FALSE(bytes.isEmpty());
    const QString path = dir.filePath(QStringLiteral("outside.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString text = PdfText(path);
    // The facts: the names in their order, the separator between them.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Test Name +exe\\.pdf; Second"))))
        << text.toStdString();
    // The sources: file name and test name (the serial number is empty), then the times in
    // their columns.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("survey\\.WRec +exe\\.pdf +01/03/26"))))
        << text.toStdString();
    // The title is the first test name, alone on its line, and the same in every page's header.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("^ *exe\\.pdf *$"), QRegularExpression::MultilineOption)))
        << text.toStdString();
}

// A session with gaps lists them under their own heading, with their total among the facts; a
// recording without any has neither.
TEST_F(ReportPdf, ASessionsGapsAreListed)
{
    SurveyReadings session = Readings(600, 50.0f, 60.0f);
    session.gaps = {100, 400}; // places of the readings stand for no reading
    ReportLayout layout;
    const QString text = PdfText(Write(session, layout));
    EXPECT_TRUE(text.contains(QStringLiteral("Gaps without readings")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Start +Length"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("01/03/26 08:01:40 +00:00:01"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Gaps +2, 00:00:02 in all"))));

    const QString plain = PdfText(Write(Readings(600, 50.0f, 60.0f), layout));
    EXPECT_FALSE(plain.contains(QStringLiteral("Gaps")));
}

TEST_F(ReportPdf, VectorsFontsPagesAndTheirFooters)
{
    // 22 days at one reading a minute: 528 hours fill the hours table over several pages.
    ReportLayout layout;
    const QString pdf = Write(Readings(22 * 1440, 50.0f, 70.0f, 60), layout);
    const int pages = PdfPages(pdf);
    EXPECT_EQ(pages, layout.pages);
    ASSERT_GE(pages, 4);
    const QString text = PdfText(pdf);
    for (int i = 1; i <= pages; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(i).arg(pages))) << i;
    // Every page carries the title in its header; the hours' column titles return on each page
    // the table runs onto, once for each of its three columns.
    EXPECT_EQ(text.count(QStringLiteral("Test, survey")), pages + 1); // and once as the title
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("Hour +Readings +Leq"))), 3 * (pages - 2));
    // 22 days, one row each.
    EXPECT_TRUE(text.contains(QStringLiteral("22/03/2026")));
    // Text, lines and curves are vectors: the file holds no picture at all.
    const QString images = RunPdfTool(ORV_PDFIMAGES, {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.count(QLatin1Char('\n')), 2) << images.toStdString(); // the two heading lines
    for (const PdfFont &f : PdfFonts(pdf))
        EXPECT_TRUE(f.embedded) << f.name.toStdString();
}

TEST_F(ReportPdf, PaperAsAsked)
{
    ReportLayout a4, letter;
    EXPECT_EQ(PdfInfo(Write(Readings(100, 50.0f, 60.0f), a4), QStringLiteral("Page size")),
              QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(PdfInfo(Write(Readings(100, 50.0f, 60.0f), letter, QPageSize::Letter), QStringLiteral("Page size")),
              QStringLiteral("612 x 792 pts (letter)"));
    // Margins of 15 mm all round: the trend spans the width between them.
    const double margin = 15.0 * 72.0 / 25.4;
    for (const ReportLayout *l : {&a4, &letter}) {
        EXPECT_NEAR(l->trendRect.left(), margin, 0.5);
        EXPECT_GT(l->trendRect.top(), margin);
    }
    EXPECT_NEAR(a4.trendRect.right(), 595.0 - margin, 1.0);
    EXPECT_NEAR(letter.trendRect.right(), 612.0 - margin, 1.0);
}

} // namespace
