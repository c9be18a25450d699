// dump, export and report of a survey file: every reading with its marks, the readings outside
// exclusions with the marks after them, and the report's sections of what the survey holds.

#include "CliRunner.h"
#include "PdfReadBack.h"
#include "SqliteDatabase.h"
#include "ZipEntries.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sample recording: 720 readings every 5 s from 14/12/26 08:00:00. On UTC, so that the marks'
// times and the readings' are the same wall clock.
class CliSurveyOutput : public ::testing::Test {
protected:
    // Declared before survey, whose initialiser calls dir.filePath: members are built in
    // declaration order, so moving it below survey would use a directory not yet constructed. Each
    // test has its own fixture object, hence its own directory, removed with it.
    QTemporaryDir dir;
    QString survey = dir.filePath(QStringLiteral("s.WSur"));
    QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // Builds the survey through the command line itself. TZ goes into env before the first Run,
    // since Run hands env to each command. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        ASSERT_EQ(Run({"survey", "new", survey, sample, "--title", "East gate"}).status, 0);
    }
    CliResult Run(const QStringList &args) const { return RunCli(args, env); }
    // Takes times of day on the sample's date. The kind's switch and its values go last, so a
    // value such as "wind" stays right behind its --exclude. The ASSERT returns from Mark, not
    // from the test that called it.
    void Mark(const char *from, const char *to, const QStringList &kind) const
    {
        const CliResult r = Run(QStringList{"survey", "mark", survey, "--from", QStringLiteral("2026-12-14 ") + from, "--to",
                                            QStringLiteral("2026-12-14 ") + to} + kind);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // Readings 3 and 4 excluded, 7 to 12 residual, 13 to 18 specific, 1 in a note.
    void MarkEachKind() const
    {
        // Reading n stands at 08:00:00 plus 5 * (n - 1) seconds and the end time is not included:
        // 08:00:10 is reading 3 and 08:00:20 would be reading 5, so 3 and 4 are covered.
        Mark("08:00:10", "08:00:20", {"--exclude", "wind"});
        Mark("08:00:30", "08:01:00", {"--residual"});
        // Starts at the very second where the residual span ends. Reading 13, at 08:01:00,
        // therefore belongs to this span alone, which checks that neighbouring spans do not share
        // a reading.
        Mark("08:01:00", "08:01:30", {"--specific"});
        // The earliest span is added last on purpose: the export test expects the numbers 1 to 3
        // on the marks made before it, so marks are numbered as they were added and not by time.
        // Reordering these calls changes those rows.
        Mark("08:00:00", "08:00:05", {"--note", "gate", "--text", "lorry"});
    }
};

// Runs stats on the intact survey first, so that the refusals further down can be put down to the
// chunk deleted in between and not to the marks or the options.
TEST_F(CliSurveyOutput, StatsStreamsTheSurveyAndRefusesASourceThatDoesNotMatchBeforeAnyFigure)
{
    MarkEachKind();
    const CliResult good = Run({"stats", survey});
    ASSERT_EQ(good.status, 0) << good.err.toStdString();
    // 720 readings less the 2 excluded. startsWith also requires that nothing is printed ahead of
    // this line.
    EXPECT_TRUE(good.out.startsWith(QStringLiteral("Readings: 718\n"))) << good.out.toStdString();
    EXPECT_TRUE(good.out.contains(QStringLiteral("Excluded: 2\n"))) << good.out.toStdString();
    // Six readings at 5 s each make the 30 s; the specific span has the same length.
    EXPECT_TRUE(good.out.contains(QStringLiteral("Residual: 6 readings, 30 s"))) << good.out.toStdString();
    EXPECT_TRUE(good.out.contains(QStringLiteral("Specific: 6 readings, 30 s"))) << good.out.toStdString();
    // The source's first chunk taken away: its bytes are not those its SHA-256 names.
    {
        // The block ends the connection's life before the next command opens the survey, and Close
        // is checked so that a deletion left unfinished fails here rather than as a puzzling
        // result below.
        SqliteDatabase db;
        ASSERT_EQ(db.Open(survey, SqliteDatabase::Mode::ReadWrite), 0);
        ASSERT_EQ(db.Exec("DELETE FROM source_chunks WHERE source = 1 AND seq = 0"), 0) << db.ErrorText().toStdString();
        ASSERT_EQ(db.Close(), 0);
    }
    // Text, JSON and the assessments are each tried, because every form of the output has to hold
    // back its figures until the source has been checked.
    for (const QStringList &args : {QStringList{"stats", survey}, QStringList{"stats", survey, "--json"},
                                    QStringList{"stats", survey, "--limits", "day=50", "--occupational"}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliResult r = Run(args);
        EXPECT_NE(r.status, 0);
        // A non-zero status is not enough: anything already on standard output could be taken for
        // a valid result by whoever reads the stream.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("File:") + survey)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("does not match its SHA-256"))) << r.err.toStdString();
    }
}

TEST_F(CliSurveyOutput, DumpListsEveryReadingWithTheKindsOfItsMarks)
{
    MarkEachKind();
    const CliResult text = Run({"dump", survey});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // Four lines come before the readings: the title, a second line, the count and the column
    // headings. Reading n is therefore at index n + 3, for example reading 13 at lines[16].
    const QStringList lines = text.out.split(QLatin1Char('\n'));
    // ASSERT and not EXPECT, since the indexing below would run out of range on a shorter output.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[0], "Survey: East gate");
    EXPECT_EQ(lines[2], "Readings: 720");
    // Excluded readings are listed too: dump hides nothing.
    EXPECT_EQ(lines[4], "1\t14/12/26 08:00:00\t56.1\tnote");
    // A reading without marks keeps its last column, so the line ends in a tab.
    EXPECT_EQ(lines[5], "2\t14/12/26 08:00:05\t58.5\t");
    EXPECT_EQ(lines[6], "3\t14/12/26 08:00:10\t58.4\texcluded");
    EXPECT_EQ(lines[8], "5\t14/12/26 08:00:20\t55.1\t");
    EXPECT_EQ(lines[10], "7\t14/12/26 08:00:30\t58.2\tresidual");
    EXPECT_EQ(lines[16], "13\t14/12/26 08:01:00\t58.4\tspecific");

    const CliResult json = Run({"dump", "--json", survey});
    ASSERT_EQ(json.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.rawOut).object();
    EXPECT_TRUE(o["survey"].toBool());
    EXPECT_EQ(o["count"].toInt(), 720);
    const QJsonArray readings = o["readings"].toArray();
    ASSERT_EQ(readings.size(), 720);
    // The rows take both ends of the longer spans and the readings beside them (2, 5, 6 and 19),
    // where an end wrongly counted in or out would show.
    const struct {
        int n;
        QStringList marks;
    } rows[] = {{1, {"note"}}, {2, {}}, {3, {"excluded"}}, {4, {"excluded"}}, {5, {}}, {6, {}},
                {7, {"residual"}}, {12, {"residual"}}, {13, {"specific"}}, {18, {"specific"}}, {19, {}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.n);
        // Readings are numbered from 1 and the array from 0.
        const QJsonObject r = readings[row.n - 1].toObject();
        EXPECT_EQ(r["n"].toInt(), row.n);
        QStringList marks;
        for (const QJsonValue &m : r["marks"].toArray())
            marks << m.toString();
        EXPECT_EQ(marks, row.marks);
    }
}

TEST_F(CliSurveyOutput, DumpBetweenTimesNumbersReadingsByTheirPlaceInTheSurvey)
{
    MarkEachKind();
    // From the first time up to, not including, the second.
    const CliResult text = Run({"dump", survey, "--between", "2026-12-14 08:00:15", "2026-12-14 08:00:30"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // mid(2) skips the title and the line after it. 08:00:15 is reading 4 and 08:00:30 is reading
    // 7, which is left out, so 4 to 6 remain. The empty last element comes from the newline that
    // ends the output.
    EXPECT_EQ(text.out.split(QLatin1Char('\n')).mid(2),
              QStringList({"Readings: 3", "No.\tTime\tLevel(dB)\tMarks", "4\t14/12/26 08:00:15\t59.0\texcluded",
                           "5\t14/12/26 08:00:20\t55.1\t", "6\t14/12/26 08:00:25\t55.5\t", ""}));
    // The last reading is at 719 * 5 = 3595 s, which is 08:59:55. The range may run past the end
    // of the recording; it yields that one reading, still numbered 720 and not 1.
    const CliResult json = Run({"dump", "--json", survey, "--between", "2026-12-14 08:59:55", "2026-12-14 09:30:00"});
    ASSERT_EQ(json.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.rawOut).object();
    EXPECT_EQ(o["count"].toInt(), 1);
    ASSERT_EQ(o["readings"].toArray().size(), 1);
    EXPECT_EQ(o["readings"].toArray()[0].toObject()["n"].toInt(), 720);
}

TEST_F(CliSurveyOutput, ExportWritesTheReadingsOutsideExclusionsThenTheMarks)
{
    MarkEachKind();
    const CliResult r = Run({"export", survey, "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Decodes the raw bytes, as the export is UTF-16. The decoder takes the byte order from a
    // leading byte order mark if there is one and otherwise assumes the machine's own.
    QStringDecoder utf16(QStringDecoder::Utf16);
    const QString text = utf16(r.rawOut);
    const QStringList lines = text.split(QStringLiteral("\r\n")).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains("Readings,718"));
    EXPECT_TRUE(lines.contains("Excluded,2"));
    EXPECT_TRUE(lines.contains("Excluded Time,00:00:10"));
    // Numbered among themselves: the reading after the two excluded ones is the third.
    EXPECT_TRUE(lines.contains("2,14/12/26 08:00:05,58.5"));
    EXPECT_TRUE(lines.contains("3,14/12/26 08:00:20,55.1"));
    // The level is part of the search because 08:00:10 alone also stands in the row of the
    // exclusion mark.
    EXPECT_FALSE(text.contains("08:00:10,58.4"));
    EXPECT_TRUE(lines.contains("718,14/12/26 08:59:55,56.9") || text.contains(QStringLiteral("718,14/12/26 08:59:55,")));
    const qsizetype last = text.indexOf(QStringLiteral("718,14/12/26 08:59:55,"));
    const qsizetype marks = text.indexOf(QStringLiteral("\"Mark\",\"Kind\",\"From\",\"To\",\"Length\",\"Reason\",\"Note\""));
    ASSERT_GE(last, 0);
    // As last is known to be at least 0, this also fails when the heading is not found and marks
    // is -1.
    EXPECT_GT(marks, last);
    // The row ends in a comma because its last field, the note, is empty. The rows of the residual
    // and specific marks end in two, having no reason either.
    EXPECT_TRUE(lines.contains("1,excluded,14/12/26 08:00:10,14/12/26 08:00:20,00:00:10,wind,"));
    EXPECT_TRUE(lines.contains("2,residual,14/12/26 08:00:30,14/12/26 08:01:00,00:00:30,,"));
    EXPECT_TRUE(lines.contains("3,specific,14/12/26 08:01:00,14/12/26 08:01:30,00:00:30,,"));

    // The workbook holds the marks as a sheet of their own.
    const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
    ASSERT_EQ(Run({"export", survey, "-o", xlsx}).status, 0);
    const QMap<QString, QByteArray> entries = ZipEntries(xlsx);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.value(QStringLiteral("xl/workbook.xml")).contains("name=\"Marks\""));
    // Joins every part under xl/, so the check does not depend on whether a cell's text is kept in
    // its sheet or in a shared table of strings.
    QByteArray sheets;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("xl/")))
            sheets += it.value();
    EXPECT_TRUE(sheets.contains("wind"));
    EXPECT_TRUE(sheets.contains("residual"));
}

// The text of the report, its lines joined by single spaces.
QString ReportText(const CliResult &r, const QString &pdf)
{
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // a QString. The callers pass Run(...) as the argument, so the PDF is written before it is
    // read below.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return PdfText(pdf).simplified();
}

TEST_F(CliSurveyOutput, TheReportListsWhatTheSurveyHolds)
{
    MarkEachKind();
    // The drift is the later reading less the earlier one against the same reference: 94.3 - 93.8
    // = +0.5 dB. That is right at the limit, and the warning is for more than 0.5 dB, so none may
    // appear.
    ASSERT_EQ(Run({"survey", "check", survey, "--time", "2026-12-14 07:59:00", "--reference", "94.0", "--reading", "93.8",
                   "--calibrator", "CAL-1"})
                  .status,
              0);
    ASSERT_EQ(Run({"survey", "check", survey, "--time", "2026-12-14 09:01:00", "--reference", "94.0", "--reading", "94.3"})
                  .status,
              0);
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString text = ReportText(Run({"report", survey, "-o", pdf}), pdf);
    QFile source(sample);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(source.readAll(), QCryptographicHash::Sha256).toHex());
    // The whole hash on one line, never cut: a reader compares it with the file's.
    EXPECT_TRUE(PdfText(pdf).contains(sha)) << sha.toStdString();
    EXPECT_TRUE(text.contains("All Readings 720"));
    EXPECT_TRUE(text.contains("Readings After Exclusions 718"));
    EXPECT_TRUE(text.contains("Time excluded: 00:00:10 (2 readings)"));
    EXPECT_TRUE(text.contains("Drift: +0.5 dB"));
    EXPECT_FALSE(text.contains("Warning: the drift exceeds"));
    EXPECT_TRUE(text.contains("excluded 14/12/26 08:00:10 14/12/26 08:00:20 00:00:10 wind"));
    EXPECT_TRUE(text.contains("Residual 6 00:00:30 59.1 57.7 60.9 60.9"));
    EXPECT_TRUE(text.contains("Specific 6 00:00:30 59.5 58.1 61.3 61.3"));
    // Both tables, the same rows each: all readings first, then after exclusions.
    const qsizetype all = text.indexOf("Statistics of all readings");
    const qsizetype after = text.indexOf("Statistics after exclusions");
    ASSERT_GE(all, 0);
    ASSERT_GT(after, all);
    // Cut at the second heading, so that a row missing from the first table cannot be matched by
    // the same row in the second.
    const QString allTable = text.mid(all, after - all);
    for (const char *row : {"Readings 720", "Duration 01:00:00", "Leq ", "Lmax ", "L90 ", "Above 85.0 dB"})
        EXPECT_TRUE(allTable.contains(QLatin1String(row))) << row;
    EXPECT_TRUE(text.mid(after).contains("Readings 718"));
    // This line is for marks beyond the fifty that the report lists; here there are four.
    EXPECT_FALSE(text.contains("and 1 more"));
    // The excluded readings are no gap of the recording's.
    EXPECT_FALSE(text.contains("Gaps without readings"));
    // The day's table counts the readings after exclusions, as the figures do.
    EXPECT_TRUE(text.contains("14/12/2026 718 "));
}

// Conditions marked invalid exclude their readings with the conditions as the reason: dump
// tags the readings, the export lists the span after the marks, the report among the marks.
TEST_F(CliSurveyOutput, InvalidConditionsGiveTheirReasonWhereverTheMarksDo)
{
    Mark("08:00:10", "08:00:20", {"--exclude", "wind"});
    // 08:02:00 is 120 s after the start, which makes it reading 25. The end, 08:02:10, is reading
    // 27, so 25 and 26 are excluded and stand at lines[28] and lines[29].
    const CliResult set = Run({"survey", "conditions", survey, "--from", "2026-12-14 08:02:00", "--to",
                               "2026-12-14 08:02:10", "--wind", "6.5", "--rain", "--invalid", "--text", "gusts"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // The counterpart without --invalid, over readings 37 and 38: it has to leave the dump, the
    // export and the excluded time unchanged.
    ASSERT_EQ(Run({"survey", "conditions", survey, "--from", "2026-12-14 08:03:00", "--to", "2026-12-14 08:03:10",
                   "--wind", "2"})
                  .status,
              0);

    const CliResult dump = Run({"dump", survey});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QStringList lines = dump.out.split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 40);
    // The gaps in this and the next three literals are real tab characters, not \t. An editor that
    // turns tabs into spaces would break the comparisons.
    EXPECT_EQ(lines[6], "3	14/12/26 08:00:10	58.4	excluded");
    EXPECT_EQ(lines[28], "25	14/12/26 08:02:00	58.4	excluded,conditions");
    EXPECT_EQ(lines[29], "26	14/12/26 08:02:05	56.6	excluded,conditions");
    EXPECT_EQ(lines[30], "27	14/12/26 08:02:10	58.2	");
    // A span of conditions not marked invalid leaves its readings in.
    EXPECT_TRUE(lines[40].startsWith("37\t14/12/26 08:03:00\t") && lines[40].endsWith(QLatin1Char('\t')))
        << lines[40].toStdString();

    const CliResult r = Run({"export", survey, "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringDecoder utf16(QStringDecoder::Utf16);
    const QString text = utf16(r.rawOut);
    // Two readings from the mark and two from the conditions.
    EXPECT_TRUE(text.contains("Excluded,4"));
    EXPECT_TRUE(text.contains("1,excluded,14/12/26 08:00:10,14/12/26 08:00:20,00:00:10,wind,"));
    // The number is "-" because the span comes from the conditions and is not one of the numbered
    // marks. The reason is in quotes since it holds commas itself.
    EXPECT_TRUE(text.contains("-,excluded (conditions),14/12/26 08:02:00,14/12/26 08:02:10,00:00:10,"
                              "\"invalid conditions: wind 6.5 m/s, rain, gusts\","));
    // The end and length of the span that was not marked invalid: it must not be listed as an
    // exclusion.
    EXPECT_FALSE(text.contains("08:03:10,00:00:10"));

    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString report = ReportText(Run({"report", survey, "-o", pdf}), pdf);
    EXPECT_TRUE(report.contains("excluded (conditions) 14/12/26 08:02:00 14/12/26 08:02:10 00:00:10 invalid conditions: wind"));
    EXPECT_TRUE(report.contains("Time excluded: 00:00:20 (4 readings)"));
}

TEST_F(CliSurveyOutput, TheReportWarnsOfDriftAndCountsTheMarksPastFifty)
{
    ASSERT_EQ(Run({"survey", "check", survey, "--time", "2026-12-14 07:59:00", "--reference", "94.0", "--reading", "93.8"})
                  .status,
              0);
    // 94.4 - 93.8 = +0.6 dB, one tenth over the limit that the other report test just meets.
    ASSERT_EQ(Run({"survey", "check", survey, "--time", "2026-12-14 09:01:00", "--reference", "94.0", "--reading", "94.4"})
                  .status,
              0);
    // One note a minute, 30 s long, from 08:00 to 08:51: the spans do not overlap and lie within
    // the hour recorded. Named n1 to n52, they pass the fifty listed by two.
    for (int i = 0; i < 52; ++i) {
        const QString from = QStringLiteral("08:%1:00").arg(i, 2, 10, QLatin1Char('0'));
        const QString to = QStringLiteral("08:%1:30").arg(i, 2, 10, QLatin1Char('0'));
        // The arrays returned by toLatin1 are temporaries that live until the end of this
        // statement, so the pointers stay valid throughout the call.
        Mark(from.toLatin1().constData(), to.toLatin1().constData(), {"--note", QStringLiteral("n%1").arg(i + 1)});
    }
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString text = ReportText(Run({"report", survey, "-o", pdf}), pdf);
    EXPECT_TRUE(text.contains("Drift: +0.6 dB"));
    EXPECT_TRUE(text.contains("Warning: the drift exceeds 0.5 dB"));
    EXPECT_TRUE(text.contains("and 2 more"));
    // The spaces on both sides make the label match as a whole word. n50 is the last one listed,
    // n51 the first one left to the count.
    EXPECT_TRUE(text.contains(" n50 "));
    EXPECT_FALSE(text.contains(" n51 "));
    // Nothing excluded, and residual and specific without readings: their figures are "-".
    EXPECT_TRUE(text.contains("Time excluded: 00:00:00 (0 readings)"));
    EXPECT_TRUE(text.contains("Residual 0 00:00:00 - - - -"));
}

} // namespace
