// Changing a survey beside other programs: a source of another weighting refused, an add of
// several files all or nothing, a change a crash cut short rolled back by the next reader,
// another program's lock waited for and named, and Save As copying one committed state.

#include "SessionTestSupport.h"
#include "SqliteDatabase.h"
#include "SurveyDocument.h"
#include "SurveyFile.h"
#include "SurveyWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
// The weighting byte of a record file: its parameter block (at 8) holds it at 62.
constexpr int kWeightingByte = 8 + 62;

class SurveyChangeTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString survey = dir.filePath(QStringLiteral("s.WSur"));

    // Sample.WRec with one reading changed (another source), C-weighted when asked.
    QString Recording(const QString &name, char lastByte, bool cWeighted)
    {
        QByteArray bytes = FileBytes(kSample);
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ lastByte);
        bytes[kWeightingByte] = cWeighted ? 1 : 0;
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

    void MakeSurvey(const QStringList &sources)
    {
        SurveyFacts facts;
        facts.title = QStringLiteral("Mill Lane");
        ASSERT_EQ(SurveyWriter::Create(survey, facts, sources), QString());
    }

    QString Title()
    {
        SurveyFile file;
        EXPECT_TRUE(file.Open(survey)) << file.ErrorText().toStdString();
        return file.Contents().facts.title;
    }

    // What a crash between writing a change into the file and deleting its journal leaves: the
    // file holds the change (title "Half made"), its hot journal the pages as committed before.
    void LeaveHalfMadeChange()
    {
        SqliteDatabase db;
        ASSERT_EQ(db.Open(survey, SqliteDatabase::Mode::ReadWrite), SQLITE_OK);
        // Unsynced, SQLite writes the journal's record count as "to the end of the file", so
        // the journal copied here plays back whole.
        ASSERT_EQ(db.Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN IMMEDIATE; "
                          "UPDATE meta SET value = 'Half made' WHERE key = 'title'"),
                  SQLITE_OK)
            << db.ErrorText().toStdString();
        const QByteArray journal = FileBytes(survey + QStringLiteral("-journal"));
        ASSERT_GT(journal.size(), 512);
        ASSERT_EQ(db.Exec("COMMIT"), SQLITE_OK);
        ASSERT_EQ(db.Close(), SQLITE_OK);
        QFile hot(survey + QStringLiteral("-journal"));
        ASSERT_TRUE(hot.open(QIODevice::WriteOnly) && hot.write(journal) == journal.size());
    }
};

TEST_F(SurveyChangeTest, ASourceOfAnotherWeightingIsRefusedBeforeAnythingIsWritten)
{
    const QString a = Recording(QStringLiteral("A.WRec"), 0, false);
    const QString c = Recording(QStringLiteral("C.WRec"), 1, true);
    const QString a2 = Recording(QStringLiteral("A2.WRec"), 2, false);
    // Made with both: nothing is made.
    EXPECT_EQ(SurveyWriter::Create(survey, {}, {a, c}), QStringLiteral("File:%1: Recordings differ in weighting: A and C").arg(c));
    EXPECT_FALSE(QFileInfo::exists(survey));
    // Added later, alone or after a good one: the survey stays as it was, byte for byte.
    MakeSurvey({a});
    const QByteArray before = FileBytes(survey);
    for (const QStringList &files : {QStringList{c}, QStringList{a2, c}}) {
        SurveyWriter writer;
        ASSERT_TRUE(writer.Open(survey));
        EXPECT_FALSE(writer.AddSources(files));
        EXPECT_EQ(writer.ErrorText(), QStringLiteral("File:%1: Recordings differ in weighting: A and C").arg(c));
    }
    EXPECT_EQ(FileBytes(survey), before);
    // A survey of C-weighted sources takes C and refuses A, the other way round.
    MakeSurvey({c});
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    EXPECT_FALSE(writer.AddSource(a));
    EXPECT_EQ(writer.ErrorText(), QStringLiteral("File:%1: Recordings differ in weighting: C and A").arg(a));
    EXPECT_TRUE(writer.AddSource(Recording(QStringLiteral("C2.WRec"), 3, true))) << writer.ErrorText().toStdString();
}

TEST_F(SurveyChangeTest, AnAddOfSeveralFilesIsAllOrNothingAndNamesTheOneThatFailed)
{
    const QString a = Recording(QStringLiteral("A.WRec"), 0, false);
    MakeSurvey({a});
    const QString b = Recording(QStringLiteral("B.WRec"), 1, false);
    const QString d = Recording(QStringLiteral("D.WRec"), 2, false);
    const QString missing = dir.filePath(QStringLiteral("none.WRec"));
    const QByteArray before = FileBytes(survey);
    for (const QStringList &files : {QStringList{b, missing, d}, QStringList{b, d, a}, QStringList{b, d, b}}) {
        SurveyWriter writer;
        ASSERT_TRUE(writer.Open(survey));
        std::vector<std::int64_t> numbers{99};
        EXPECT_FALSE(writer.AddSources(files, &numbers));
        EXPECT_TRUE(writer.ErrorText().startsWith(QStringLiteral("File:%1: ").arg(files.last() == d ? missing : files.last())))
            << writer.ErrorText().toStdString();
        EXPECT_EQ(numbers, std::vector<std::int64_t>{99});
    }
    EXPECT_EQ(FileBytes(survey), before);
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    std::vector<std::int64_t> numbers;
    ASSERT_TRUE(writer.AddSources({b, d}, &numbers)) << writer.ErrorText().toStdString();
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{2, 3}));
    writer.Close();
    SurveyFile file;
    ASSERT_TRUE(file.Open(survey));
    EXPECT_EQ(file.Contents().sources.size(), 3u);
}

TEST_F(SurveyChangeTest, AReaderRollsBackAChangeACrashCutShort)
{
    MakeSurvey({kSample});
    LeaveHalfMadeChange();
    ASSERT_TRUE(QFileInfo::exists(survey + QStringLiteral("-journal")));
    EXPECT_EQ(Title(), QStringLiteral("Mill Lane"));
    EXPECT_FALSE(QFileInfo::exists(survey + QStringLiteral("-journal")));
    // The sources read as before: the checks ran on the state rolled back to.
    SurveyDocument document;
    QString why;
    EXPECT_TRUE(document.Open(survey, why)) << why.toStdString();
}

// Where the survey cannot be written the journal cannot be played back: the reader says the
// survey was left mid-change and how to finish it, never that it is damaged.
TEST_F(SurveyChangeTest, AReaderThatCannotWriteSaysTheSurveyWasLeftMidChange)
{
    MakeSurvey({kSample});
    LeaveHalfMadeChange();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(survey, QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(dir.path(), readOnly | QFileDevice::WriteOwner);
        QFile::setPermissions(survey, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    QFile probe(survey);
    if (probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this account writes read-only files (root): nothing here is read-only";
    SurveyFile file;
    EXPECT_FALSE(file.Open(survey));
    EXPECT_EQ(file.Error(), SurveyFileError::MidChange);
    EXPECT_TRUE(file.ErrorText().startsWith(QStringLiteral("The survey was left in the middle of a change")))
        << file.ErrorText().toStdString();
    EXPECT_FALSE(file.ErrorText().contains(QStringLiteral("damaged")));
}

TEST_F(SurveyChangeTest, AnotherProgramsLockIsWaitedForAndNamedWhenItStays)
{
    MakeSurvey({kSample});
    SqliteDatabase other;
    ASSERT_EQ(other.Open(survey, SqliteDatabase::Mode::ReadWrite), SQLITE_OK);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // Released while the reader waits: the reader reads the file. (Should the reader start only
    // after the release, it reads it all the same.)
    {
        bool opened = false;
        QString why;
        std::thread reader([&] {
            SurveyFile file;
            opened = file.Open(survey);
            why = file.ErrorText();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
        reader.join();
        EXPECT_TRUE(opened) << why.toStdString();
    }
    SurveyMark mark;
    mark.fromMs = 1'800'000'000'000;
    mark.toMs = mark.fromMs + 1000;
    SurveyWriter writer;
    ASSERT_TRUE(writer.Open(survey));
    // A second writer waits for the first one's change too.
    {
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        std::optional<std::int64_t> n;
        std::thread second([&] { n = writer.AddMark(mark); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
        second.join();
        EXPECT_EQ(n, std::optional<std::int64_t>(1)) << writer.ErrorText().toStdString();
    }
    // Held past the wait: the file is in use, not damaged, for the reader and the writer alike.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    SurveyFile file;
    EXPECT_FALSE(file.Open(survey));
    EXPECT_EQ(file.Error(), SurveyFileError::InUse);
    EXPECT_EQ(file.ErrorText(), SurveyInUseText());
    EXPECT_FALSE(writer.AddMark(mark));
    EXPECT_EQ(writer.ErrorText(), SurveyInUseText());
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(writer.AddMark(mark)) << writer.ErrorText().toStdString();
}

TEST_F(SurveyChangeTest, SaveAsCopiesTheCommittedState)
{
    MakeSurvey({kSample});
    SurveyDocument document;
    QString why;
    ASSERT_TRUE(document.Open(survey, why)) << why.toStdString();
    const QString copy = dir.filePath(QStringLiteral("copy.WSur"));
    const auto copiedTitle = [&]() {
        SurveyFile file;
        EXPECT_TRUE(file.Open(copy)) << file.ErrorText().toStdString();
        return file.Contents().facts.title;
    };
    // A change cut short: its pages are in the file, the copy is of the state before it.
    LeaveHalfMadeChange();
    EXPECT_EQ(document.SaveCopyAs(copy), QString());
    EXPECT_EQ(copiedTitle(), QStringLiteral("Mill Lane"));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-journal")));
    // Another connection in the middle of a change: the copy is of what was committed.
    SqliteDatabase other;
    ASSERT_EQ(other.Open(survey, SqliteDatabase::Mode::ReadWrite), SQLITE_OK);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; UPDATE meta SET value = 'Not yet' WHERE key = 'title'"), SQLITE_OK);
    EXPECT_EQ(document.SaveCopyAs(copy), QString());
    EXPECT_EQ(copiedTitle(), QStringLiteral("Mill Lane"));
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(document.SaveCopyAs(copy), QString());
    EXPECT_EQ(copiedTitle(), QStringLiteral("Not yet"));
    EXPECT_EQ(FileBytes(copy), FileBytes(survey));
}

} // namespace
