// Survey files: sources in and back out byte for byte, a source whose bytes were changed in the
// file refused, the same source twice refused, marks numbered for good, and surveys made by
// someone else to hurt their reader refused before anything of them runs.

#include "HostileSessions.h"
#include "SurveyFile.h"
#include "SurveySchema.h"
#include "SurveySources.h"
#include "SurveyWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds surveys in a temporary directory with SurveyWriter and reads them back with SurveyFile,
// which is opened on the path afresh and so sees only what reached the file. Where a test needs
// content the writer would not produce, it changes the finished survey with plain SQL and then
// expects a particular error and wording. The remaining tests hold one writer open over a run of
// additions and removals, where each expected number depends on the calls before it, so their
// order matters.
const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

// Each test gets a fixture of its own, and with it a new directory that is deleted when the
// fixture goes. Helpers that return a value check with EXPECT, because gtest's ASSERT macros can
// only be used in functions returning void.
class SurveyFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }

    // Sample.WRec, and a copy of it with its last reading changed: two recordings.
    QStringList TwoRecordings()
    {
        QByteArray other = FileBytes(kSample);
        // Flipping the lowest bit gives a different byte whatever was there, and the length stays
        // the same. The sample must not be empty, as the index is its size less one.
        other[other.size() - 1] = char(other[other.size() - 1] ^ 1);
        QFile f(Path(QStringLiteral("Other.WRec")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(other) == other.size());
        return {kSample, f.fileName()};
    }

    // Writes to the same name on every call, so a second call in one test has to succeed over the
    // survey left by the first.
    QString MakeSurvey(const QStringList &sources)
    {
        const QString path = Path(QStringLiteral("s.WSur"));
        SurveyFacts facts;
        facts.title = QStringLiteral("Mill Lane");
        EXPECT_EQ(SurveyWriter::Create(path, facts, sources), QString());
        return path;
    }

    // Joins the pieces in the order ReadSource hands them over. A failed read is recorded but does
    // not stop the test, and whatever had arrived by then is returned.
    QByteArray Extract(SurveyFile &survey, std::int64_t n)
    {
        QByteArray bytes;
        EXPECT_TRUE(survey.ReadSource(n, [&bytes](std::span<const char> b) {
            bytes.append(b.data(), qsizetype(b.size()));
            return true;
        })) << survey.ErrorText().toStdString();
        return bytes;
    }

    // Goes straight to the database, past the writer's rules. A failed ASSERT leaves only this
    // helper, not the test that called it. The database is closed before returning, so the survey
    // opened next finds the change in the file.
    void Sql(const QString &path, const char *sql)
    {
        SqliteDatabase db;
        ASSERT_EQ(db.Open(path, SqliteDatabase::Mode::ReadWrite), 0);
        ASSERT_EQ(db.Exec(sql), 0) << db.ErrorText().toStdString();
        ASSERT_EQ(db.Close(), 0);
    }
};

} // namespace

TEST_F(SurveyFileTest, RecordingsAndASessionGoInAndComeBackOutByteForByte)
{
    QStringList sources = TwoRecordings();
    // Comes third, after the two recordings, so it is the source at index 2 that is expected to be
    // a session.
    sources << MakeHostileSession(Path(QStringLiteral("s.WMon")), {});
    const QString path = MakeSurvey(sources);
    SurveyFile survey;
    ASSERT_TRUE(survey.Open(path)) << survey.ErrorText().toStdString();
    ASSERT_EQ(survey.Contents().sources.size(), 3u);
    EXPECT_EQ(survey.Contents().facts.title, QStringLiteral("Mill Lane"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SurveySourceInfo &s = survey.Contents().sources[std::size_t(i)];
        // Sources are numbered from 1 in the order they were given, while the vector counts from
        // 0.
        EXPECT_EQ(s.n, i + 1);
        EXPECT_FALSE(s.snapshot);
        EXPECT_EQ(Extract(survey, s.n), FileBytes(sources[i]));
    }
    EXPECT_EQ(survey.Contents().sources[2].kind, QStringLiteral("session"));
    EXPECT_EQ(survey.Contents().sources[2].readings, 5);
    EXPECT_EQ(survey.Contents().sources[0].readings, 720);
    // Read back as records too, each by its own reader.
    std::vector<RecordSet> sets;
    std::vector<QString> names;
    EXPECT_EQ(ReadSurveySources(survey, sets, names), QString());
    EXPECT_EQ(sets.size(), 3u);
    EXPECT_EQ(names[1], QStringLiteral("Other.WRec"));
}

TEST_F(SurveyFileTest, ASourceWhoseBytesWereChangedInTheFileIsRefusedByName)
{
    const QString path = MakeSurvey(TwoRecordings());
    // One byte of the second source's first chunk, and the chunk's length kept.
    Sql(path, "UPDATE source_chunks SET data = CAST(zeroblob(length(data)) AS BLOB) WHERE source = 2");
    // The UPDATE names no single chunk, so every chunk of source 2 now holds zeros at its old
    // length. Opening still succeeds: the difference only comes to light when that source is read.
    SurveyFile survey;
    ASSERT_TRUE(survey.Open(path));
    // The check is made source by source, so damage to source 2 leaves source 1 readable.
    EXPECT_EQ(Extract(survey, 1), FileBytes(kSample));
    bool given = false;
    EXPECT_FALSE(survey.ReadSource(2, [&given](std::span<const char>) { return given = true; }));
    EXPECT_EQ(survey.Error(), SurveyFileError::Mismatch);
    EXPECT_TRUE(survey.ErrorText().contains(QStringLiteral("Source 2 (Other.WRec)"))) << survey.ErrorText().toStdString();
    // A chunk taken away, or one more, are changed bytes too.
    for (const char *sql : {"DELETE FROM source_chunks WHERE source = 1 AND seq = 0",
                            "INSERT INTO source_chunks VALUES(1, 99, x'00')"}) {
        SCOPED_TRACE(sql);
        // Made anew for each statement, so that each change is tested by itself.
        const QString again = MakeSurvey({kSample});
        Sql(again, sql);
        SurveyFile s;
        ASSERT_TRUE(s.Open(again));
        EXPECT_FALSE(s.ReadSource(1, [](std::span<const char>) { return true; }));
        EXPECT_EQ(s.Error(), SurveyFileError::Mismatch);
        std::vector<RecordSet> sets;
        std::vector<QString> names;
        // The same object is opened again after its failed read. Reading all sources then reports
        // the mismatch as text and hands back no record sets.
        ASSERT_TRUE(s.Open(again));
        EXPECT_TRUE(ReadSurveySources(s, sets, names).contains(QStringLiteral("does not match its SHA-256")));
        EXPECT_TRUE(sets.empty());
    }
}

TEST_F(SurveyFileTest, TheSameSourceTwiceIsRefusedAndNumbersAreNeverUsedAgain)
{
    EXPECT_TRUE(SurveyWriter::Create(Path(QStringLiteral("twice.WSur")), {}, {kSample, kSample})
                    .contains(QStringLiteral("already in the survey as source 1")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("twice.WSur")))); // nothing left of it
    const QString path = MakeSurvey({kSample});
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(path)) << writer.ErrorText().toStdString();
    // A refusal leaves the writer usable, as the additions below go through on the same one.
    EXPECT_FALSE(writer.AddSource(kSample));
    SurveyMark mark;
    mark.kind = SurveyMarkKind::Residual;
    mark.fromMs = 1000;
    mark.toMs = 5000;
    EXPECT_EQ(writer.AddMark(mark), 1);
    EXPECT_TRUE(writer.RemoveMark(1));
    // Mark 1 was the only one, so numbering from the marks still present would give 1 again.
    EXPECT_EQ(writer.AddMark(mark), 2);
    // Residual and specific spans may touch but not overlap.
    mark.kind = SurveyMarkKind::Specific;
    // The span still ends at 5000, so it shares just the last millisecond of mark 2, which runs
    // from 1000 to 5000.
    mark.fromMs = 4999;
    EXPECT_FALSE(writer.AddMark(mark));
    EXPECT_TRUE(writer.ErrorText().contains(QStringLiteral("mark 2")));
    // Starting exactly where mark 2 ends is allowed, since a span's end is not part of it. The
    // refused attempt used up no number, so this mark becomes 3.
    mark.fromMs = 5000;
    mark.toMs = 6000;
    EXPECT_EQ(writer.AddMark(mark), 3);
    // A source taken away is gone with its bytes, and its number too.
    EXPECT_TRUE(writer.RemoveSource(1));
    std::int64_t n = 0;
    // The recording is accepted again once its first copy is removed, but as source 2.
    EXPECT_TRUE(writer.AddSource(kSample, &n));
    EXPECT_EQ(n, 2);
    writer.Close();
    SurveyFile survey;
    ASSERT_TRUE(survey.Open(path));
    EXPECT_EQ(survey.Contents().marks.size(), 2u);
    EXPECT_EQ(survey.Contents().sources.size(), 1u);
}

TEST_F(SurveyFileTest, AChecksAndConditionsNumbersAreNeverUsedAgainEither)
{
    const QString path = MakeSurvey({kSample});
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(path)) << writer.ErrorText().toStdString();
    // The 0 is not the number it gets: AddCheck gives that back. Unlike a source, the same check
    // may be entered twice.
    const SurveyCheck check{0, 1000, QStringLiteral("CAL-200"), 940, 941};
    SurveyCondition condition;
    condition.fromMs = 1000;
    condition.toMs = 2000;
    EXPECT_EQ(writer.AddCheck(check), 1);
    EXPECT_EQ(writer.AddCheck(check), 2);
    EXPECT_EQ(writer.AddCondition(condition), 1);
    EXPECT_TRUE(writer.RemoveCheck(2));
    EXPECT_TRUE(writer.RemoveCondition(1));
    // Check 2 was the highest when removed, yet the next is 3. Conditions count separately, and go
    // on to 2 although none were left.
    EXPECT_EQ(writer.AddCheck(check), 3);
    EXPECT_EQ(writer.AddCondition(condition), 2);
    EXPECT_FALSE(writer.RemoveCheck(2));
    EXPECT_EQ(writer.ErrorText(), QStringLiteral("The survey has no check 2"));
    EXPECT_FALSE(writer.RemoveCondition(7));
    EXPECT_EQ(writer.ErrorText(), QStringLiteral("The survey has no conditions 7"));
    writer.Close();
    SurveyFile survey;
    ASSERT_TRUE(survey.Open(path));
    ASSERT_EQ(survey.Contents().checks.size(), 2u);
    EXPECT_EQ(survey.Contents().checks[0].n, 1);
    EXPECT_EQ(survey.Contents().checks[1].n, 3);
    ASSERT_EQ(survey.Contents().conditions.size(), 1u);
    EXPECT_EQ(survey.Contents().conditions[0].n, 2);
}

TEST_F(SurveyFileTest, HostileSurveysAreRefusedBeforeAnythingOfThemRuns)
{
    using E = SurveyFileError;
    const std::string endless = HostileSql::kEndless.toStdString();
    // The view offers columns under the names a reader of marks would ask for, but its rows never
    // end. The expected refusal names the renamed table, so it has to come from looking at the
    // schema and not from reading the rows.
    const std::string endlessMarks = "ALTER TABLE marks RENAME TO kept; CREATE VIEW marks AS " + endless
                                     + "SELECT i AS id, 'note' AS kind, 0 AS from_ms, 1 AS to_ms, '' AS reason, '' AS note, "
                                       "'' AS made_by, 0 AS made_ms FROM c";
    // The reason is a part of the error text that must appear, mostly the object, row or column at
    // fault. The SQL is a std::string because one case is put together at run time.
    struct Case {
        const char *name;
        std::string sql;
        E error;
        const char *reason;
    };
    // NewerSchema and NotSurvey are kept apart from Damaged, which covers both a schema that
    // differs and values out of bounds. In the note case, hex doubles the 20000 bytes to 40000
    // characters.
    const Case cases[] = {
        {"marks renamed, a view of an endless query in their place", endlessMarks, E::Damaged, "table kept"},
        {"a trigger on the chunks", "CREATE TRIGGER t AFTER INSERT ON source_chunks BEGIN SELECT 1; END", E::Damaged,
         "trigger t"},
        {"a table more", "CREATE TABLE more(x)", E::Damaged, "table more"},
        {"a generated column", "ALTER TABLE checks ADD COLUMN g INTEGER AS (1)", E::Damaged, "checks"},
        {"a newer version", "UPDATE meta SET value = 2 WHERE key = 'schema_version'", E::NewerSchema, "newer version"},
        {"no version", "DELETE FROM meta WHERE key = 'schema_version'", E::Damaged, "no schema version"},
        {"a mark of the year 9999", "INSERT INTO marks VALUES(7, 'note', 253402300799000, 253402300800000, '', '', '', 0)",
         E::Damaged, "mark 7: its from_ms"},
        {"a mark that ends before it starts", "INSERT INTO marks VALUES(7, 'excluded', 5000, 1000, 'x', '', '', 0)",
         E::Damaged, "mark 7: it ends before"},
        {"a mark of another kind", "INSERT INTO marks VALUES(7, 'hidden', 0, 1000, '', '', '', 0)", E::Damaged,
         "mark 7: its kind"},
        {"a level as a real", "INSERT INTO checks VALUES(3, 0, '', 94.5, 940)", E::Damaged, "check 3: its reference"},
        {"a huge note", "UPDATE meta SET value = hex(zeroblob(20000)) WHERE key = 'notes'", E::Damaged, "notes"},
        {"a hash that is no hash", "UPDATE sources SET sha256 = 'x'", E::Damaged, "source 1: its sha256"},
        {"a session's application id", "PRAGMA application_id = 1332901453", E::NotSurvey, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeSurvey({kSample});
        Sql(path, c.sql.c_str());
        SurveyFile survey;
        EXPECT_FALSE(survey.Open(path));
        EXPECT_EQ(survey.Error(), c.error);
        EXPECT_TRUE(survey.ErrorText().contains(QLatin1String(c.reason))) << survey.ErrorText().toStdString();
        // Nor is it changed: every change reads it by the same rules first.
        SurveyWriter writer;
        EXPECT_FALSE(writer.Open(path));
        QFile::remove(path);
    }
    // A session, and a FIFO-free file of no database, are no surveys.
    SurveyFile survey;
    // The one object is used for both files, so Error has to be read after each Open.
    EXPECT_FALSE(survey.Open(MakeHostileSession(Path(QStringLiteral("s.WMon")), {})));
    EXPECT_EQ(survey.Error(), E::NotSurvey);
    EXPECT_FALSE(survey.Open(kSample));
    EXPECT_EQ(survey.Error(), E::NotSurvey);
}
