// Export files of every form: the choice by name, replacing an earlier file only with a complete
// one, the reason a failed export gives, and the tables made from a record set.

#include "CivilTime.h"
#include "ExportFile.h"
#include "ExportTestTables.h"
#include "RecordExport.h"
#include "RecordSet.h"
#include "SmallDisk.h"
#include "TzGuard.h"
#include "WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Sizes a form cannot hold are told before anything is made, naming the limit and the size.
TEST(ExportKinds, SizesTheFormCannotHoldAreRefused)
{
    // A refused size gives a non-empty reason and an accepted one an empty string, so the flag is
    // compared with whether any text came back. The workbook's edge lies between 65,535 and 65,536
    // because a .xls sheet has 65,536 rows and the titles take one of them.
    struct Case { ExportKind kind; std::size_t readings; bool refused; };
    const Case cases[] = {
        {ExportKind::Workbook, 0, false},          {ExportKind::Workbook, 65535, false},
        {ExportKind::Workbook, 65536, true},        {ExportKind::Workbook, 2678400, true},
        {ExportKind::Xlsx, 2678400, false},         {ExportKind::Xlsx, 31536000, false},
        {ExportKind::Text, 31536000, false},
    };
    for (const Case &c : cases) {
        const QString why = ExportSizeRefusal(c.kind, c.readings);
        EXPECT_EQ(!why.isEmpty(), c.refused) << int(c.kind) << " " << c.readings;
    }
    EXPECT_EQ(ExportSizeRefusal(ExportKind::Workbook, 2678400),
              "A .xls sheet holds 65,535 readings; this export has 2,678,400. Name the file .xlsx, which takes them "
              "on several sheets, or choose a shorter time");
    // Tables of values are refused the same way, before any text of them is made.
    ExportTables values = SmallTables();
    // The text rows are cleared so that the 65,536 readings come from the value vectors alone.
    // Times and levels run in parallel, one of each per reading, and must keep equal lengths.
    values.records.rows.clear();
    values.readings = ExportReadings{TimeBase::Pc, std::vector<std::int64_t>(65536, 1772323200), std::vector<float>(65536, 50.0f)};
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(WriteExport(dir.filePath("a.xls"), ExportKind::Workbook, values, {}, &why));
    EXPECT_EQ(why, ExportSizeRefusal(ExportKind::Workbook, 65536));
    // One entry comes off both vectors together, which leaves 65,535 readings, the largest count a
    // workbook takes, so the same call now succeeds.
    values.readings->times.pop_back();
    values.readings->levels.pop_back();
    EXPECT_TRUE(WriteExport(dir.filePath("a.xls"), ExportKind::Workbook, values, {}, &why)) << why.toStdString();
}

TEST(ExportKinds, TheNameChoosesTheForm)
{
    // The form follows the text after the last dot, in either case: xls and xlsx choose the two
    // sheet forms, and other endings, such as the dat of a.b.dat, give text. A name without a dot
    // (axls), a name that is only an ending (.xls) and an empty path choose no form, so the caller
    // has to handle None.
    struct Case { const char *path; ExportKind kind; };
    const Case cases[] = {
        {"/d/a.xls", ExportKind::Workbook}, {"/d/a.XLS", ExportKind::Workbook}, {"/d/a.Xls", ExportKind::Workbook},
        {"/d/a.xlsx", ExportKind::Xlsx},    {"/d/a.XLSX", ExportKind::Xlsx},    {"/d/a.txt", ExportKind::Text},
        {"/d/a.csv", ExportKind::Text},     {"/d/a.b.dat", ExportKind::Text},   {"/d/axls", ExportKind::None},
        {".xls", ExportKind::None},         {"/d/a", ExportKind::None},         {"", ExportKind::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportKindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(ExportFiles, EveryFormIsSyncedThenItsFolder)
{
    QTemporaryDir dir;
    // The .out names show that WriteExport goes by the kind it is given and not by the path's
    // ending. The WriteSteps object is made anew in each round and before the export, so its
    // counts belong to one form only.
    for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
        WriteSteps steps;
        ASSERT_TRUE(WriteExport(dir.filePath(QString("synced%1.out").arg(int(kind))), kind, SmallTables())) << int(kind);
        EXPECT_EQ(steps.FilesBegun(), 1) << int(kind);
        EXPECT_EQ(steps.SyncedFiles(), 1) << int(kind);
    }
}

TEST(ExportFiles, AFailedExportLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    // Puts a file with known bytes at the name and gives back its path. The QFile closes when the
    // lambda returns, so the bytes are on disk before an export looks at them.
    const auto earlier = [&dir](const QString &name) {
        const QString path = dir.filePath(name);
        QFile old(path);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier work");
        return path;
    };
    // A workbook refuses a number cell without a number before it touches any file.
    ExportTables bad = SmallTables();
    // The "x" stands in the Record column, which both sheet forms write as numbers. The text form
    // is left out of the loop below because it has no number cells and would write the row as it
    // is.
    bad.records.rows.push_back({"x", "01/03/26 08:03:00", "61.5"});
    for (ExportKind kind : {ExportKind::Xlsx, ExportKind::Workbook}) {
        const QString path = earlier(QString("old%1.out").arg(int(kind)));
        EXPECT_FALSE(WriteExport(path, kind, bad)) << int(kind);
        EXPECT_EQ(FileBytes(path), QByteArray("earlier work")) << int(kind);
    }
    // The two files are the earlier ones, one made for each of the two forms.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no part left behind

    // A folder that takes no new file beside the old one (where permissions hold).
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The earlier file has to be made before the folder loses its write permission, since making
    // it needs that permission too.
    const QString path = earlier("locked/old.txt");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root passes over permission bits, so the checks below would fail for a reason that has
    // nothing to do with the export. The folder is asked first, and the attempt to create a probe
    // file runs only if it claims not to be writable.
    const bool enforced = !QFileInfo(folder).isWritable() && !QFile(folder + "/probe").open(QIODevice::WriteOnly);
    if (enforced)
        for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
            EXPECT_FALSE(WriteExport(path, kind, SmallTables())) << int(kind);
            EXPECT_EQ(FileBytes(path), QByteArray("earlier work")) << int(kind);
        }
    // Write permission is given back so that QTemporaryDir can delete the folder's contents when
    // it goes out of scope.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The same as a user for whom the folder is read-only: root writes anywhere, so the export
// runs in a child process as "nobody".
TEST(ExportFiles, AReadOnlyFolderKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/old.out";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier work");
    // Closing flushes the text, so the child process started below finds the complete file.
    old.close();
    // QTemporaryDir makes its folder for the owner alone. Without r-x for the others, "nobody"
    // could not even reach the folder inside it, and the export would fail for the wrong reason.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7555)));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555))); // r-x for all
    // The owner may still write the file itself. When the test runs as an ordinary user, who stays
    // the owner, it is therefore only the folder that stands in the way.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x6444)));   // rw-r--r--
    // The change of user cannot be undone, so it is kept to the child. The group is changed before
    // the user, because a process that has given up root may no longer change its group. _exit
    // runs no destructors, so the child does not delete the temporary folder the parent still
    // uses. Exit code 2 means the user could not be changed, 1 that a form wrote or left
    // something, and 0 that old.out is unchanged and alone in the folder, hidden files included.
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                _exit(2);
            bool ok = true;
            for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook})
                ok = ok && !WriteExport(path, kind, SmallTables()) && FileBytes(path) == "earlier work";
            _exit(ok && QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Only the child changed its user, so the parent can still open the folder for QTemporaryDir
    // to clear.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A disk that fills up during the export: every form fails and leaves the earlier file, and
// no part of the new one stays on the disk.
TEST(ExportFiles, AFullDiskKeepsTheEarlierFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir;
    const QString folder = SmallDisk::Folder(dir.filePath("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string disk = QFile::encodeName(folder).toStdString();
    // The numbers go on from the two rows already there, 3 to 5002. An added line takes at least
    // 26 characters in the text file, or 52 bytes in UTF-16, so that form alone needs more than
    // 260,000 bytes.
    ExportTables big = SmallTables();
    for (int i = 0; i < 5000; ++i)
        big.records.rows.push_back({QString::number(i + 3), "01/03/26 09:00:00", "61.5"});
    // The disk is mounted in the child. The earlier file is written and closed before the filler
    // takes the remaining space, as there would be no room for it afterwards. Exit code 2 means
    // the mount failed, 3 that the earlier file could not be written, and 1 that a form broke the
    // rule. The two files expected at the end are old.out and the filler.
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount(disk, 64 * 1024))
                _exit(2);
            const QString path = QString::fromStdString(disk) + "/old.out";
            QFile old(path);
            if (!old.open(QIODevice::WriteOnly) || old.write("earlier work") != 12)
                _exit(3);
            old.close();
            SmallDisk::Fill(disk + "/filler");
            // Large exports, and small ones that fit in a write buffer and fail only at its flush;
            // each says why.
            bool ok = true;
            for (const ExportTables &tables : {big, SmallTables()})
                for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
                    // A new string for each form, so that a reason left by the previous one cannot
                    // pass for this one's. The results are gathered in ok because a failed
                    // expectation in the child would not reach the parent; only the exit code
                    // does.
                    QString why;
                    ok = ok && !WriteExport(path, kind, tables, {}, &why) && FileBytes(path) == "earlier work"
                         && why == SmallDisk::FullDiskText();
                }
            _exit(ok && QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden).size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The targets a save dialog or the companion's -o may name, for every form alike: refused
// before anything is written (a FIFO must not hold the export), or, for a link, written through.
TEST(ExportFiles, EveryFormTreatsTargetsAlike)
{
    QTemporaryDir dir;
    // This file is also handed to WriteExport as one the export must not overwrite, as a recording
    // that is being exported would be.
    const QString input = dir.filePath("input.WRec");
    {
        // The block closes the file, which flushes its text. The copies made further down would
        // otherwise be empty.
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier work");
    }
    // Opening a FIFO for writing waits until somebody reads from it, so an export that simply
    // opened this target would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // The same input under a second name: comparing the paths as text would not recognise it, so
    // the link has to be followed before the target is compared with the inputs.
    ASSERT_TRUE(QFile::link(input, dir.filePath("link-to-input")));
    ASSERT_TRUE(QFile::copy(input, dir.filePath("read-only")));
    // The folder stays writable, so a new file could still be moved over this one. The refusal has
    // to come from looking at the file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("read-only"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::copy(input, dir.filePath("real")));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));

    // All forms run against the same targets in turn, so a target that one form damaged would also
    // show up in the rounds after it.
    for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
        SCOPED_TRACE(int(kind));
        for (const char *name : {"fifo", "folder", "input.WRec", "link-to-input", "read-only"}) {
            QString why;
            EXPECT_FALSE(WriteExport(dir.filePath(name), kind, SmallTables(), {input}, &why)) << name;
            EXPECT_FALSE(why.isEmpty()) << name;
        }
        EXPECT_EQ(FileBytes(input), "earlier work");
        EXPECT_EQ(FileBytes(dir.filePath("read-only")), "earlier work");
        // The FIFO must still be there and still not be a regular file: an export that replaced it
        // by renaming would leave an ordinary file under its name.
        EXPECT_TRUE(QFileInfo(dir.filePath("fifo")).isFile() == false && QFileInfo::exists(dir.filePath("fifo")));

        // A link that leads to no input is followed. The file it points to gets the new content,
        // and the link stays a link instead of being replaced by a file.
        ASSERT_TRUE(WriteExport(dir.filePath("link"), kind, SmallTables(), {input}));
        EXPECT_TRUE(QFileInfo(dir.filePath("link")).isSymLink());
        EXPECT_NE(FileBytes(dir.filePath("real")), "earlier work");
    }
    // The seven are the input, the FIFO, the folder, the two links, the read-only copy and the
    // real file. QDir::System is needed for the FIFO to be listed, and QDir::Hidden would show a
    // part left under a dotted name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 7);
}

TEST(ExportFiles, EveryFormLeavesTheSamePermissions)
{
    // A new file is made as any new file is; a replaced one keeps what it had.
    QTemporaryDir dir;
    // The text form's new file is the measure for the others, which makes the comparison
    // independent of the umask the tests run under.
    const QString text = dir.filePath("new.txt");
    ASSERT_TRUE(WriteExport(text, ExportKind::Text, SmallTables()));
    for (ExportKind kind : {ExportKind::Xlsx, ExportKind::Workbook}) {
        const QString path = dir.filePath(QString("new%1.out").arg(int(kind)));
        ASSERT_TRUE(WriteExport(path, kind, SmallTables()));
        EXPECT_EQ(QFile::permissions(path), QFile::permissions(text)) << int(kind);
        // Others may read but the group may not, a mode that a usual umask does not give a new
        // file, so finding it again shows it was carried over. Qt reports the owner's rights a
        // second time as the current user's, so the User flags have to be in the set for the
        // comparison to hold.
        const QFileDevice::Permissions kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser | QFileDevice::ReadOther;
        ASSERT_TRUE(QFile::setPermissions(path, kept));
        ASSERT_TRUE(WriteExport(path, kind, SmallTables()));
        EXPECT_EQ(QFile::permissions(path), kept) << int(kind);
    }
}

TEST(ExportFiles, AnUnwritablePathFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/out.txt");
    for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook})
        EXPECT_FALSE(WriteExport(path, kind, SmallTables())) << int(kind);
    // The export does not make missing folders on the way to its target.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Every failed export says why: the system's reason for a file that cannot be written, the
// writing rule's for a target it refuses, and the form's own for tables it cannot hold.
TEST(ExportFiles, AFailedExportSaysWhy)
{
    QTemporaryDir dir;
    // An empty file is enough here, since only its permissions matter to the refusal.
    const QString readOnly = dir.filePath("read-only.out");
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    ExportTables notANumber = SmallTables();
    // The level holds a letter O in place of a zero. It is the third record row, and the titles
    // take sheet row 1, so the reason names cell C4.
    notANumber.records.rows.push_back({"3", "01/03/26 08:02:00", "5O.1"});
    ExportTables longNotANumber = SmallTables();
    // One character more than the reason quotes: 41 are given, and the message shows 40 followed
    // by three dots. Record row 0 is sheet row 2, which makes the cell A2.
    longNotANumber.records.rows[0][0] = QString(41, u'x');
    ExportTables tooManyRows = SmallTables();
    // The two rows already there stay and copies fill up the rest to 65,536, one reading too many
    // beside the title row.
    tooManyRows.records.rows.resize(65536, {"1", "t", "2"});
    ExportTables tooManyParameterRows = SmallTables();
    // With the titles these make 65,537 sheet rows, one over the limit. The parameter table has a
    // message of its own because its rows are not readings, and a shorter time would not help.
    tooManyParameterRows.parameters.rows.resize(65536, {"Note", "x"});
    ExportTables tooManyColumns = SmallTables();
    // A single row of 257 cells is enough to pass the 256 columns, although the titles and the
    // other rows have only two.
    tooManyColumns.parameters.rows.push_back(QStringList(257, "x"));
    ExportTables tooLong = SmallTables();
    // One character over the 32,767 a cell holds. Index [1][1] is the second row under the titles
    // and the second column, hence B3 in the workbook's reason.
    tooLong.parameters.rows[1][1] = QString(32768, u'x');

    struct Case { const char *name; ExportKind kind; QString path; ExportTables tables; QString why; };
    const QString missing = dir.filePath("missing/folder/a.out");
    // Shared by the cases whose tables are refused. None of them may create it, which is checked
    // once after the loop.
    const QString out = dir.filePath("out.out");
    const QString notANumberWhy = "Cell C4 of \"Data Record\" holds \"5O.1\", which is not a number";
    // The system's reason is taken from qt_error_string and not spelled out, because its wording
    // depends on the platform and language.
    const Case cases[] = {
        {"TextNoFolder", ExportKind::Text, missing, SmallTables(), qt_error_string(ENOENT)},
        {"XlsxNoFolder", ExportKind::Xlsx, missing, SmallTables(), qt_error_string(ENOENT)},
        {"XlsNoFolder", ExportKind::Workbook, missing, SmallTables(), qt_error_string(ENOENT)},
        {"TextReadOnly", ExportKind::Text, readOnly, SmallTables(), "The file is read-only"},
        {"XlsxReadOnly", ExportKind::Xlsx, readOnly, SmallTables(), "The file is read-only"},
        {"XlsReadOnly", ExportKind::Workbook, readOnly, SmallTables(), "The file is read-only"},
        {"XlsxNotANumber", ExportKind::Xlsx, out, notANumber, notANumberWhy},
        {"XlsNotANumber", ExportKind::Workbook, out, notANumber, notANumberWhy},
        {"XlsLongNotANumber", ExportKind::Workbook, out, longNotANumber,
         "Cell A2 of \"Data Record\" holds \"" + QString(40, u'x') + "...\", which is not a number"},
        {"XlsTooManyRows", ExportKind::Workbook, out, tooManyRows,
         "A .xls sheet holds 65,535 readings; this export has 65,536. Name the file .xlsx, which takes them on "
         "several sheets, or choose a shorter time"},
        {"XlsTooManyParameterRows", ExportKind::Workbook, out, tooManyParameterRows,
         "\"Parameters\" has more rows than a .xls sheet holds (65536)"},
        {"XlsTooManyColumns", ExportKind::Workbook, out, tooManyColumns,
         "\"Parameters\" has more columns than a .xls sheet holds (256)"},
        {"XlsTooLong", ExportKind::Workbook, out, tooLong,
         "Cell B3 of \"Parameters\" holds more characters than a .xls cell holds (32767)"},
        {"XlsxTooLong", ExportKind::Xlsx, out, tooLong,
         "The .xlsx writer failed: String exceeds Excel's limit of 32,767 characters."},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_FALSE(WriteExport(c.path, c.kind, c.tables, {}, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    // Hidden files are listed too, so a part left under a dotted name by a failed form would be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"read-only.out"});
}

TEST(RecordExport, TablesOfTheReadingsARangeKeeps)
{
    // The zone is fixed because times are written as local time. Shanghai is eight hours ahead of
    // UTC with no summer time, which is where the 8 * 3600 below comes from.
    TzGuard zone("Asia/Shanghai");
    ParamBlock p{};
    // Four bytes: the three characters and the terminating zero.
    std::memcpy(p.serialNumber, "SN1", 4);
    const char16_t name[] = u"Bob's";
    for (std::size_t i = 0; i < std::size(name); ++i)
        p.testName[i] = std::uint16_t(name[i]);
    p.intervalValue = 1;
    p.intervalUnit = 1; // minutes
    // The wall-clock time is stored as if it were UTC, without the zone's eight hours taken off.
    // The limits of a range are real instants and do need them taken off.
    p.startTime = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 23, 58, 0)); // the instrument's wall clock
    p.testRecords = 6;
    RecordSet set;
    set.deviceType = 10;
    // The block is copied into the header, so it has to be complete by now: later changes to p
    // would not reach the set.
    std::memcpy(set.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
    for (int i = 0; i < 6; ++i) {
        // Levels rise by one with each reading, 50.0 to 55.0, so a row's level tells which reading
        // it came from.
        set.readings.push_back(RecordEntry::OfLevel(50.0f + float(i)));
    }

    // Passing -1 for both limits keeps every reading.
    const ExportTables all = RecordExportTables(set, -1, -1);
    EXPECT_EQ(all.records.titles, QStringList({"Record", "Time", "Noise(dB)"}));
    ASSERT_EQ(all.records.rows.size(), 6u);
    EXPECT_EQ(all.records.rows[0], QStringList({"1", "01/03/26 23:58:00", "50.0"}));
    EXPECT_EQ(all.parameters.titles, QStringList({"Record Parameters", "Content"}));
    ASSERT_EQ(all.parameters.rows.size(), 13u);
    EXPECT_EQ(all.parameters.rows[2], QStringList({"Test Name", "Bob's"}));

    // 2 March only: the last four readings, numbered from 1.
    const std::int64_t day = CivilUtcSeconds(2026, 3, 2, 0, 0, 0) - 8 * 3600;
    const ExportTables kept = RecordExportTables(set, day, day + 86399);
    ASSERT_EQ(kept.records.rows.size(), 4u);
    EXPECT_EQ(kept.records.rows[0], QStringList({"1", "02/03/26 00:00:00", "52.0"}));
    EXPECT_EQ(kept.records.rows[3], QStringList({"4", "02/03/26 00:03:00", "55.0"}));
}

// A session's rows: its readings at the times they were polled, numbered among themselves; a gap
// has no level to write and no row.
TEST(RecordExport, ASessionsGapsHaveNoRow)
{
    TzGuard zone("Asia/Shanghai");
    RecordSet set;
    set.deviceType = 10;
    set.pollInterval = 1;
    // Polled times are real instants, unlike the instrument's start time, so 09:00 in Shanghai is
    // stored as 01:00 UTC.
    const std::int64_t start = CivilUtcSeconds(2026, 3, 2, 9, 0, 0) - 8 * 3600;
    set.times.Assign({start, start + 1, start + 2, start + 9, start + 10});
    // A gap is given by its index into the readings. Index 2 is the one at 09:00:02.
    set.gaps = {2};
    // The gap's place gets a reading as well, so that readings and times stay in step. Its 62.0
    // must not appear in any row.
    for (int i = 0; i < 5; ++i)
        set.readings.push_back(RecordEntry::OfLevel(60.0f + float(i)));

    const ExportTables tables = RecordExportTables(set, -1, -1);
    // Four of the five places are left. Numbers close up over the gap, so record 3 is the reading
    // at index 3, 63.0 at 09:00:09.
    ASSERT_EQ(tables.records.rows.size(), 4u);
    EXPECT_EQ(tables.records.rows[0], QStringList({"1", "02/03/26 09:00:00", "60.0"}));
    EXPECT_EQ(tables.records.rows[1], QStringList({"2", "02/03/26 09:00:01", "61.0"}));
    EXPECT_EQ(tables.records.rows[2], QStringList({"3", "02/03/26 09:00:09", "63.0"}));
    EXPECT_EQ(tables.records.rows[3], QStringList({"4", "02/03/26 09:00:10", "64.0"}));
    // The session itself, not the recording the instrument was programmed for.
    ASSERT_EQ(tables.parameters.rows.size(), 7u);
    EXPECT_EQ(tables.parameters.rows[1], QStringList({"Poll Interval", "1 s"}));
    EXPECT_EQ(tables.parameters.rows[4], QStringList({"Alarm Limits", "0.0 - 0.0 dB"}));
    // The count leaves the gap out, so it agrees with the rows of the record table, and the gap is
    // reported in a row of its own.
    EXPECT_EQ(tables.parameters.rows[5], QStringList({"Readings", "4"}));
    EXPECT_EQ(tables.parameters.rows[6], QStringList({"Gaps", "1"}));
}

} // namespace
