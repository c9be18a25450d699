// orvelin-cli report: the survey report as a PDF, read back with poppler's tools.

#include "CliRunner.h"
#include "PdfReadBack.h"

#include "CTestCtrl.h"
#include "CivilTime.h"
#include "RecordFile.h"
#include "RecordRowTexts.h"
#include "StatsRows.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// WriteRecording turns one of these into a recording file. The tests fill it by position with
// braces, so the order of the fields matters: a new one belongs at the end, or every initialiser
// below has to change.
struct Recording {
    // CivilUtcSeconds gives this count, cast to the 32 bits the parameter block holds.
    std::uint32_t start;    // instrument time count of the first reading
    int intervalValue = 2;  // with intervalUnit
    // Hours by default. The fixture passes 1 for minutes, so 30 with 1 is a reading every half
    // hour.
    int intervalUnit = 2;   // hours
    // 0 stands for A and 1 for C, as the refusal test below relies on.
    int weighting = 0;      // A
    const char *serial = "ZN504-0007";
    const char16_t *testName = u"Site 4, east gate";
    // Levels in tenths of a decibel: 600 is 60.0 dB. Their number is also the record count written
    // to the parameter block.
    std::vector<std::uint16_t> tenths;
};

// Builds a whole download in memory and saves it. It returns void because ASSERT_TRUE needs that.
// A failed write ends only this helper, so the calling test is marked failed but still goes on to
// its next line.
void WriteRecording(const QString &path, const Recording &r)
{
    // Full download size and all zero, so whatever lies past the given readings is zero and not
    // chance memory.
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = r.start;
    b.intervalValue = std::uint8_t(r.intervalValue);
    b.intervalUnit = std::uint8_t(r.intervalUnit);
    b.weighting = std::uint8_t(r.weighting);
    // Taken from the vector, so the header's count and the readings copied below cannot disagree.
    b.testRecords = std::uint16_t(r.tenths.size());
    // Limits in tenths, 55.0 and 75.0 dB. The row labels "Above 75.0 dB" and "Below 55.0 dB"
    // expected further down depend on them.
    b.alarmLow = 550;
    b.alarmHigh = 750;
    // Cleared first, since only the characters of the given serial are copied: without this a
    // short serial would keep the tail of the default one.
    std::memset(b.serialNumber, 0, sizeof b.serialNumber);
    std::memcpy(b.serialNumber, r.serial, std::strlen(r.serial));
    for (int i = 0; i < ParamLimits::kTestNameChars; ++i)
        b.testName[i] = 0;
    // Stops at the terminating zero or at the field's end, whichever comes first. A shorter name
    // is followed by the zeros of the loop above; a longer one is cut.
    for (int i = 0; r.testName[i] != 0 && i < ParamLimits::kTestNameChars; ++i)
        b.testName[i] = std::uint16_t(r.testName[i]);
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    // Two bytes a reading, copied as they lie in memory, directly behind the header.
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, r.tenths.data(), r.tenths.size() * 2);
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
}

// The tests take their expected figures from here, so the report is compared with what stats says
// of the same files. A failure is only recorded with EXPECT, because a function that returns a
// value cannot use ASSERT. Output that is no JSON object gives an empty one, whose numbers all
// read as 0, so callers check the count first.
QJsonObject StatsJson(const QStringList &args)
{
    const CliResult r = RunCli(QStringList{"stats", "--json"} + args);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.rawOut).object();
}

// Standard error without the note Qt's GUI start-up adds where no XDG_RUNTIME_DIR is set (a
// root shell without a login session, as on build machines).
QString ErrorLines(const CliResult &r)
{
    // Splitting "x\n" gives "x" and an empty last piece, and joining puts the newline back. The
    // expected messages therefore end in a newline too.
    QStringList lines = r.err.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")); });
    return lines.join(QLatin1Char('\n'));
}

// One decimal, as the report prints levels. A null or absent value turns into "0.0", so use it
// only for figures that are there.
QString Decimal(const QJsonValue &v) { return QString::number(v.toDouble(), 'f', 1); }

// Whether a line of the text holds these pieces in this order, with only spaces between them.
bool HasRow(const QString &text, const QStringList &pieces)
{
    // The pieces hold dots, brackets and plus signs that a pattern would read as operators. Once
    // escaped, a piece matches literally, its inner spaces included.
    QStringList escaped;
    for (const QString &p : pieces)
        escaped << QRegularExpression::escape(p);
    // Between pieces only blanks may stand, not line breaks, so a label on one line and a figure
    // on the next do not count as a row. The white space or line end required at both sides keeps
    // "5" from matching inside "15".
    return QRegularExpression(QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("[ ]+")) + QStringLiteral("($|\\s)"),
                              QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// Twenty-four readings half an hour apart from 1 March 2026 17:00 on the instrument's clock,
// limits 55 and 75 dB: day, evening and night over two dates, two readings in each clock hour,
// three episodes above 75 dB (18:00 for an hour, 22:00 for half an hour, 23:00 for an hour and a
// half into 2 March) and three readings below 55 dB.
class CliReport : public ::testing::Test
{
protected:
    // Runs before each test, in a new directory, so a test may add files or overwrite the report
    // without touching the others.
    void SetUp() override
    {
        path = dir.filePath("site4.WRec");
        // 30 with unit 1 is half an hour: the 24 readings run from 17:00 to 04:30 the next day.
        WriteRecording(path, {std::uint32_t(CivilUtcSeconds(2026, 3, 1, 17, 0, 0)), 30, 1, 0, "ZN504-0007",
                              u"Site 4, east gate", {600, 620, 800, 820, 700, 710, 500, 520, 450, 580, 780, 600,
                                                     900, 910, 880, 650, 660, 640, 630, 670, 590, 610, 570, 560}});
        pdf = dir.filePath("site4.pdf");
    }

    // Hidden files are listed too, so a temporary left behind under a dot name shows up. QDir
    // sorts by name unless told otherwise, which lets two listings be compared directly.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString path;
    QString pdf;
};

TEST_F(CliReport, EveryFigureOfStatsStandsInTheReport)
{
    const QJsonObject o = StatsJson({path});
    ASSERT_EQ(o["count"].toInt(), 24);
    const CliResult r = RunCli({"report", path, "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());

    // The statistics, as the Statistics dock words them.
    const auto db = [](const QJsonValue &v) { return Decimal(v) + QStringLiteral(" dB"); };
    const std::vector<QStringList> rows = {
        {"Readings", QString::number(o["count"].toInt())},
        {"Leq", db(o["leq"])},
        {"Lmax", db(o["lmax"]) + " at " + o["lmaxTime"].toString()},
        {"Lmin", db(o["lmin"]) + " at " + o["lminTime"].toString()},
        {"L5", db(o["l5"])},
        {"L10", db(o["l10"])},
        {"L50", db(o["l50"])},
        {"L90", db(o["l90"])},
        {"L95", db(o["l95"])},
        {"Above 75.0 dB", QStringLiteral("%1 (%2,").arg(o["aboveHigh"]["count"].toInt())
                              .arg(StatsDurationText(o["aboveHigh"]["seconds"].toInteger()))},
        {"Below 55.0 dB", QStringLiteral("%1 (%2,").arg(o["belowLow"]["count"].toInt())
                              .arg(StatsDurationText(o["belowLow"]["seconds"].toInteger()))},
        {"Episodes above 75.0 dB", QString::number(o["episodesAboveHigh"].toInt())},
        {"Lday (07-19)", db(o["lday"])},
        {"Levening (19-23)", db(o["levening"])},
        {"Lnight (23-07)", db(o["lnight"])},
        {"Lden", db(o["lden"])},
    };
    for (const QStringList &row : rows)
        EXPECT_TRUE(HasRow(text, row)) << row.join(" | ").toStdString();

    // The hourly series and the episodes, row by row.
    const QJsonArray hourly = o["hourly"].toArray();
    ASSERT_EQ(hourly.size(), 12);
    EXPECT_EQ(hourly[0]["count"].toInt(), 2);
    for (const QJsonValue &h : hourly)
        EXPECT_TRUE(HasRow(text, {RecordTimeText(h["start"].toInteger(), TimeBase::Instrument), QString::number(h["count"].toInt()),
                                  Decimal(h["leq"])}))
            << h["start"].toInteger();
    const QJsonArray episodes = o["episodes"].toArray();
    ASSERT_EQ(episodes.size(), 3);
    for (const QJsonValue &e : episodes)
        EXPECT_TRUE(HasRow(text, {RecordTimeText(e["start"].toInteger(), TimeBase::Instrument), StatsDurationText(e["seconds"].toInteger()),
                                  Decimal(e["lmax"])}))
            << e["start"].toInteger();

    // The test name with its comma is the title and a fact; the facts name the recording.
    EXPECT_TRUE(HasRow(text, {"Site 4, east gate"}));
    EXPECT_TRUE(HasRow(text, {"Test Name", "Site 4, east gate"}));
    EXPECT_TRUE(HasRow(text, {"Serial Number", "ZN504-0007"}));
    EXPECT_TRUE(HasRow(text, {"Record Interval", "30 Min"}));
    EXPECT_TRUE(HasRow(text, {"Weighting", "A"}));
    EXPECT_TRUE(HasRow(text, {"site4.WRec", "ZN504-0007"}));

    // Every page says which of how many it is, and that is the file's page count.
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 2);
    for (int i = 1; i <= pages; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(i).arg(pages))) << i;
    EXPECT_FALSE(text.contains(QStringLiteral("Page %1 of").arg(pages + 1)));

    // The fonts travel with the file.
    const std::vector<PdfFont> fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    for (const PdfFont &f : fonts)
        EXPECT_TRUE(f.embedded) << f.name.toStdString();
}

// A recording's hours are its own clock's in every zone: across the morning Berlin and New York
// skip 02:00, and dated 2040, past the 32 signed bits of the PC's seconds.
TEST_F(CliReport, ARecordingsHoursAndDatesAreItsOwnClocks)
{
    struct Case {
        const char *name;
        std::int64_t start; // wall clock, counted as if UTC
        const char *hours[3];
        const char *firstLmaxTime;
    } cases[] = {
        {"spring 2026", CivilUtcSeconds(2026, 3, 29, 1, 0, 0),
         {"29/03/26 01:00:00", "29/03/26 02:00:00", "29/03/26 03:00:00"}, "29/03/26 01:00:00"},
        {"2040", CivilUtcSeconds(2040, 3, 25, 1, 0, 0),
         {"25/03/40 01:00:00", "25/03/40 02:00:00", "25/03/40 03:00:00"}, "25/03/40 01:00:00"},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QStringLiteral("%1.WRec").arg(QLatin1String(c.name)).replace(' ', '-'));
        std::vector<std::uint16_t> tenths(3 * 720, 600);
        tenths[0] = 900;
        WriteRecording(file, {std::uint32_t(c.start), 5, 0, 0, "ZN504-0007", u"DST", tenths});
        for (const char *zone : {"Europe/Berlin", "America/New_York", "UTC"}) {
            SCOPED_TRACE(std::string(c.name) + " " + zone);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TZ"), QLatin1String(zone));
            const CliResult r = RunCli({"stats", file}, env);
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            for (const char *hour : c.hours)
                EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\n)") + QRegularExpression::escape(QLatin1String(hour))
                                               + QStringLiteral("\t[0-9.]+\t720\n"))
                                .match(r.out)
                                .hasMatch())
                    << hour << "\n" << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("Lmax Time: ") + QLatin1String(c.firstLmaxTime)));
            const CliResult json = RunCli({"stats", file, "--json"}, env);
            const QJsonArray hourly = QJsonDocument::fromJson(json.out.toUtf8()).object()["hourly"].toArray();
            ASSERT_EQ(hourly.size(), 3);
            for (int h = 0; h < 3; ++h) {
                EXPECT_EQ(hourly[h]["count"].toInt(), 720);
                EXPECT_EQ(hourly[h]["start"].toInteger(), c.start + 3600 * h); // the instrument's count
            }
        }
    }
}

TEST_F(CliReport, TitlePeriodsAndDatesAsAsked)
{
    // The title has a comma and differs from the test name, so finding it shows that the option
    // was used.
    const CliResult r = RunCli({"report", path, "-o", pdf, "--title", "Nights, Lane 9", "--periods", "6,18,22",
                                "--to", "2026-03-01"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = StatsJson({path, "--periods", "6,18,22", "--to", "2026-03-01"});
    // The date given to --to is itself included: 17:00 to 23:30 is seven hours of two readings, 14
    // of the 24.
    ASSERT_EQ(o["count"].toInt(), 14); // up to 23:30 on 1 March
    const QString text = PdfText(pdf);
    EXPECT_TRUE(HasRow(text, {"Nights, Lane 9"}));
    EXPECT_TRUE(HasRow(text, {"Readings", "14"}));
    EXPECT_TRUE(HasRow(text, {"Lday (06-18)", Decimal(o["lday"]) + " dB"}));
    EXPECT_TRUE(HasRow(text, {"Lnight (22-06)", Decimal(o["lnight"]) + " dB"}));
    EXPECT_TRUE(text.contains(QStringLiteral("Day 06-18, evening 18-22, night 22-06")));
    // The default hours must not linger in a label once others are asked for.
    EXPECT_FALSE(text.contains(QStringLiteral("(07-19)")));
}

TEST_F(CliReport, PaperByOptionOrLocale)
{
    struct Case {
        QStringList options;
        std::vector<std::pair<const char *, const char *>> env; // set; LC_ALL, LC_PAPER and LANG start unset
        const char *size;
    };
    const char *a4 = "595 x 842 pts (A4)", *letter = "612 x 792 pts (letter)";
    // The option wins over the locale. Without it LC_ALL goes before LC_PAPER, and LC_PAPER before
    // LANG: German LANG with Canadian LC_PAPER gives letter, American LC_PAPER under LC_ALL
    // "C.UTF-8" gives A4. The territory decides, with or without an encoding or "@euro" behind it:
    // US, CA and MX take letter, GB and ES take A4, and so does no locale at all.
    const Case cases[] = {
        {{"--paper", "letter"}, {}, letter},
        {{"--paper", "A4"}, {{"LANG", "en_US.UTF-8"}}, a4},
        {{}, {}, a4},
        {{}, {{"LANG", "en_US.UTF-8"}}, letter},
        {{}, {{"LANG", "en_GB.UTF-8"}}, a4},
        {{}, {{"LANG", "de_DE.UTF-8"}, {"LC_PAPER", "fr_CA.UTF-8"}}, letter},
        {{}, {{"LC_PAPER", "en_US.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, a4},
        {{}, {{"LANG", "es_MX"}}, letter},
        {{}, {{"LANG", "es_ES@euro"}}, a4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString() + (c.env.empty() ? "" : c.env.front().second));
        // Starts from the real environment, because the program may need other variables from it,
        // then drops the three that would let the build machine's own locale decide the result.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LC_ALL", "LC_PAPER", "LANG"})
            env.remove(QString::fromLatin1(name));
        for (const auto &[name, value] : c.env)
            env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        const CliResult r = RunCli(QStringList{"report", path, "-o", pdf} + c.options, env);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Page size")), QLatin1String(c.size));
    }
}

TEST_F(CliReport, NeedsNoDisplay)
{
    // None at all, and one named that cannot be reached (a stale forwarded display, a cron job).
    for (const char *display : {"", ":1999"}) {
        // QT_QPA_PLATFORM goes as well: it would choose Qt's platform plugin from outside and hide
        // how the program copes by itself.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // The empty string means that DISPLAY stays unset, not that it is set to nothing.
        if (*display != 0)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        // Removes the previous pass's report, so the page count below can only come from this run.
        QFile::remove(pdf);
        const CliResult r = RunCli({"report", path, "-o", pdf}, env);
        ASSERT_EQ(r.status, 0) << display << ": " << r.err.toStdString();
        EXPECT_GE(PdfPages(pdf), 1) << display;
    }
}

// A and B overlap by two readings, which B gives with other levels: the survey takes A's, once.
//   A: 1 March 17:00 60, 19:00 70, 21:00 80 dB      B: 19:00 50, 21:00 50, 23:00 90, 01:00 40 dB
//   Kept: 60, 70, 80, 90, 40: count 5, Lmax 90.0 at 23:00,
//   Leq = 10·log10((10^6 + 10^7 + 10^8 + 10^9 + 10^4) / 5) = 10·log10(222202000) = 83.47
TEST_F(CliReport, TwoRecordingsAsOneSurvey)
{
    const QString a = dir.filePath("a.WRec"), b = dir.filePath("b.WRec");
    const std::uint32_t at17 = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 17, 0, 0));
    WriteRecording(a, {at17, 2, 2, 0, "SN-A", u"North, A", {600, 700, 800}});
    WriteRecording(b, {at17 + 2 * 3600, 2, 2, 0, "SN-B", u"North, B", {500, 500, 900, 400}});

    const QJsonObject o = StatsJson({a, b});
    EXPECT_EQ(o["count"].toInt(), 5);
    EXPECT_EQ(Decimal(o["lmax"]), QStringLiteral("90.0"));
    EXPECT_EQ(o["lmaxTime"].toString(), QStringLiteral("01/03/26 23:00:00"));
    EXPECT_EQ(Decimal(o["leq"]), QStringLiteral("83.5"));
    EXPECT_EQ(Decimal(o["lmin"]), QStringLiteral("40.0"));

    const CliResult r = RunCli({"report", a, b, "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(HasRow(text, {"Readings", "5"}));
    EXPECT_TRUE(HasRow(text, {"Leq", "83.5 dB"}));
    EXPECT_TRUE(HasRow(text, {"Lmax", "90.0 dB at 01/03/26 23:00:00"}));
    // Both serial numbers, and each recording with what it gave.
    EXPECT_TRUE(HasRow(text, {"Serial Number", "SN-A, SN-B"}));
    EXPECT_TRUE(HasRow(text, {"a.WRec", "SN-A", "North, A", "01/03/26 17:00:00", "01/03/26 21:00:00", "3"}));
    EXPECT_TRUE(HasRow(text, {"b.WRec", "SN-B", "North, B", "01/03/26 19:00:00", "02/03/26 01:00:00", "4"}));
    EXPECT_TRUE(text.contains(QStringLiteral("5 (2 left out: an earlier source covers their time)")));
    // The title is the first recording's test name.
    EXPECT_TRUE(HasRow(text, {"North, A"}));
}

TEST_F(CliReport, RecordingsOfAnotherWeightingAreRefused)
{
    const QString c = dir.filePath("c.WRec");
    // Weighting 1 is C. The recording starts days after the fixture's ends, so the refusal does
    // not depend on overlapping times.
    WriteRecording(c, {std::uint32_t(CivilUtcSeconds(2026, 3, 5, 0, 0, 0)), 2, 2, 1, "ZN504-0007", u"C", {600}});
    // Taken after c.WRec is written, so any difference later is something a command left behind.
    const QStringList before = Files();
    // All three commands that join recordings must refuse alike, with the same message and no
    // output file.
    for (const QStringList &args :
         {QStringList{"report", path, c, "-o", pdf}, QStringList{"stats", path, c},
          QStringList{"plot", path, c, "-o", dir.filePath("c.png")}}) {
        SCOPED_TRACE(args.first().toStdString());
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(ErrorLines(r), QStringLiteral("Recordings differ in weighting: A and C\n"));
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(Files(), before);
    }
    // The message names the weightings in the order the files were given, so swapping the files
    // swaps A and C.
    const CliResult reversed = RunCli({"report", c, path, "-o", pdf});
    EXPECT_EQ(reversed.status, 2);
    EXPECT_EQ(ErrorLines(reversed), QStringLiteral("Recordings differ in weighting: C and A\n"));
}

// Before, recordings at different intervals were refused; now plot and report take them, each
// reading for its own interval. A: 1 s, sixty of 60 dB from 22:59:00; B: 1 min, two of 70 dB
// from 23:00 (Leq by hand 10 lg((60·10^6 + 120·10^7) / 180) = 68.45, which prints 68.5).
TEST_F(CliReport, RecordingsAtDifferentIntervalsAreOneSurvey)
{
    const QString a = dir.filePath("a.WRec"), b = dir.filePath("b.WRec");
    const std::uint32_t at = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 22, 59, 0));
    WriteRecording(a, {at, 1, 0, 0, "SN-A", u"North, A", std::vector<std::uint16_t>(60, 600)});
    WriteRecording(b, {at + 60, 1, 1, 0, "SN-B", u"North, B", {700, 700}});
    const CliResult r = RunCli({"report", a, b, "-o", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(HasRow(text, {"Readings", "62"}));
    EXPECT_TRUE(HasRow(text, {"Record Interval", "1 Sec, 1 Min"}));
    EXPECT_TRUE(HasRow(text, {"Leq", "68.5 dB"}));
    // The trend's break between the two is no time without readings.
    EXPECT_FALSE(text.contains(QStringLiteral("Gaps"))) << text.toStdString();
    const QString png = dir.filePath("ab.png");
    const CliResult plot = RunCli({"plot", a, b, "-o", png});
    ASSERT_EQ(plot.status, 0) << plot.err.toStdString();
    EXPECT_TRUE(QFileInfo(png).size() > 0);
}

TEST_F(CliReport, ABadInputLeavesNoReport)
{
    const QString missing = dir.filePath("none.WRec");
    const QString shortFile = dir.filePath("short.WRec");
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that exists and opens but is far too short for a recording has to be reported just
    // like a missing one.
    f.write("5!!0 too short");
    f.close();
    const QStringList before = Files();
    // The bad file comes second, after a good one, so a program that started its output before
    // reading every input would be caught.
    for (const QString &bad : {missing, shortFile}) {
        SCOPED_TRACE(bad.toStdString());
        const CliResult r = RunCli({"report", path, bad, "-o", pdf});
        // Status 1 is for files that cannot be read or written; bad arguments give 2.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(ErrorLines(r), "File:" + bad + "\nCan not be opened!\n");
        EXPECT_EQ(Files(), before); // no report, no temporary
    }
    // An earlier report stays as it was.
    ASSERT_EQ(RunCli({"report", path, "-o", pdf}).status, 0);
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray bytes = earlier.readAll();
    earlier.close();
    EXPECT_EQ(RunCli({"report", missing, "-o", pdf}).status, 1);
    // Opened again so that reading starts at the front of whatever now lies under that name, even
    // if the file had been replaced.
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), bytes);
    // The report never replaces one of its recordings.
    const CliResult same = RunCli({"report", path, "-o", path});
    EXPECT_EQ(same.status, 1);
    // The recording is still no PDF, so no pages are found in it.
    EXPECT_EQ(PdfPages(path), 0);
}

TEST_F(CliReport, BadArgumentsHaveTheirStatus)
{
    struct Case {
        QStringList args;
        const char *line; // nullptr: the usage line
    };
    const Case cases[] = {
        {{"report"}, nullptr},
        {{"report", path}, nullptr},
        {{"report", "-o", pdf}, nullptr},
        {{"report", path, "-o", pdf, "--paper", "a3"}, "report: --paper takes a4 or letter, not 'a3'"},
        {{"report", path, "-o", pdf, "--periods", "19,7,23"},
         "report: --periods takes the hours the day, evening and night start as D,E,N (0-23, in that order around the "
         "clock), not '19,7,23'"},
        {{"report", path, "-o", pdf, "--days", "1", "--from", "2026-03-01"},
         "report: choose one of --from/--to, --days and --months"},
        {{"report", path, "-o", pdf, "--bogus"}, nullptr},
    };
    const QString usage = QStringLiteral(
        "usage: orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
        "[--days N | --months N] [--periods D,E,N] [--paper a4|letter] [--between TIME TIME] [--limits day=DB,...] "
        "[--occupational]\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(ErrorLines(r), c.line ? QString::fromUtf8(c.line) + '\n' : usage);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // After "--" a name that starts with '-' is a file.
    const QString dashed = dir.filePath("-x.WRec");
    ASSERT_TRUE(QFile::copy(path, dashed));
    const CliResult r = RunCliIn(dir.path(), {"report", "-o", pdf, "--", "-x.WRec"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

} // namespace
