// The survey command's actions on the line: making a survey, its sources, its marks and their
// numbers, the times it takes, its bad arguments and the JSON of show.

#include "CliRunner.h"
#include "TzGuard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A survey of the sample recording (720 readings every 5 s from 14/12/26 08:00:00), run in
// Berlin's zone so that the clocks' changes of 2026 (29 March and 25 October) can be asked about.
class CliSurveyCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString survey = dir.filePath(QStringLiteral("s.WSur"));
    QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        const CliResult r = Run({"survey", "new", survey, sample, "--title", "East gate"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    CliResult Run(const QStringList &args) const { return RunCli(args, env); }
    CliResult Mark(const QString &from, const QString &to, const QStringList &kind) const
    {
        return Run(QStringList{"survey", "mark", survey, "--from", from, "--to", to} + kind);
    }
    QJsonObject Show() const { return ParseJson(Run({"survey", "show", survey, "--json"})); }
};

TEST_F(CliSurveyCommand, NewMakesTheFileAndNamesItsSources)
{
    const QString other = dir.filePath(QStringLiteral("t.WSur"));
    const CliResult r = Run({"survey", "new", other, sample});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Source 1: Sample.WRec "))) << r.out.toStdString();
    EXPECT_EQ(Show()["sources"].toArray().size(), 1);
}

// The file is written by the writing rule: an existing target is replaced whole, once the new
// survey is complete.
TEST_F(CliSurveyCommand, NewReplacesAnExistingTarget)
{
    ASSERT_EQ(Mark("2026-12-14 08:00:10", "2026-12-14 08:00:20", {"--exclude", "wind"}).status, 0);
    const CliResult r = Run({"survey", "new", survey, sample, "--title", "West gate"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = Show();
    EXPECT_EQ(o["title"].toString(), "West gate");
    EXPECT_TRUE(o["marks"].toArray().isEmpty());
}

TEST_F(CliSurveyCommand, NewWithAMissingSourceExits1AndMakesNothing)
{
    const QString other = dir.filePath(QStringLiteral("t.WSur"));
    const CliResult r = Run({"survey", "new", other, sample, dir.filePath(QStringLiteral("none.WRec"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(CliSurveyCommand, TheSameSourceTwiceIsRefusedWithItsReason)
{
    const CliResult r = Run({"survey", "add", survey, sample});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already in the survey as source 1"))) << r.err.toStdString();
    EXPECT_EQ(Show()["sources"].toArray().size(), 1);
}

// A survey is one weighting: a file of another is refused as it is named (exit 1, as the other
// refusals of a source), so every survey made can be summed up.
TEST_F(CliSurveyCommand, ASourceOfAnotherWeightingIsRefusedAndTheSurveyStaysReadable)
{
    QByteArray bytes = ReadAll(sample);
    bytes[8 + 62] = 1; // the parameter block's weighting: C
    const QString c = dir.filePath(QStringLiteral("C.WRec"));
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    const QString other = dir.filePath(QStringLiteral("ac.WSur"));
    const CliResult made = Run({"survey", "new", other, sample, c});
    EXPECT_EQ(made.status, 1);
    EXPECT_TRUE(made.err.contains(QStringLiteral("File:%1: Recordings differ in weighting: A and C").arg(c)))
        << made.err.toStdString();
    EXPECT_FALSE(QFile::exists(other));
    const CliResult added = Run({"survey", "add", survey, c});
    EXPECT_EQ(added.status, 1);
    EXPECT_TRUE(added.err.contains(QStringLiteral("Recordings differ in weighting: A and C"))) << added.err.toStdString();
    EXPECT_EQ(Run({"stats", survey}).status, 0);
}

// survey add is one change: a file that fails leaves out the ones named before it too.
TEST_F(CliSurveyCommand, AddIsAllOrNothingAndNamesTheFileThatFailed)
{
    QByteArray bytes = ReadAll(sample);
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 1);
    const QString second = dir.filePath(QStringLiteral("second.WRec"));
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    const QString missing = dir.filePath(QStringLiteral("none.WRec"));
    const QByteArray before = ReadAll(survey);
    const CliResult r = Run({"survey", "add", survey, second, missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("File:%1:").arg(missing))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(ReadAll(survey), before);
    const CliResult both = Run({"survey", "add", survey, second});
    ASSERT_EQ(both.status, 0) << both.err.toStdString();
    EXPECT_TRUE(both.out.startsWith(QStringLiteral("Source 2: second.WRec "))) << both.out.toStdString();
}

TEST_F(CliSurveyCommand, MarkPrintsItsNumberAndNumbersAreNeverUsedAgain)
{
    const auto note = [this](const char *text) { return Mark("2026-12-14 08:00:00", "2026-12-14 08:00:05", {"--note", text}); };
    EXPECT_EQ(note("a").out, "1\n");
    EXPECT_EQ(note("b").out, "2\n");
    ASSERT_EQ(Run({"survey", "unmark", survey, "2"}).status, 0);
    EXPECT_EQ(note("c").out, "3\n"); // not 2 again, though it is free
    ASSERT_EQ(Run({"survey", "unmark", survey, "3"}).status, 0);
    ASSERT_EQ(Run({"survey", "unmark", survey, "1"}).status, 0);
    EXPECT_EQ(note("d").out, "4\n"); // not 1 either, with none left
    const QJsonArray marks = Show()["marks"].toArray();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].toObject()["n"].toInt(), 4);
    // A mark taken away cannot be taken away again.
    EXPECT_EQ(Run({"survey", "unmark", survey, "2"}).status, 1);
}

// A residual span may not overlap a specific one, either way round; touching is no overlap (a
// span ends before its end).
TEST_F(CliSurveyCommand, AResidualSpanOverlappingASpecificOneIsRefused)
{
    ASSERT_EQ(Mark("2026-12-14 08:01:00", "2026-12-14 08:02:00", {"--specific"}).out, "1\n");
    const struct {
        const char *from, *to, *kind;
        int status;
    } rows[] = {
        {"08:00:00", "08:01:01", "--residual", 1}, // over the start
        {"08:01:59", "08:03:00", "--residual", 1}, // over the end
        {"08:01:10", "08:01:20", "--residual", 1}, // inside
        {"08:00:00", "08:03:00", "--residual", 1}, // around
        {"08:00:00", "08:01:00", "--residual", 0}, // ends where it starts
        {"08:02:00", "08:03:00", "--residual", 0}, // starts where it ends
        {"08:00:30", "08:00:50", "--specific", 1}, // a specific over the residual 08:00-08:01
        {"08:01:30", "08:01:40", "--exclude", 0},  // other kinds overlap freely
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.from) + "-" + row.to + " " + row.kind);
        QStringList kind{row.kind};
        if (kind.first() == "--exclude")
            kind << "wind";
        const CliResult r = Mark(QStringLiteral("2026-12-14 ") + row.from, QStringLiteral("2026-12-14 ") + row.to, kind);
        EXPECT_EQ(r.status, row.status) << r.err.toStdString();
        if (row.status == 1) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("may not overlap"))) << r.err.toStdString();
        }
    }
}

// TIME in Berlin: local, or ISO 8601 with an offset; the repeated hour of 25 October needs its
// offset, the skipped hour of 29 March does not exist. Shown back in local time.
TEST_F(CliSurveyCommand, TimesAreLocalOrWithAnOffsetAndAmbiguousOrMissingOnesAreRefused)
{
    const TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_REACHES_PROGRAMS(zone);
    const struct {
        const char *time;
        int status;
        const char *shownOrWhy;
    } rows[] = {
        {"2026-12-14 08:00:10", 0, "2026-12-14 08:00:10"},
        {"2026-12-14T08:00:10", 0, "2026-12-14 08:00:10"},
        {"2026-12-14T08:00:10+01:00", 0, "2026-12-14 08:00:10"},
        {"2026-12-14T07:00:10Z", 0, "2026-12-14 08:00:10"},
        {"2026-12-14T02:00:10-05:00", 0, "2026-12-14 08:00:10"},
        {"2026-10-25 01:59:59", 0, "2026-10-25 01:59:59"},
        {"2026-10-25 02:00:00", 2, "happens twice"},
        {"2026-10-25 02:59:59", 2, "happens twice"},
        // The repeated hour is shown with its offset: the text is one survey mark takes back.
        {"2026-10-25T02:30:00+02:00", 0, "2026-10-25T02:30:00+02:00"},
        {"2026-10-25T02:30:00+01:00", 0, "2026-10-25T02:30:00+01:00"},
        {"2026-10-25 03:00:00", 0, "2026-10-25 03:00:00"},
        {"2026-03-29 01:59:59", 0, "2026-03-29 01:59:59"},
        {"2026-03-29 02:00:00", 2, "never happens"},
        {"2026-03-29 02:59:59", 2, "never happens"},
        {"2026-03-29 03:00:00", 0, "2026-03-29 03:00:00"},
        {"2026-02-29 08:00:00", 2, "no date and time"},
        {"2026-12-14 24:00:00", 2, "no date and time"},
        {"2026-12-14 08:00", 2, "is not a time"},
        {"14/12/2026 08:00:00", 2, "is not a time"},
        {"2026-12-14T08:00:10+0100", 2, "is not a time"},
    };
    int made = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.time);
        const CliResult r = Mark(QString::fromLatin1(row.time), QStringLiteral("2027-06-01T00:00:00Z"), {"--note", "t"});
        ASSERT_EQ(r.status, row.status) << r.err.toStdString();
        if (row.status != 0) {
            EXPECT_TRUE(r.err.contains(QLatin1String(row.shownOrWhy))) << r.err.toStdString();
            continue;
        }
        const QJsonArray marks = Show()["marks"].toArray();
        ASSERT_EQ(marks.size(), ++made);
        const QString shown = marks.last().toObject()["from"].toString();
        EXPECT_EQ(shown, row.shownOrWhy);
        // What show prints is a time mark takes again, the same time.
        const CliResult again = Mark(shown, QStringLiteral("2027-06-01T00:00:00Z"), {"--note", "again"});
        ASSERT_EQ(again.status, 0) << again.err.toStdString();
        ASSERT_EQ(Show()["marks"].toArray().size(), ++made);
        EXPECT_EQ(Show()["marks"].toArray().last().toObject()["from"].toString(), shown);
    }
    // The two readings of 02:30 on 25 October are an hour apart: a span between them is taken.
    EXPECT_EQ(Mark("2026-10-25T02:30:00+02:00", "2026-10-25T02:30:00+01:00", {"--residual"}).status, 0);
    EXPECT_EQ(Mark("2026-10-25T02:30:00+01:00", "2026-10-25T02:30:00+02:00", {"--residual"}).status, 2);
}

TEST_F(CliSurveyCommand, BadArgumentsExit2AndUnreadableFiles1)
{
    const QString from = QStringLiteral("2026-12-14 08:00:00");
    const QString to = QStringLiteral("2026-12-14 08:01:00");
    const QString out = dir.filePath(QStringLiteral("out.WRec"));
    const struct {
        QStringList args;
        int status;
    } rows[] = {
        {{"survey"}, 2},
        {{"survey", "frobnicate", survey}, 2},
        {{"survey", "show"}, 2},
        {{"survey", "show", survey, "--title", "x"}, 2},
        {{"survey", "new", survey}, 2},
        {{"survey", "mark", survey, "--from", from, "--to", to}, 2},
        {{"survey", "mark", survey, "--from", from, "--to", to, "--residual", "--specific"}, 2},
        {{"survey", "mark", survey, "--from", from, "--to", to, "--exclude", " "}, 2},
        {{"survey", "mark", survey, "--from", from, "--from", from, "--to", to, "--residual"}, 2},
        {{"survey", "mark", survey, "--from", to, "--to", from, "--residual"}, 2},
        {{"survey", "mark", survey, "--from", from, "--to", from, "--residual"}, 2},
        {{"survey", "mark", survey, "--to", to, "--residual"}, 2},
        {{"survey", "mark", survey, "--residual", "--from"}, 2},
        {{"survey", "unmark", survey, "0"}, 2},
        {{"survey", "unmark", survey, "x"}, 2},
        {{"survey", "unmark", survey, "1", "2"}, 2},
        {{"survey", "extract", survey, "1"}, 2},
        {{"survey", "extract", survey, "0", "-o", out}, 2},
        {{"survey", "check", survey, "--time", from, "--reference", "94", "--reading", "200.1"}, 2},
        {{"survey", "check", survey, "--time", from, "--reference", "94.05", "--reading", "94"}, 2},
        {{"survey", "conditions", survey, "--from", from, "--to", to, "--wind", "-1"}, 2},
        {{"survey", "set", survey}, 2},
        // Files that cannot be read, or are no survey, and numbers the survey does not have.
        {{"survey", "show", dir.filePath(QStringLiteral("none.WSur"))}, 1},
        {{"survey", "show", sample}, 1},
        {{"survey", "mark", sample, "--from", from, "--to", to, "--residual"}, 1},
        {{"survey", "extract", survey, "2", "-o", out}, 1},
        {{"survey", "unmark", survey, "1"}, 1},
        {{"survey", "remove", survey, "2"}, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const CliResult r = Run(row.args);
        EXPECT_EQ(r.status, row.status) << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(Show()["title"].toString(), "East gate");
}

TEST_F(CliSurveyCommand, ExtractGivesTheSourcesBytesBack)
{
    const QString out = dir.filePath(QStringLiteral("back.WRec"));
    const CliResult r = Run({"survey", "extract", survey, "1", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray original = ReadAll(sample);
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(ReadAll(out), original);
}

TEST_F(CliSurveyCommand, ShowJsonHasTheFactsSourcesMarksChecksAndConditions)
{
    ASSERT_EQ(Run({"survey", "set", survey, "--site", "Yard", "--client", "Town", "--operator", "Ann", "--purpose", "Night"})
                  .status,
              0);
    ASSERT_EQ(Mark("2026-12-14 08:00:10", "2026-12-14 08:00:20", {"--exclude", "wind", "--text", "gusts"}).status, 0);
    ASSERT_EQ(Run({"survey", "check", survey, "--time", "2026-12-14 08:00:00", "--reference", "94", "--reading", "94.2"}).status,
              0);
    ASSERT_EQ(Run({"survey", "conditions", survey, "--from", "2026-12-14 08:00:00", "--to", "2026-12-14 09:00:00", "--wind",
                   "2.5"})
                  .status,
              0);
    const QJsonObject o = Show();
    EXPECT_EQ(o["title"].toString(), "East gate");
    EXPECT_EQ(o["site"].toString(), "Yard");
    EXPECT_EQ(o["client"].toString(), "Town");
    EXPECT_EQ(o["operator"].toString(), "Ann");
    EXPECT_EQ(o["purpose"].toString(), "Night");

    const QJsonArray sources = o["sources"].toArray();
    ASSERT_EQ(sources.size(), 1);
    const QJsonObject s = sources[0].toObject();
    EXPECT_EQ(s["n"].toInt(), 1);
    EXPECT_EQ(s["name"].toString(), "Sample.WRec");
    EXPECT_EQ(s["kind"].toString(), "recording");
    EXPECT_EQ(s["readings"].toInt(), 720);
    EXPECT_EQ(s["sha256"].toString().size(), 64);

    const QJsonArray marks = o["marks"].toArray();
    ASSERT_EQ(marks.size(), 1);
    const QJsonObject m = marks[0].toObject();
    EXPECT_EQ(m["n"].toInt(), 1);
    EXPECT_EQ(m["kind"].toString(), "excluded");
    EXPECT_EQ(m["from"].toString(), "2026-12-14 08:00:10");
    EXPECT_EQ(m["to"].toString(), "2026-12-14 08:00:20");
    EXPECT_EQ(m["reason"].toString(), "wind");
    EXPECT_EQ(m["text"].toString(), "gusts");

    ASSERT_EQ(o["checks"].toArray().size(), 1);
    EXPECT_DOUBLE_EQ(o["checks"].toArray()[0].toObject()["reading"].toDouble(), 94.2);
    ASSERT_EQ(o["conditions"].toArray().size(), 1);
    EXPECT_DOUBLE_EQ(o["conditions"].toArray()[0].toObject()["wind"].toDouble(), 2.5);
}

} // namespace
