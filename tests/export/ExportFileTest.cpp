// Export files other than the legacy workbook: the choice by name, the UTF-16 text file, the
// .xlsx workbook read back through its XML, the tables made from a record set, and replacing an
// earlier file only with a complete one.

#include "CivilTime.h"
#include "ExportFile.h"
#include "RecordExport.h"
#include "RecordSet.h"
#include "SmallDisk.h"
#include "TextExport.h"
#include "XlsxWorkbook.h"
#include "TzGuard.h"
#include "ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

ExportTables SmallTables()
{
    ExportTables t;
    t.parameters.titles = {"Record Parameters", "Content"};
    t.parameters.rows = {{"Address", "1"}, {"Test Name", "O'Brien, \"east\""}, {"Serial Number", "噪声-7"}};
    t.records.titles = {"Record", "Time", "Noise(dB)"};
    t.records.rows = {{"1", "01/03/26 08:00:00", "52.4"}, {"2", "01/03/26 08:01:00", "60.0"}};
    return t;
}

QByteArray Utf16Le(const char16_t *text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (; *text != 0; ++text)
        bytes.append(char(*text & 0xFF)).append(char(*text >> 8));
    return bytes;
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExportKinds, TheNameChoosesTheForm)
{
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

TEST(TextExport, BytesAsTheFileIsRead)
{
    const QByteArray expected = Utf16Le(u"Address,1\r\n"
                                        u"Test Name,O'Brien, \"east\"\r\n"
                                        u"Serial Number,噪声-7\r\n"
                                        u"\"Record\",\"Time\",\"Noise(dB)\"\r\n"
                                        u"1,01/03/26 08:00:00,52.4\r\n"
                                        u"2,01/03/26 08:01:00,60.0\r\n");
    EXPECT_EQ(BuildTextExport(SmallTables()), expected);

    // No readings: the parameter lines and the titles.
    ExportTables empty = SmallTables();
    empty.records.rows.clear();
    EXPECT_TRUE(BuildTextExport(empty).endsWith(Utf16Le(u"\"Noise(dB)\"\r\n").mid(2)));

    // Cells are read through 50 characters, titles through 128.
    ExportTables longTexts = SmallTables();
    longTexts.parameters.rows = {{"Address", QString(60, u'x')}};
    const QString line = QStringLiteral("Address,") + QString(50, u'x') + QStringLiteral("\r\n");
    EXPECT_TRUE(BuildTextExport(longTexts).startsWith(Utf16Le(reinterpret_cast<const char16_t *>(line.utf16()))));
}

TEST(TextExport, WritingTwiceGivesTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ASSERT_TRUE(WriteExport(path, ExportKind::Text, SmallTables()));
    const QByteArray first = FileBytes(path);
    ASSERT_TRUE(WriteExport(path, ExportKind::Text, SmallTables()));
    EXPECT_EQ(FileBytes(path), first);
    EXPECT_EQ(first, BuildTextExport(SmallTables()));
}

TEST(ExportFiles, AFailedExportLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const auto earlier = [&dir](const QString &name) {
        const QString path = dir.filePath(name);
        QFile old(path);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier work");
        return path;
    };
    // A workbook refuses a number cell without a number before it touches any file.
    ExportTables bad = SmallTables();
    bad.records.rows.push_back({"x", "01/03/26 08:03:00", "61.5"});
    for (ExportKind kind : {ExportKind::Xlsx, ExportKind::Workbook}) {
        const QString path = earlier(QString("old%1.out").arg(int(kind)));
        EXPECT_FALSE(WriteExport(path, kind, bad)) << int(kind);
        EXPECT_EQ(FileBytes(path), QByteArray("earlier work")) << int(kind);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no part left behind

    // A folder that takes no new file beside the old one (where permissions hold).
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = earlier("locked/old.txt");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool enforced = !QFileInfo(folder).isWritable() && !QFile(folder + "/probe").open(QIODevice::WriteOnly);
    if (enforced)
        for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
            EXPECT_FALSE(WriteExport(path, kind, SmallTables())) << int(kind);
            EXPECT_EQ(FileBytes(path), QByteArray("earlier work")) << int(kind);
        }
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
    old.close();
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7555)));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x5555))); // r-x for all
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x6444)));   // rw-r--r--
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
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A disk that fills up during the export: every form fails and leaves the earlier file, and
// no part of the new one stays on the disk.
TEST(ExportFiles, AFullDiskKeepsTheEarlierFile)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("disk"));
    const std::string disk = QFile::encodeName(dir.filePath("disk")).toStdString();
    ExportTables big = SmallTables();
    for (int i = 0; i < 5000; ++i)
        big.records.rows.push_back({QString::number(i + 3), "01/03/26 09:00:00", "61.5"});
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
            // Large exports, and small ones that fit in a write buffer and fail only at its flush.
            bool ok = true;
            for (const ExportTables &tables : {big, SmallTables()})
                for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook})
                    ok = ok && !WriteExport(path, kind, tables) && FileBytes(path) == "earlier work";
            _exit(ok && QDir(QString::fromStdString(disk)).entryList(QDir::Files | QDir::Hidden).size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The targets a save dialog or the companion's -o may name, for every form alike: refused
// before anything is written (a FIFO must not hold the export), or, for a link, written through.
TEST(ExportFiles, EveryFormTreatsTargetsAlike)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("input.WRec");
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier work");
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(input, dir.filePath("link-to-input")));
    ASSERT_TRUE(QFile::copy(input, dir.filePath("read-only")));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("read-only"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::copy(input, dir.filePath("real")));
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("link")));

    for (ExportKind kind : {ExportKind::Text, ExportKind::Xlsx, ExportKind::Workbook}) {
        SCOPED_TRACE(int(kind));
        for (const char *name : {"fifo", "folder", "input.WRec", "link-to-input", "read-only"}) {
            QString why;
            EXPECT_FALSE(WriteExport(dir.filePath(name), kind, SmallTables(), {input}, &why)) << name;
            EXPECT_FALSE(why.isEmpty()) << name;
        }
        EXPECT_EQ(FileBytes(input), "earlier work");
        EXPECT_EQ(FileBytes(dir.filePath("read-only")), "earlier work");
        EXPECT_TRUE(QFileInfo(dir.filePath("fifo")).isFile() == false && QFileInfo::exists(dir.filePath("fifo")));

        ASSERT_TRUE(WriteExport(dir.filePath("link"), kind, SmallTables(), {input}));
        EXPECT_TRUE(QFileInfo(dir.filePath("link")).isSymLink());
        EXPECT_NE(FileBytes(dir.filePath("real")), "earlier work");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 7);
}

TEST(ExportFiles, EveryFormLeavesTheSamePermissions)
{
    // A new file is made as any new file is; a replaced one keeps what it had.
    QTemporaryDir dir;
    const QString text = dir.filePath("new.txt");
    ASSERT_TRUE(WriteExport(text, ExportKind::Text, SmallTables()));
    for (ExportKind kind : {ExportKind::Xlsx, ExportKind::Workbook}) {
        const QString path = dir.filePath(QString("new%1.out").arg(int(kind)));
        ASSERT_TRUE(WriteExport(path, kind, SmallTables()));
        EXPECT_EQ(QFile::permissions(path), QFile::permissions(text)) << int(kind);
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
    EXPECT_FALSE(QFileInfo::exists(path));
}

// An .xlsx workbook's cells by sheet: "A1" -> text or number, as written.
struct XlsxCell {
    bool text = false;
    QString value;
};

QMap<QString, XlsxCell> XlsxSheet(const QMap<QString, QByteArray> &zip, int sheet)
{
    QStringList shared;
    QXmlStreamReader strings(zip.value("xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    QMap<QString, XlsxCell> cells;
    QXmlStreamReader xml(zip.value(QString("xl/worksheets/sheet%1.xml").arg(sheet)));
    // Texts are shared ("s", the value an index) or inline ("inlineStr", the text in <is><t>).
    QString ref;
    bool sharedText = false;
    XlsxCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value("r").toString();
            const auto type = xml.attributes().value("t");
            sharedText = type == QLatin1String("s");
            cell = XlsxCell{sharedText || type == QLatin1String("inlineStr"), QString()};
        } else if (xml.name() == QLatin1String("v") || (xml.name() == QLatin1String("t") && cell.text && !sharedText)) {
            const QString v = xml.readElementText();
            cell.value = sharedText ? shared.value(v.toInt()) : v;
            cells.insert(ref, cell);
        }
    }
    return cells;
}

TEST(XlsxExport, TwoSheetsWithTheirTypesAndTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    ExportTables tables = SmallTables();
    tables.records.rows.push_back({"", "01/03/26 08:02:00", "61.5"}); // no number: that cell is left out
    ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, tables));
    const QMap<QString, QByteArray> zip = ZipEntries(FileBytes(path));
    ASSERT_TRUE(zip.contains("xl/workbook.xml"));
    const QByteArray workbook = zip.value("xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"Data Record\""));
    EXPECT_TRUE(workbook.contains("name=\"Parameters\""));
    EXPECT_LT(workbook.indexOf("Data Record"), workbook.indexOf("Parameters"));

    const QMap<QString, XlsxCell> records = XlsxSheet(zip, 1);
    struct Expect { const char *ref; bool text; const char *value; };
    const Expect expected[] = {
        {"A1", true, "Record"}, {"B1", true, "Time"}, {"C1", true, "Noise(dB)"},
        {"A2", false, "1"}, {"B2", true, "01/03/26 08:00:00"}, {"C2", false, "52.4"},
        {"A3", false, "2"}, {"C3", false, "60"}, {"B4", true, "01/03/26 08:02:00"}, {"C4", false, "61.5"},
    };
    for (const Expect &e : expected) {
        ASSERT_TRUE(records.contains(e.ref)) << e.ref;
        EXPECT_EQ(records.value(e.ref).text, e.text) << e.ref;
        EXPECT_EQ(records.value(e.ref).value, QString::fromUtf8(e.value)) << e.ref;
    }
    EXPECT_FALSE(records.contains("A4"));

    const QMap<QString, XlsxCell> params = XlsxSheet(zip, 2);
    EXPECT_EQ(params.value("A1").value, "Record Parameters");
    EXPECT_EQ(params.value("B3").value, "O'Brien, \"east\"");
    EXPECT_EQ(params.value("B4").value, QString::fromUtf8("噪声-7"));
    for (const XlsxCell &c : params)
        EXPECT_TRUE(c.text);
}

TEST(RecordExport, TablesOfTheReadingsARangeKeeps)
{
    TzGuard zone("Asia/Shanghai");
    ParamBlock p{};
    std::memcpy(p.serialNumber, "SN1", 4);
    const char16_t name[] = u"Bob's";
    for (std::size_t i = 0; i < std::size(name); ++i)
        p.testName[i] = std::uint16_t(name[i]);
    p.intervalValue = 1;
    p.intervalUnit = 1; // minutes
    p.startTime = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 23, 58, 0)); // the instrument's wall clock
    p.testRecords = 6;
    RecordSet set;
    set.deviceType = 10;
    std::memcpy(set.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
    for (int i = 0; i < 6; ++i) {
        RecordEntry e;
        e.channel[RecordEntry::kLevelChannel] = 50.0f + float(i);
        set.readings.push_back(e);
    }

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
    const std::int64_t start = CivilUtcSeconds(2026, 3, 2, 9, 0, 0) - 8 * 3600;
    set.times = {start, start + 1, start + 2, start + 9, start + 10};
    set.gaps = {2};
    for (int i = 0; i < 5; ++i)
        set.readings.emplace_back().channel[RecordEntry::kLevelChannel] = 60.0f + float(i);

    const ExportTables tables = RecordExportTables(set, -1, -1);
    ASSERT_EQ(tables.records.rows.size(), 4u);
    EXPECT_EQ(tables.records.rows[0], QStringList({"1", "02/03/26 09:00:00", "60.0"}));
    EXPECT_EQ(tables.records.rows[1], QStringList({"2", "02/03/26 09:00:01", "61.0"}));
    EXPECT_EQ(tables.records.rows[2], QStringList({"3", "02/03/26 09:00:09", "63.0"}));
    EXPECT_EQ(tables.records.rows[3], QStringList({"4", "02/03/26 09:00:10", "64.0"}));
    EXPECT_EQ(tables.parameters.rows.size(), 13u);
}

// The .xlsx library keeps temporary files of its own while it writes. With /tmp full (here a
// full tmpfs mounted over it, seen by this process only) the export still completes, since
// they go beside the target, and what it wrote holds every row.
TEST(XlsxExport, ItsTemporaryFilesGoBesideTheTarget)
{
    if (!SmallDisk::Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    QTemporaryDir dir(QStringLiteral("/var/tmp/orv-export-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ExportTables big = SmallTables();
    for (int i = 0; i < 20000; ++i)
        big.records.rows.push_back({QString::number(i + 3), "01/03/26 09:00:00", "61.5"});
    const QString path = dir.filePath("out.xlsx");
    EXPECT_EXIT(
        {
            if (!SmallDisk::Mount("/tmp", 64 * 1024))
                _exit(2);
            SmallDisk::Fill("/tmp/filler");
            if (!WriteExport(path, ExportKind::Xlsx, big))
                _exit(3);
            _exit(XlsxWorkbookComplete(FileBytes(path), big) ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(XlsxSheet(ZipEntries(FileBytes(path)), 1).value("A20003").value, "20002");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});
}

// The check made on a finished workbook before it replaces anything.
TEST(XlsxExport, AnIncompleteWorkbookIsRecognised)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    ExportTables tables = SmallTables();
    for (int i = 0; i < 300; ++i)
        tables.records.rows.push_back({QString::number(i + 3), "01/03/26 09:00:00", "61.5"});
    ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, tables));
    const QByteArray whole = FileBytes(path);
    EXPECT_TRUE(XlsxWorkbookComplete(whole, tables));

    ExportTables oneMore = tables;
    oneMore.records.rows.push_back({"999", "01/03/26 09:00:00", "61.5"});
    EXPECT_FALSE(XlsxWorkbookComplete(whole, oneMore)); // a sheet short of its last row
    ExportTables oneParameterMore = tables;
    oneParameterMore.parameters.rows.push_back({"Address", "2"});
    EXPECT_FALSE(XlsxWorkbookComplete(whole, oneParameterMore));

    EXPECT_FALSE(XlsxWorkbookComplete(whole.left(whole.size() - 1), tables)); // cut short
    EXPECT_FALSE(XlsxWorkbookComplete(QByteArray(), tables));
    // A changed byte inside the first entry's packed data: its CRC no longer holds.
    QByteArray damaged = whole;
    damaged[64] = char(damaged[64] ^ 0x10);
    EXPECT_FALSE(XlsxWorkbookComplete(damaged, tables));
}

} // namespace
