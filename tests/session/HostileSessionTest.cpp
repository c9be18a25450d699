// Sessions made by someone else to hurt whatever reads them: views, virtual tables and triggers
// in place of the tables (over endless or huge queries), tables of another definition, objects
// more, values out of their columns' ranges. Each is refused with its reason before anything of
// it runs, and the file is left as it was; a session sent with its log alone, where nothing can
// be written beside it, reads whole.
#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "HostileSessions.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The definition of one of our tables, as kCreateTables gives it.
QString OurTable(const char *name)
{
    // A statement is found by its opening text, so a piece must begin exactly with CREATE TABLE,
    // with no space or line break before it. The bracket after the name makes the match whole:
    // asking for "meta" looks for "CREATE TABLE meta(" and passes over a table whose name only
    // begins that way. The split takes the semicolon off, so the returned text has none at its
    // end.
    for (const QString &statement : QString::fromLatin1(MonitorSchema::kCreateTables).split(QLatin1Char(';')))
        if (statement.startsWith(QStringLiteral("CREATE TABLE %1(").arg(QLatin1String(name))))
            return statement;
    // Reached when no piece matched. ADD_FAILURE notes the failure and goes on, which a function
    // returning a QString needs, since the ASSERT macros only fit functions that return nothing.
    // The empty text returned here then fails the contains check in Redefined as well.
    ADD_FAILURE() << name;
    return {};
}

// Our table made again with one change to its text.
QString Redefined(const char *name, const char *from, const char *to)
{
    // The starting point is the program's own definition, not a copy written out here, so a row
    // differs from it by the one change it names, even after the schema has been edited.
    const QString table = OurTable(name);
    // If the text to change were not there, replace would do nothing and the row would put back
    // the program's own table, testing nothing. Printing the text tells which row needs adapting
    // after a change to the schema.
    EXPECT_TRUE(table.contains(QLatin1String(from))) << from;
    // The replacement works in place, so it is made on a copy of the const text, and it changes
    // every occurrence of the passage. DROP TABLE takes the rows along, so the new table starts
    // empty: its definition is what these rows test, not its values.
    return QStringLiteral("DROP TABLE %1; %2").arg(QLatin1String(name), QString(table).replace(QLatin1String(from), QLatin1String(to)));
}

using HostileSql::kEndless;
using HostileSql::kReadingColumns;
using HostileSql::kTwentyMillion;

// GoogleTest makes a new fixture object for each test, so each has a folder of its own and the
// file names of one cannot meet those of another.
class HostileSessionTest : public ::testing::Test
{
protected:
    // Only joins the name to the folder's path; nothing is created or checked on disk.
    QString Path(const QString &name) const { return dir.filePath(name); }

    // A closed session of 5 readings with a gap after the third, changed by sql.
    QString Session(const QString &name, const QString &sql) { return MakeHostileSession(Path(name), sql); }

    // The folder and what is in it are deleted with the fixture. That needs the right to write in
    // its subfolders too, so a test that takes this right away has to give it back.
    QTemporaryDir dir;
};

// Each row gets a fresh session, which is read four times: by MonitorFile with three chunk sizes,
// then by LoadRecordsFile. All four must agree on the row's outcome and its exact text, and the
// file's bytes and neighbours are compared once after them.
TEST_F(HostileSessionTest, EveryKindIsRefusedWithItsReasonBeforeAnythingOfItRuns)
{
    using E = MonitorFileError;
    // The rows are filled by position, so the order of these fields matters to every entry below.
    struct Row {
        const char *name;
        QString sql;
        // None marks a session that must still read, which keeps the ranges from being drawn too
        // tight. A NewerSchema row leaves its reason empty, because the loop supplies that text
        // itself.
        E error;
        const char *reason; // after "The session file is damaged: " when damaged; empty: it reads
    };
    // Both sides of a limit are covered: a level of 65536 is refused while 65535 reads, and a time
    // of 4294967296000 ms is refused while 4294967295999 reads. The latter is the last millisecond
    // before 2^32 seconds, 4294967296 times 1000. The Redefined calls run while this array is
    // built, before any row's trace is set, so a failure in them shows the missing text and not
    // the row's name.
    const Row rows[] = {
        // The tables' places taken by SQL of the file's own.
        {"readings renamed, a view of an endless query in its place", HostileSql::kEndlessReadings, E::Damaged,
         "it holds the table kept, which a session does not"},
        {"readings a view of an endless query",
         QStringLiteral("DROP TABLE readings; CREATE VIEW readings AS ") + kEndless + QStringLiteral("SELECT ")
             + kReadingColumns + QStringLiteral(" FROM c"),
         E::Damaged, "readings is a view, not the table this program writes"},
        {"readings a view of twenty million rows",
         QStringLiteral("DROP TABLE readings; CREATE VIEW readings AS ") + kTwentyMillion + QStringLiteral("SELECT ")
             + kReadingColumns + QStringLiteral(" FROM c"),
         E::Damaged, "readings is a view, not the table this program writes"},
        {"readings a view of a 900 MB level",
         QStringLiteral("DROP TABLE readings; CREATE VIEW readings AS SELECT 1 AS id, 0 AS pc_ms, 0 AS device_time, "
                        "randomblob(900000000) AS level, 0 AS weighting, 0 AS speed, 0 AS low_limit, 0 AS high_limit"),
         E::Damaged, "readings is a view, not the table this program writes"},
        {"meta a view of an endless query",
         QStringLiteral("DROP TABLE meta; CREATE VIEW meta(key, value) AS ") + kEndless
             + QStringLiteral("SELECT 'schema_version', i FROM c"),
         E::Damaged, "meta is a view, not the table this program writes"},
        {"events a view of an endless query",
         QStringLiteral("DROP TABLE events; CREATE VIEW events AS ") + kEndless
             + QStringLiteral("SELECT i AS id, 'gap' AS kind, i AS start_ms, NULL AS end_ms, 0 AS from_reading, "
                              "NULL AS to_reading, NULL AS lmax FROM c"),
         E::Damaged, "events is a view, not the table this program writes"},
        {"readings a virtual table", QStringLiteral("DROP TABLE readings; CREATE VIRTUAL TABLE readings USING rtree(id, a, b)"),
         E::Damaged, "the table readings is not the one this program writes"},
        {"meta a virtual table", QStringLiteral("DROP TABLE meta; CREATE VIRTUAL TABLE meta USING fts5(key, value)"),
         E::Damaged, "the table meta is not the one this program writes"},
        {"events a virtual table",
         QStringLiteral("DROP TABLE events; CREATE VIRTUAL TABLE events USING fts4(id, kind, start_ms, end_ms, "
                        "from_reading, to_reading, lmax)"),
         E::Damaged, "the table events is not the one this program writes"},
        {"a trigger", QStringLiteral("CREATE TRIGGER t AFTER INSERT ON readings BEGIN DELETE FROM events; END"),
         E::Damaged, "it holds the trigger t, which a session does not"},
        // Tables of another definition.
        {"a generated level", Redefined("readings", "level INTEGER NOT NULL", "level INTEGER GENERATED ALWAYS AS (length(zeroblob(900000000)))"),
         E::Damaged, "the table readings is not the one this program writes"},
        {"a CHECK", Redefined("readings", "speed INTEGER NOT NULL", "speed INTEGER NOT NULL CHECK (speed < 2)"),
         E::Damaged, "the table readings is not the one this program writes"},
        {"a DEFAULT expression", Redefined("events", "lmax INTEGER", "lmax INTEGER DEFAULT (random())"), E::Damaged,
         "the table events is not the one this program writes"},
        {"a column more", QStringLiteral("ALTER TABLE readings ADD COLUMN note TEXT"), E::Damaged,
         "the table readings is not the one this program writes"},
        {"a column fewer", QStringLiteral("ALTER TABLE readings DROP COLUMN speed"), E::Damaged,
         "the table readings is not the one this program writes"},
        {"a column of another type", Redefined("readings", "level INTEGER", "level TEXT"), E::Damaged,
         "the table readings is not the one this program writes"},
        {"meta's key of another type", Redefined("meta", "key TEXT", "key BLOB"), E::Damaged,
         "the table meta is not the one this program writes"},
        {"our readings in capitals", Redefined("readings", "TABLE readings(", "TABLE READINGS("), E::Damaged,
         "the table readings is not the one this program writes"},
        // Objects more.
        {"an index on an expression", QStringLiteral("CREATE INDEX loud ON readings(length(zeroblob(level)))"),
         E::Damaged, "it holds the index loud, which a session does not"},
        {"a table more", QStringLiteral("CREATE TABLE notes(text TEXT)"), E::Damaged,
         "it holds the table notes, which a session does not"},
        {"a view more", QStringLiteral("CREATE VIEW v AS ") + kEndless + QStringLiteral("SELECT i FROM c"), E::Damaged,
         "it holds the view v, which a session does not"},
        // Versions: a newer one is told before its tables are looked at, a zero one after meta.
        {"a newer session whose readings are a view",
         QStringLiteral("UPDATE meta SET value = 2 WHERE key = 'schema_version'; DROP TABLE readings; CREATE VIEW "
                        "readings AS ")
             + kEndless + QStringLiteral("SELECT ") + kReadingColumns + QStringLiteral(" FROM c"),
         E::NewerSchema, ""},
        {"version 0 and readings a view",
         QStringLiteral("UPDATE meta SET value = 0 WHERE key = 'schema_version'; DROP TABLE readings; CREATE VIEW "
                        "readings AS SELECT 1"),
         E::Damaged, "its meta data are incomplete"},
        // Values out of their columns' ranges, or of another type.
        {"a level of 1e308", QStringLiteral("UPDATE readings SET level = 1e308 WHERE id = 4"), E::Damaged,
         "reading 4: its level is not a whole number from 0 to 65535"},
        {"a level of -1e308", QStringLiteral("UPDATE readings SET level = -1e308 WHERE id = 5"), E::Damaged,
         "reading 5: its level is not a whole number from 0 to 65535"},
        {"a level of int64's most", QStringLiteral("UPDATE readings SET level = 9223372036854775807 WHERE id = 1"),
         E::Damaged, "reading 1: its level is not a whole number from 0 to 65535"},
        {"a level of 65536", QStringLiteral("UPDATE readings SET level = 65536 WHERE id = 2"), E::Damaged,
         "reading 2: its level is not a whole number from 0 to 65535"},
        {"a level of -1", QStringLiteral("UPDATE readings SET level = -1 WHERE id = 2"), E::Damaged,
         "reading 2: its level is not a whole number from 0 to 65535"},
        {"a level as a text", QStringLiteral("UPDATE readings SET level = 'loud' WHERE id = 3"), E::Damaged,
         "reading 3: its level is not a whole number from 0 to 65535"},
        {"a level as a blob", QStringLiteral("UPDATE readings SET level = x'01f4' WHERE id = 3"), E::Damaged,
         "reading 3: its level is not a whole number from 0 to 65535"},
        {"a level of 100 KB", QStringLiteral("UPDATE readings SET level = zeroblob(100000) WHERE id = 3"), E::Damaged,
         "string or blob too big"},
        {"a weighting with no meaning", QStringLiteral("UPDATE readings SET weighting = 2 WHERE id = 1"), E::Damaged,
         "reading 1: its weighting is not a whole number from 0 to 1"},
        {"a speed with no meaning", QStringLiteral("UPDATE readings SET speed = -1 WHERE id = 1"), E::Damaged,
         "reading 1: its speed is not a whole number from 0 to 1"},
        {"a device time beyond 32 bits", QStringLiteral("UPDATE readings SET device_time = 4294967296 WHERE id = 5"),
         E::Damaged, "reading 5: its device_time is not a whole number from 0 to 4294967295"},
        {"a limit beyond 16 bits", QStringLiteral("UPDATE readings SET high_limit = 65536 WHERE id = 5"), E::Damaged,
         "reading 5: its high_limit is not a whole number from 0 to 65535"},
        {"a PC time of 1.5 ms", QStringLiteral("UPDATE readings SET pc_ms = 1.5 WHERE id = 2"), E::Damaged,
         "reading 2: its pc_ms is not a whole number from 0 to 4294967295999"},
        {"a PC time of int64's most", QStringLiteral("UPDATE readings SET pc_ms = 9223372036854775807 WHERE id = 2"),
         E::Damaged, "reading 2: its pc_ms is not a whole number from 0 to 4294967295999"},
        {"a PC time before 1970", QStringLiteral("UPDATE readings SET pc_ms = -1 WHERE id = 2"), E::Damaged,
         "reading 2: its pc_ms is not a whole number from 0 to 4294967295999"},
        {"a start beyond 2106", QStringLiteral("UPDATE meta SET value = 4294967296000 WHERE key = 'start_ms'"),
         E::Damaged, "its meta data are incomplete"},
        {"an end of int64's least", QStringLiteral("INSERT OR REPLACE INTO meta VALUES ('end_ms', -9223372036854775808)"),
         E::Damaged, "its end is not a time from 1970 to 2106"},
        {"an event beyond 2106", QStringLiteral("UPDATE events SET start_ms = 4294967296000"), E::Damaged,
         "event 1: its start_ms is not a whole number from 0 to 4294967295999"},
        {"a reading id of 0", QStringLiteral("UPDATE readings SET id = 0 WHERE id = 1"), E::Damaged,
         "reading 0: its id is not a whole number from 1 up"},
        {"an event of no kind", QStringLiteral("UPDATE events SET kind = 'loud'"), E::Damaged,
         "event 1: its kind is neither 'gap' nor 'high'"},
        {"an event kind as a blob", QStringLiteral("UPDATE events SET kind = CAST('gap' AS BLOB)"), E::Damaged,
         "event 1: its kind is neither 'gap' nor 'high'"},
        {"an event's lmax of 1e308", QStringLiteral("UPDATE events SET lmax = 1e308"), E::Damaged,
         "event 1: its lmax is not a whole number from 0 to 65535 nor empty"},
        {"an event before reading 0", QStringLiteral("UPDATE events SET from_reading = -1"), E::Damaged,
         "event 1: its from_reading is not a whole number from 0 up"},
        {"an event's end as a text", QStringLiteral("UPDATE events SET end_ms = 'later'"), E::Damaged,
         "event 1: its end_ms is not a whole number from 0 to 4294967295999 nor empty"},
        {"a parameter block of 100 KB", QStringLiteral("UPDATE meta SET value = zeroblob(100000) WHERE key = 'param_block'"),
         E::Damaged, "string or blob too big"},
        // What the ranges let through.
        {"levels and limits at their ends",
         QStringLiteral("UPDATE readings SET level = 65535, low_limit = 0, high_limit = 65535 WHERE id = 2; "
                        "UPDATE readings SET level = 0, device_time = 4294967295 WHERE id = 3"),
         E::None, ""},
        {"PC times at their ends", QStringLiteral("UPDATE readings SET pc_ms = 0 WHERE id = 1; "
                                                  "UPDATE readings SET pc_ms = 4294967295999 WHERE id = 5"),
         E::None, ""},
        {"a last id far beyond its rows", QStringLiteral("UPDATE readings SET id = 1099511627776 WHERE id = 5"), E::None, ""},
    };
    // Raised before use, so the first file is hostile1.WMon. The same number picks out the row's
    // files in the check at the end of the loop.
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = Session(QStringLiteral("hostile%1.WMon").arg(++n), row.sql);
        // Taken once the session is made and changed, and before the first reader opens it, so any
        // later difference comes from reading.
        const QByteArray before = FileBytes(path);
        // The whole message is compared, not just its start. For a row that reads, the expected
        // text is empty, so a message left behind by a successful read fails too. The format 2 in
        // the newer version's text is the value that row writes to schema_version.
        const QString reason = row.error == E::Damaged ? QStringLiteral("The session file is damaged: ") + QLatin1String(row.reason)
                               : row.error == E::NewerSchema
                                   ? QStringLiteral("The session was written by a newer version of the program "
                                                    "(session format 2; this version reads up to 1).")
                                   : QString();
        // On one connection, and on several a reading or two at a time: the same refusal.
        for (const std::int64_t chunkRows : {MonitorFile::kChunkRows, std::int64_t(1), std::int64_t(2)}) {
            SCOPED_TRACE(chunkRows);
            // A new object for each chunk size, so that no error or open file of the turn before
            // can colour this one.
            MonitorFile file;
            // Set before the file is opened. With five readings, sizes of 1 and 2 put borders
            // between chunks inside the session, so a bad value in reading 4 or 5 need not lie in
            // the first chunk, and must still be named by its own id.
            file.SetChunkRows(chunkRows);
            RecordSet set;
            // When Open refuses, ReadRecords is not called and the error looked at below is the
            // one from Open. A refusal may come from either call; the test does not tell them
            // apart.
            const bool read = file.Open(path) && file.ReadRecords(set);
            EXPECT_EQ(file.Error(), row.error);
            EXPECT_EQ(file.ErrorText(), reason);
            // The return values must agree with the error code: a read that reports success with
            // an error set fails here, and so does a failure without one.
            EXPECT_EQ(read, row.error == E::None);
            if (read) {
                EXPECT_EQ(set.RecordCount(), 6);
            }
        }

        // As the record view and the companion's commands open it.
        RecordSet loaded;
        // Starts empty and is compared for the rows that read as well, so LoadRecordsFile must
        // leave it empty when it succeeds.
        QString why;
        EXPECT_EQ(LoadRecordsFile(path, loaded, &why), row.error == E::None);
        EXPECT_EQ(why, reason);
        // The capacity check in this block matters most for the row whose last id is
        // 1099511627776, which is 2^40. Reserving by that id would ask for about 10^12 entries for
        // five readings.
        if (row.error == E::None) {
            EXPECT_EQ(loaded.RecordCount(), 6); // five readings and the gap
            // Room for what the file holds, not for what its last id claims.
            EXPECT_LT(loaded.readings.capacity(), 100'000u);
        }
        // Checked after all four reads, so a change made by any one of them shows, even if the
        // reads themselves gave the right answers.
        EXPECT_EQ(FileBytes(path), before);
        // The dot after the number keeps hostile1 from also counting hostile10.WMon. A log, index
        // or journal left beside the session would carry the session's full name in front of its
        // own ending, and so raise the count above 1.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("hostile%1.").arg(n)).size(), 1);
    }
}

// A session cut short and sent with its log but not the log's index (-shm), into a folder where
// the reader may not write: SQLite cannot make the index there, and would refuse the file. It
// reads with every committed reading, and nothing is made or changed beside it.
TEST_F(HostileSessionTest, ASessionSentWithItsLogAloneReadsWhereNothingCanBeWritten)
{
    // The session being written stays outside the folder that is later made read-only, so it can
    // still be closed in the normal way.
    const QString live = Path(QStringLiteral("live.WMon"));
    QString why;
    auto session = MonitorSession::Create(live, SessionStart(), {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    for (int i = 1; i <= 40; ++i) {
        ASSERT_TRUE(session->Append(SessionReading(i)));
        // A gap follows readings 10, 20, 30 and 40, each 300 ms after its reading. The counts and
        // positions expected below come from this pattern.
        if (i % 10 == 0) {
            ASSERT_TRUE(session->MarkGap(SessionReading(i).pcMs + 300));
        }
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sent")));
    const QString sent = Path(QStringLiteral("sent/live.WMon"));
    // Both copies are made while the session is open, because SQLite normally moves the log into
    // the database and deletes it when the last connection closes. Nothing is appended between the
    // two copies, so database and log belong together.
    ASSERT_TRUE(QFile::copy(live, sent));
    ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), sent + QStringLiteral("-wal")));
    // Ends the live session only. The copy was made before, so it holds no end time, which the
    // check of endMs relies on.
    ASSERT_TRUE(session->Close(SessionReading(41).pcMs)); // the writer is gone

    // The folder read-only; where that does not stop this process (root), a -shm that cannot
    // be made stands in: a link to nothing, which SQLite will not follow.
    QFile folder(Path(QStringLiteral("sent")));
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The execute right stays, since without it the files in the folder could not be opened at
    // all. Only making and removing entries is to be prevented.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(folder.setPermissions(readOnly));
    // Tries the folder by making a file in it, rather than asking who the user is. If that works,
    // the permissions do not bind this process and the block sets up the other obstacle.
    if (QFile probe(Path(QStringLiteral("sent/probe"))); probe.open(QIODevice::WriteOnly)) {
        probe.close();
        ASSERT_TRUE(folder.setPermissions(writable));
        // The probe has to go before the names are listed below, or it would count as part of what
        // was sent.
        ASSERT_TRUE(QFile::remove(probe.fileName()));
        ASSERT_TRUE(QFile::link(QStringLiteral("live.WMon-shm-cannot-be-made"), sent + QStringLiteral("-shm")));
        ASSERT_TRUE(folder.setPermissions(readOnly));
    }
    // System is asked for because Qt lists a link to a missing target under it and not under
    // Files. The list is taken after the link is made, so the link is expected in both lists.
    const QStringList names = QDir(Path(QStringLiteral("sent"))).entryList(QDir::Files | QDir::System);
    const QByteArray database = FileBytes(sent);
    const QByteArray log = FileBytes(sent + QStringLiteral("-wal"));

    MonitorFile file;
    ASSERT_TRUE(file.Open(sent)) << file.ErrorText().toStdString();
    EXPECT_FALSE(file.Info().endMs); // cut short where it was sent
    // Counts what is in the database and the log together; a reader that passed over the log would
    // miss the readings that had not yet been moved out of it.
    EXPECT_EQ(file.CountReadings(), 40);
    RecordSet set;
    ASSERT_TRUE(file.ReadRecords(set)) << file.ErrorText().toStdString();
    // 40 readings and 4 gaps, each gap being a record of its own.
    EXPECT_EQ(set.RecordCount(), 44);
    // Positions count from 0 among all records. The first ten readings take 0 to 9 and their gap
    // 10; the next ten take 11 to 20 and their gap 21. Each further group adds 11, giving 32 and
    // 43.
    EXPECT_EQ(set.gaps, (std::vector<int>{10, 21, 32, 43}));
    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    // Only gaps are counted, since the events of a session can also be of the kind high.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const MonitorEvent &e) { return e.kind == "gap"; }), 4);
    // Closed first, so that LoadRecordsFile has to open the sent session anew under the same
    // conditions, without this reader's help.
    file.Close();
    RecordSet loaded;
    ASSERT_TRUE(LoadRecordsFile(sent, loaded, &why)) << why.toStdString();
    EXPECT_EQ(loaded.RecordTimes(), set.RecordTimes());

    // The same names as before mean that neither an index nor a journal or temporary file was left
    // beside the session by either reader.
    EXPECT_EQ(QDir(Path(QStringLiteral("sent"))).entryList(QDir::Files | QDir::System), names);
    EXPECT_EQ(FileBytes(sent), database);
    EXPECT_EQ(FileBytes(sent + QStringLiteral("-wal")), log);
    // Gives back the right to write, without which the temporary folder could not be emptied and
    // deleted at the end of the test.
    ASSERT_TRUE(folder.setPermissions(writable));
}

} // namespace
