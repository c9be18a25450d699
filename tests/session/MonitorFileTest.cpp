// Reading sessions: bad files of every kind are refused with the right reason, a reader sees a
// session grow while it is written and changes nothing of it, and the two kinds of records file
// are told apart by their contents.
#include "IdlePipe.h"
#include "MonitorFile.h"
#include "MonitorSchema.h"
#include "MonitorSession.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "SessionTestSupport.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Builds session files in a temporary folder, with the real writer, as raw bytes or by running SQL
// on a finished session, and reads them back through MonitorFile and LoadRecordsFile. The writer
// calls run in the order Create, Append and MarkGap, Close; one test leaves out the Close while it
// reads, to watch a session still being written. A gap is stored apart from the readings but takes
// a place of its own among the records, so the expected record counts are readings plus gaps. The
// fixture's helpers return the path they wrote, which lets the tables of cases make their files in
// place.
class MonitorFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }

    // A closed session of n readings with a gap after the third.
    QString WriteSession(const QString &name, int n)
    {
        QString why;
        auto session = MonitorSession::Create(Path(name), SessionStart(), {}, &why);
        EXPECT_TRUE(session) << why.toStdString();
        // With n below 3 no gap is made. With n = 5 the file gives six records: readings 1 to 3,
        // the gap, readings 4 and 5.
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(session->Append(SessionReading(i)));
            if (i == 3) {
                EXPECT_TRUE(session->MarkGap(SessionReading(i).pcMs + 500));
            }
        }
        // The end is stamped with the time of the reading that would have come next, so it lies
        // after the last reading and, for n = 3, after the gap too.
        EXPECT_TRUE(session->Close(SessionReading(n + 1).pcMs));
        return Path(name);
    }

    QString WriteBytes(const QString &name, const QByteArray &bytes)
    {
        // The file is closed when f leaves scope, so the bytes are written out before a caller
        // opens the returned path.
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }

    // Runs SQL on a copy of a good session (or a new database) to make a bad one.
    QString AlteredSession(const QString &name, const char *sql, bool fromSession = true)
    {
        // With fromSession false nothing is written first, and the database holds only what the
        // SQL creates. That is how a valid SQLite file that is no session is made.
        const QString path = Path(name);
        if (fromSession)
            WriteSession(name, 5);
        SqliteDatabase db;
        EXPECT_EQ(db.Open(path, SqliteDatabase::Mode::Create), 0);
        EXPECT_EQ(db.Exec(sql), 0) << db.ErrorText().toStdString();
        // The close has to succeed before the path is handed on, so that the reader meets the
        // altered file with no connection of this helper still open.
        EXPECT_EQ(db.Close(), 0);
        return path;
    }

    // Each test gets its own fixture object and so its own folder, which is removed with it. File
    // names need to differ only within one test.
    QTemporaryDir dir;
};

// Each file goes through two entries: MonitorFile, which takes sessions only, and LoadRecordsFile,
// which first tells the kind. They must agree on the reason text, and differ in outcome only for
// the renamed recording.
TEST_F(MonitorFileTest, BadFilesAreRefusedWithTheirReason)
{
    const QString good = WriteSession(QStringLiteral("good.WMon"), 400);
    const QByteArray goodBytes = FileBytes(good);
    // The cut cases below keep 3 * 4096 and 1000 bytes of this file. If it were no longer than
    // that, the cuts would remove nothing and the rows would test a good session.
    ASSERT_GT(goodBytes.size(), 4 * 4096);

    // The bytes are the same on each run. The first is (0 * 131 + 7) % 251 = 7, which begins
    // neither the SQLite header nor the record signature, so the file can't be taken for either
    // kind by chance.
    QByteArray garbage(5000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    // A record file under a session's name: a recording by its contents.
    std::vector<std::uint8_t> record(RecordLayout::kHeaderSize + 2 * 3, 0);
    // The buffer holds the header and three records of two bytes each; the loop below expects the
    // same 3 back from LoadRecordsFile.
    SetBufferTestRecords(record, 3);
    ASSERT_TRUE(WriteRecordFile(10, Path(QStringLiteral("recording.WMon")), record));
    // A plain blocking open of a FIFO waits for its other end, so the CannotOpen expected for it
    // also shows that the reader does not hang there. The object stays in scope until the loop is
    // done.
    const IdlePipe pipe(Path(QStringLiteral("pipe.WMon")), 0600);
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.WMon")));

    // In these rows only Damaged and NewerSchema come with a text. CannotOpen and NotSession leave
    // the reason empty, and the caller has the error code alone to go by.
    struct Row {
        const char *name;
        QString path;
        MonitorFileError error;
        bool recording; // LoadRecordsFile takes it as a recording
        const char *reason;
    };
    using E = MonitorFileError;
    // The 16 in the header rows counts the literal's closing zero byte: with those 16 bytes a file
    // counts as a session, so what follows is Damaged, not NotSession. The much newer session has
    // lost its readings table as well, yet must be reported as newer: the version is judged before
    // the tables, since a later format may have other ones.
    const Row rows[] = {
        {"missing", Path(QStringLiteral("none.WMon")), E::CannotOpen, false, ""},
        {"a folder", Path(QStringLiteral("folder.WMon")), E::CannotOpen, false, ""},
        {"a FIFO", pipe.Path(), E::CannotOpen, false, ""},
        {"empty", WriteBytes(QStringLiteral("empty.WMon"), {}), E::NotSession, false, ""},
        {"garbage", WriteBytes(QStringLiteral("garbage.WMon"), garbage), E::NotSession, false, ""},
        {"SQLite's header and garbage",
         WriteBytes(QStringLiteral("header.WMon"), QByteArray("SQLite format 3", 16) + garbage), E::Damaged, false,
         "The session file is damaged: file is not a database"},
        {"SQLite's header alone", WriteBytes(QStringLiteral("header16.WMon"), QByteArray("SQLite format 3", 16)),
         E::Damaged, false, "The session file is damaged: file is not a database"},
        {"cut after its first pages", WriteBytes(QStringLiteral("cut.WMon"), goodBytes.left(3 * 4096)), E::Damaged,
         false, "The session file is damaged: database disk image is malformed"},
        {"cut in its first page", WriteBytes(QStringLiteral("cut1.WMon"), goodBytes.left(1000)), E::Damaged, false,
         "The session file is damaged: database disk image is malformed"},
        {"another program's database",
         AlteredSession(QStringLiteral("other.WMon"), "CREATE TABLE notes(text TEXT)", false), E::NotSession, false,
         ""},
        {"a newer session", AlteredSession(QStringLiteral("newer.WMon"),
                                           "UPDATE meta SET value = 2 WHERE key = 'schema_version'"),
         E::NewerSchema, false,
         "The session was written by a newer version of the program (session format 2; this version reads up to 1)."},
        {"a much newer session", AlteredSession(QStringLiteral("newest.WMon"),
                                                "DROP TABLE readings; UPDATE meta SET value = 40 WHERE key = "
                                                "'schema_version'"),
         E::NewerSchema, false,
         "The session was written by a newer version of the program (session format 40; this version reads up to 1)."},
        {"no schema version", AlteredSession(QStringLiteral("noversion.WMon"),
                                             "DELETE FROM meta WHERE key = 'schema_version'"),
         E::Damaged, false, "The session file is damaged: it has no schema version"},
        {"schema version 0", AlteredSession(QStringLiteral("zero.WMon"),
                                            "UPDATE meta SET value = 0 WHERE key = 'schema_version'"),
         E::Damaged, false, "The session file is damaged: its meta data are incomplete"},
        {"a short parameter block", AlteredSession(QStringLiteral("block.WMon"),
                                                   "UPDATE meta SET value = zeroblob(79) WHERE key = 'param_block'"),
         E::Damaged, false, "The session file is damaged: its meta data are incomplete"},
        {"an interval of 11 s", AlteredSession(QStringLiteral("interval.WMon"),
                                               "UPDATE meta SET value = 11 WHERE key = 'poll_interval'"),
         E::Damaged, false, "The session file is damaged: its meta data are incomplete"},
        {"no readings table", AlteredSession(QStringLiteral("noreadings.WMon"), "DROP TABLE readings"), E::Damaged,
         false, "The session file is damaged: no such table: readings"},
        {"a column missing", AlteredSession(QStringLiteral("column.WMon"), "ALTER TABLE events DROP COLUMN lmax"),
         E::Damaged, false, "The session file is damaged: the table events is not the one this program writes"},
        {"a record file renamed", Path(QStringLiteral("recording.WMon")), E::NotSession, true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MonitorFile file;
        const bool opened = file.Open(row.path);
        RecordSet set;
        // A bad file may be refused by Open or only by ReadRecords; either will do, so the two are
        // joined and the error is checked once after them. The reader is new for each row, so no
        // error carries over from the row before.
        const bool read = opened && file.ReadRecords(set);
        EXPECT_FALSE(read);
        EXPECT_EQ(file.Error(), row.error);
        EXPECT_EQ(file.ErrorText(), QString::fromLatin1(row.reason));

        // As the record view and the companion open it: by contents, never by name.
        RecordSet loaded;
        QString reason;
        // For the renamed recording this succeeds with an empty reason, although MonitorFile has
        // just refused the same path as NotSession.
        EXPECT_EQ(LoadRecordsFile(row.path, loaded, &reason), row.recording);
        EXPECT_EQ(reason, QString::fromLatin1(row.reason));
        if (row.recording) {
            EXPECT_FALSE(loaded.IsSession());
            EXPECT_EQ(loaded.RecordCount(), 3);
        }
    }

    // The good one, for comparison: 400 readings and the gap.
    RecordSet set;
    QString reason;
    ASSERT_TRUE(LoadRecordsFile(good, set, &reason)) << reason.toStdString();
    EXPECT_EQ(set.RecordCount(), 401);
    // Gap positions are zero-based record indexes: readings 1 to 3 are records 0 to 2, so the gap
    // after the third is record 3.
    EXPECT_EQ(set.gaps, std::vector<int>{3});
}

// RecordsFileKindOf takes either the first bytes of a file or a path. The table covers the bytes,
// the two calls after it the paths that give no bytes to judge.
TEST_F(MonitorFileTest, KindsAreToldByTheirFirstBytes)
{
    struct Row {
        const char *name;
        QByteArray start;
        RecordsFileKind kind;
    };
    // Each signature is tried whole, one byte short and with one byte changed. The fourth row is
    // 16 bytes long like the real header but ends in a space where the header has its zero byte,
    // so a comparison of the visible text alone would pass it wrongly.
    const Row rows[] = {
        {"SQLite's header", QByteArray("SQLite format 3", 16) + "more", RecordsFileKind::Session},
        {"SQLite's header, exactly", QByteArray("SQLite format 3", 16), RecordsFileKind::Session},
        {"one byte short of it", QByteArray("SQLite format 3", 15), RecordsFileKind::Other},
        {"its last byte not zero", QByteArray("SQLite format 3 "), RecordsFileKind::Other},
        {"the record signature", QByteArray("5!!0", 4), RecordsFileKind::Recording},
        {"one less in its first byte", QByteArray("4!!0", 4), RecordsFileKind::Other},
        {"three bytes of it", QByteArray("5!!", 3), RecordsFileKind::Other},
        {"nothing", QByteArray(), RecordsFileKind::Other},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RecordsFileKindOf(row.start), row.kind);
    }
    // A path that can't be read is Unreadable, which is kept apart from Other, the kind of a file
    // that was read and not recognised, an empty one included.
    EXPECT_EQ(RecordsFileKindOf(Path(QStringLiteral("missing"))), RecordsFileKind::Unreadable);
    EXPECT_EQ(RecordsFileKindOf(dir.path()), RecordsFileKind::Unreadable);

    // A kind told by the caller is read as told, not told again: a session told a record file
    // (as if it had changed since) is refused as one, and read as a session when told so.
    const QString session = WriteSession(QStringLiteral("told.WMon"), 5);
    RecordSet set;
    // The kind is passed in, so the loader must go by it although the file's own bytes say
    // Session. The refused read also has to leave the set empty.
    EXPECT_FALSE(LoadRecordsFile(session, RecordsFileKind::Recording, set, nullptr, nullptr, {}, {}));
    EXPECT_EQ(set.RecordCount(), 0);
    EXPECT_TRUE(LoadRecordsFile(session, RecordsFileKind::Session, set, nullptr, nullptr, {}, {}));
    // Five readings and the gap WriteSession puts after the third.
    EXPECT_EQ(set.RecordCount(), 6);
}

// A reader opened once sees every commit the writer makes after it, and leaves the file, its log
// and the writer as they were: the writer goes on and closes as if nobody had looked.
TEST_F(MonitorFileTest, AReaderSeesTheSessionGrowAndChangesNothing)
{
    const QString path = Path(QStringLiteral("live.WMon"));
    QString why;
    auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    ASSERT_TRUE(session->Append(SessionReading(1)));

    MonitorFile reader;
    // Opened once, before the loop, and never reopened in it. Each count below can be right only
    // if the reader takes a new view of the database per call and doesn't hold on to the one it
    // had at opening.
    ASSERT_TRUE(reader.Open(path)) << reader.ErrorText().toStdString();
    EXPECT_EQ(reader.CountReadings(), 1);
    for (int i = 2; i <= 50; ++i) {
        ASSERT_TRUE(session->Append(SessionReading(i)));
        // Gaps fall after readings 7, 14 and so on to 49, seven in all. CountReadings leaves them
        // out, so the count below stays equal to i, while ReadRecords gives 50 + 7.
        if (i % 7 == 0) {
            ASSERT_TRUE(session->MarkGap(SessionReading(i).pcMs + 100));
        }
        ASSERT_EQ(reader.CountReadings(), i);
    }
    RecordSet set;
    ASSERT_TRUE(reader.ReadRecords(set));
    EXPECT_EQ(set.RecordCount(), 50 + 7);
    EXPECT_EQ(set.gaps.size(), 7u);

    // Both files are copied while the writer is still open and its commits are in the log. An
    // empty log would make the comparison below prove nothing, hence the check on it.
    const QByteArray database = FileBytes(path);
    const QByteArray log = FileBytes(path + QStringLiteral("-wal"));
    ASSERT_FALSE(log.isEmpty());
    {
        // A second reader is opened, used and destroyed within this block, so its closing is
        // covered by the comparison too.
        MonitorFile another;
        ASSERT_TRUE(another.Open(path));
        RecordSet again;
        ASSERT_TRUE(another.ReadRecords(again));
        EXPECT_EQ(again.RecordTimes(), set.RecordTimes());
    }
    // The reader is closed before the bytes are compared because closing a connection is a moment
    // at which SQLite may fold the log into the database and remove it.
    reader.Close();
    EXPECT_EQ(FileBytes(path), database);
    EXPECT_EQ(FileBytes(path + QStringLiteral("-wal")), log);

    ASSERT_TRUE(session->Append(SessionReading(51)));
    ASSERT_TRUE(session->Close(SessionReading(52).pcMs));
    // The writer's Close folds the log into the file, which it could not finish if a reader had
    // left a lock behind. Reading 51 must then be found in the database alone.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    MonitorFile after;
    ASSERT_TRUE(after.Open(path));
    EXPECT_EQ(after.CountReadings(), 51);
}

// Readings the instrument marked as over its range take their neighbour's level, as in record
// files; a session whose every reading is so keeps them, and its gaps read as 0.
TEST_F(MonitorFileTest, OverRangeReadingsAreRepairedAsInRecordFiles)
{
    const QString path = Path(QStringLiteral("over.WMon"));
    QString why;
    auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
    ASSERT_TRUE(session);
    // Levels are in tenths, and 2000 is the first value treated as over the range: 1999 is kept as
    // 199.9. The first reading has none before it and takes the next one's 500; the third takes
    // the one before it, 50.0, not the 199.9 that follows.
    const std::uint16_t levels[] = {0xFFFF, 500, 2000, 1999};
    for (int i = 0; i < 4; ++i) {
        MonitorReading r = SessionReading(i + 1);
        r.level = levels[i];
        ASSERT_TRUE(session->Append(r));
    }
    ASSERT_TRUE(session->Close(SessionReading(5).pcMs));
    RecordSet set;
    ASSERT_TRUE(LoadRecordsFile(path, set));
    ASSERT_EQ(set.RecordCount(), 4);
    EXPECT_FLOAT_EQ(set.readings[0].Level(), 50.0f);
    EXPECT_FLOAT_EQ(set.readings[1].Level(), 50.0f);
    EXPECT_FLOAT_EQ(set.readings[2].Level(), 50.0f);
    EXPECT_FLOAT_EQ(set.readings[3].Level(), 199.9f);

    const QString all = Path(QStringLiteral("allover.WMon"));
    session = MonitorSession::Create(all, SessionStart(), {}, &why);
    ASSERT_TRUE(session);
    MonitorReading r = SessionReading(1);
    // The only reading is over the range, so there is no good level to borrow: it stays at 250.0,
    // and the gap, which otherwise holds its neighbour's level, reads as 0.
    r.level = 2500;
    ASSERT_TRUE(session->Append(r));
    ASSERT_TRUE(session->MarkGap(SessionReading(2).pcMs));
    ASSERT_TRUE(session->Close(SessionReading(3).pcMs));
    // The set still holds the four records of the first session. The count of 2 shows that a load
    // replaces the contents and does not add to them.
    ASSERT_TRUE(LoadRecordsFile(all, set));
    ASSERT_EQ(set.RecordCount(), 2);
    EXPECT_FLOAT_EQ(set.readings[0].Level(), 250.0f);
    EXPECT_FLOAT_EQ(set.readings[1].Level(), 0.0f);
}

// A closed session read in parts on several connections gives the records one connection gives:
// gaps at the parts' edges, a change of limits, over-range levels at a part's first row and at
// the session's. A stop asked on the way ends the read as cancelled, the set untouched.
TEST_F(MonitorFileTest, AClosedSessionReadInPartsGivesWhatOneConnectionGives)
{
    const QString path = Path(QStringLiteral("parts.WMon"));
    QString why;
    auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    for (int i = 1; i <= 200; ++i) {
        MonitorReading r = SessionReading(i);
        // Reading 1 must look ahead for a level, having none before it. With parts of 7 the second
        // part starts at id 8, so 8 and 9 need the level of reading 7, which another part has
        // read. Reading 200 is the session's last row.
        if (i == 1 || i == 8 || i == 9 || i == 200)
            r.level = 2500; // over the instrument's range
        if (i >= 50)
            r.highLimit = 900;
        ASSERT_TRUE(session->Append(r));
        if (i == 3 || i == 7 || i == 14 || i == 200) { // 7 and 14: the last ids of parts of 7
            ASSERT_TRUE(session->MarkGap(SessionReading(i).pcMs + 500));
        }
    }
    ASSERT_TRUE(session->Close(SessionReading(202).pcMs));
    // The writer is destroyed before the reads, so that the session is closed and no connection of
    // its own remains.
    session.reset();

    // Each read uses a new MonitorFile, and the part size is set before Open.
    const auto read = [&path](std::int64_t chunkRows, RecordSet &set) {
        MonitorFile file;
        file.SetChunkRows(chunkRows);
        return file.Open(path) && file.ReadRecords(set);
    };
    RecordSet whole;
    ASSERT_TRUE(read(MonitorFile::kChunkRows, whole));
    ASSERT_EQ(whole.RecordCount(), 204);
    // A gap's index is the id of the reading before it plus the gaps already passed: 3 + 0, 7 + 1,
    // 14 + 2 and 200 + 3.
    ASSERT_EQ(whole.gaps, (std::vector<int>{3, 8, 16, 203}));
    ASSERT_EQ(whole.limitSteps.size(), 2u);
    // Parts of 1 put an edge at each row, 7 puts edges on the gaps after 7 and 14, 99 leaves a
    // short last part of two rows, and 100 divides the 200 readings evenly.
    for (const std::int64_t chunkRows : {1, 2, 7, 99, 100}) {
        SCOPED_TRACE(chunkRows);
        RecordSet parts;
        ASSERT_TRUE(read(chunkRows, parts));
        ASSERT_EQ(parts.RecordCount(), whole.RecordCount());
        for (int i = 0; i < whole.RecordCount(); ++i) {
            EXPECT_EQ(parts.readings[std::size_t(i)].tenths, whole.readings[std::size_t(i)].tenths) << i;
            EXPECT_EQ(parts.RecordTime(i), whole.RecordTime(i)) << i;
        }
        EXPECT_EQ(parts.gaps, whole.gaps);
        EXPECT_EQ(parts.limitSteps, whole.limitSteps);
        EXPECT_EQ(parts.header, whole.header);
    }

    // The progress is told every kProgressStep records: a session of a little more.
    const QString large = Path(QStringLiteral("large.WMon"));
    session = MonitorSession::Create(large, SessionStart(), {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    // Ten readings past the step, so that the progress is told while there are still records to
    // read and a stop has something to cut off.
    for (std::int64_t i = 1; i <= MonitorFile::kProgressStep + 10; ++i)
        ASSERT_TRUE(session->Append(SessionReading(i)));
    ASSERT_TRUE(session->Close(SessionReading(MonitorFile::kProgressStep + 11).pcMs));
    session.reset();
    MonitorFile file;
    file.SetChunkRows(1000);
    ASSERT_TRUE(file.Open(large));
    // Starts with the records of the earlier session, so that a cancelled read which cleared or
    // partly filled the set would show in its count.
    RecordSet kept = whole;
    std::int64_t told = 0;
    // Returning false asks for the stop. The value kept in told must be exactly one step, which
    // shows that the read did not go on to report again after it.
    EXPECT_FALSE(file.ReadRecords(kept, [&told](std::int64_t done, std::int64_t) {
        told = done;
        return false;
    }));
    EXPECT_EQ(file.Error(), MonitorFileError::Cancelled);
    EXPECT_EQ(told, MonitorFile::kProgressStep);
    EXPECT_EQ(kept.RecordCount(), whole.RecordCount());
    RecordSet all;
    // The same open file is read again without a callback: a cancelled read must leave the reader
    // usable, and the whole session must come out.
    EXPECT_TRUE(file.ReadRecords(all));
    EXPECT_EQ(all.RecordCount(), MonitorFile::kProgressStep + 10);
}

TEST_F(MonitorFileTest, ASessionOfTheMostRecordsReadsAndOneMoreIsRefusedWithItsSize)
{
    // n readings and the gap after the third: n + 1 records, the last a gap when n is 3.
    struct Case { int readings; std::int64_t most; std::int64_t chunkRows; bool reads; };
    // Five readings make six records, so a limit of 6 reads and 5 refuses. With three readings the
    // gap is the last record, and the limit of 3 is passed only if gaps are counted. A limit of 0
    // refuses; it does not mean unlimited.
    const Case cases[] = {
        {5, 6, MonitorFile::kChunkRows, true}, {5, 5, MonitorFile::kChunkRows, false},
        {5, 6, 1, true}, {5, 5, 1, false}, // read in parts on several connections
        {3, 4, MonitorFile::kChunkRows, true}, {3, 3, MonitorFile::kChunkRows, false},
        {5, 0, MonitorFile::kChunkRows, false},
    };
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 readings, at most %2, parts of %3").arg(c.readings).arg(c.most).arg(c.chunkRows).toStdString());
        // The running number gives each case a file of its own, since Create refuses an existing
        // file unless told to replace it.
        const QString path = WriteSession(QStringLiteral("most%1.WMon").arg(++made), c.readings);
        MonitorFile file;
        file.SetChunkRows(c.chunkRows);
        file.SetMaxRecords(c.most);
        ASSERT_TRUE(file.Open(path));
        RecordSet set;
        // Two placeholder records: a successful read must replace them, a refused one must leave
        // them there.
        set.readings.resize(2);
        ASSERT_EQ(file.ReadRecords(set), c.reads);
        if (c.reads) {
            EXPECT_EQ(set.RecordCount(), c.readings + 1);
            EXPECT_EQ(set.gaps, std::vector<int>{3});
            continue;
        }
        EXPECT_EQ(file.Error(), MonitorFileError::TooLarge);
        // The message has to give the session's full size, gap included, and not the point at
        // which reading stopped: for five readings and a limit of 5 it says 6 records. Only the
        // start of the text is compared.
        EXPECT_TRUE(file.ErrorText().startsWith(QStringLiteral("The session holds %1 records; this program reads at most %2 at once")
                                                    .arg(c.readings + 1)
                                                    .arg(c.most)))
            << file.ErrorText().toStdString();
        EXPECT_EQ(set.Count(), 2); // untouched
    }
}

} // namespace
