// The .xlsx workbook read back through its XML: its sheets, cell types and texts, its column
// widths against the legacy workbook's, its own temporary files, and the check of a finished
// workbook.

#include "BiffRecordReader.h"
#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "CivilTime.h"
#include "ExportTestTables.h"
#include "RecordExport.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"
#include "TzGuard.h"
#include "SmallDisk.h"
#include "XlsxWorkbook.h"
#include "ZipEntries.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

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
    const QMap<QString, QByteArray> zip = ZipEntries(path);
    ASSERT_TRUE(zip.contains("xl/workbook.xml"));
    const QByteArray workbook = zip.value("xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"Data Record\""));
    EXPECT_TRUE(workbook.contains("name=\"Parameters\""));
    EXPECT_LT(workbook.indexOf("Data Record"), workbook.indexOf("Parameters"));

    const QMap<QString, XlsxCell> records = XlsxSheet(zip, 1);
    struct Expect { const char *ref; bool text; const char *value; };
    const Expect expected[] = {
        {"A1", true, "Record"}, {"B1", true, "Time"}, {"C1", true, "Noise(dB)"},
        // The times are date-times: days since 1900 (Excel's count), the time of day a fraction.
        {"A2", false, "1"}, {"B2", false, "46082.33333333334"}, {"C2", false, "52.4"},
        {"A3", false, "2"}, {"C3", false, "60"}, {"B4", false, "46082.33472222222"}, {"C4", false, "61.5"},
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

// Column widths in characters by column, as each workbook gives them: the .xlsx's <cols> (the
// library adds a fraction for the cell margins) and the .xls's COLINFO (1/256 of a character).
std::map<int, double> XlsxColumns(const QByteArray &sheetXml)
{
    std::map<int, double> widths;
    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("col"))
            continue;
        const auto a = xml.attributes();
        EXPECT_EQ(a.value("customWidth"), QLatin1String("1"));
        for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
            widths[c - 1] = a.value("width").toDouble();
    }
    return widths;
}

std::vector<std::map<int, double>> XlsColumns(const ExportTables &tables)
{
    std::vector<std::map<int, double>> sheets;
    std::vector<BiffRecord> records;
    SplitRecords(BuildBiff8Workbook(tables).value_or(QByteArray()), records);
    for (const BiffRecord &r : records) {
        if (r.type == 0x0809 && U16(r.data, 2) == 0x0010)
            sheets.emplace_back();
        else if (r.type == 0x007D)
            for (int c = U16(r.data, 0); c <= U16(r.data, 2); ++c)
                sheets.back()[c] = U16(r.data, 4) / 256.0;
    }
    return sheets;
}

// The .xlsx gets the column widths the .xls has, each sheet's columns as wide as their longest
// text (a time whole), within the bounds the legacy workbook keeps.
// What openpyxl (Debian's python3-openpyxl) reads in a workbook: each record row's time cell
// as "type|value|format", then the Parameters sheet's rows as "title|content".
QStringList OpenpyxlReads(const QString &path)
{
    static const char kScript[] = R"(
import sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for row in book["Data Record"].iter_rows(min_row=2):
    cell = row[1]
    kind = "datetime" if isinstance(cell.value, datetime.datetime) else type(cell.value).__name__
    value = cell.value.isoformat() if kind == "datetime" else str(cell.value)
    print("%s|%s|%s" % (kind, value, cell.number_format))
for row in book["Parameters"].iter_rows(min_row=2):
    print("%s|%s" % (row[0].value, row[1].value))
)";
    QProcess python;
    python.start(QStringLiteral(ORV_DEBIAN_PYTHON), {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read the workbook (python3-openpyxl, scripts/install-deps): "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The times are date-times a spreadsheet sorts and filters by, equal to the times the list
// shows, in its format; a text that is no time stays a text; an hour that comes twice (the
// clocks went back) is said beside the parameters.
TEST(XlsxExport, TimesAreDateTimesEqualToTheListedTimes)
{
    QTemporaryDir dir;
    ExportTables t = SmallTables();
    t.records.rows = {
        {"1", "25/10/26 00:59:59", "50.0"}, {"2", "25/10/26 01:59:59", "51.0"}, {"3", "25/10/26 01:00:00", "52.0"},
        {"4", "25/10/26 01:00:01", "53.0"}, {"5", "29/02/28 00:00:00", "54.0"}, {"6", "31/12/99 23:59:59", "55.0"},
        {"7", "not a time", "56.0"},
    };
    const QString path = dir.filePath("times.xlsx");
    QString why;
    ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, t, {}, &why)) << why.toStdString();
    const QStringList read = OpenpyxlReads(path);
    const QStringList expected = {
        "datetime|2026-10-25T00:59:59|dd/mm/yy hh:mm:ss",
        "datetime|2026-10-25T01:59:59|dd/mm/yy hh:mm:ss",
        "datetime|2026-10-25T01:00:00|dd/mm/yy hh:mm:ss",
        "datetime|2026-10-25T01:00:01|dd/mm/yy hh:mm:ss",
        "datetime|2028-02-29T00:00:00|dd/mm/yy hh:mm:ss",
        "datetime|2099-12-31T23:59:59|dd/mm/yy hh:mm:ss",
        "str|not a time|General",
        "Address|1",
        "Test Name|O'Brien, \"east\"",
        "Serial Number|噪声-7",
        "Times|Local wall-clock times without a time zone; from 25/10/26 01:00:00 an hour of times comes "
        "twice (the clocks went back): the rows' order tells them apart",
    };
    EXPECT_EQ(read, expected);

    // Times in order: no word about them.
    t.records.rows.resize(2);
    ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, t, {}, &why)) << why.toStdString();
    EXPECT_EQ(OpenpyxlReads(path).size(), 5);
}

TEST(XlsxExport, TheListsTimeTextIsReadBackOrRefused)
{
    struct Case {
        const char *text;
        std::optional<ExportWallTime> time;
    };
    const Case cases[] = {
        {"01/03/26 08:00:00", ExportWallTime{2026, 3, 1, 8, 0, 0}},
        {"31/12/99 23:59:59", ExportWallTime{2099, 12, 31, 23, 59, 59}},
        {"29/02/28 12:00:00", ExportWallTime{2028, 2, 29, 12, 0, 0}},
        {"29/02/26 12:00:00", std::nullopt}, {"31/04/26 12:00:00", std::nullopt}, {"00/01/26 12:00:00", std::nullopt},
        {"01/13/26 12:00:00", std::nullopt}, {"01/03/26 24:00:00", std::nullopt}, {"01/03/26 08:60:00", std::nullopt},
        {"01/03/26 08:00:60", std::nullopt}, {"1/03/26 08:00:00", std::nullopt},  {"01/03/26 08:00:00 ", std::nullopt},
        {"01-03-26 08:00:00", std::nullopt}, {"", std::nullopt},                  {"٠١/03/26 08:00:00", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportTimeOf(QString::fromUtf8(c.text)), c.time) << c.text;
}

TEST(XlsxExport, ColumnsAreAsWideAsTheLegacyWorkbooks)
{
    struct Case { const char *name; ExportTables tables; std::vector<std::map<int, double>> chars; };
    ExportTables longTexts = SmallTables();
    longTexts.parameters.rows.push_back({"Note", QString(100, u'n')});
    longTexts.records.rows.push_back({"3", QString(70, u't'), "1"});
    ExportTables wide = SmallTables();
    wide.parameters.rows = {{QString(12, QChar(0x566A)), "x"}}; // 24 characters of display width
    const Case cases[] = {
        {"Small", SmallTables(), {{{0, 9}, {1, 19}, {2, 11}}, {{0, 19}, {1, 17}}}},
        {"LongTexts", longTexts, {{{0, 9}, {1, 72}, {2, 11}}, {{0, 19}, {1, 80}}}},
        {"WideScript", wide, {{{0, 9}, {1, 19}, {2, 11}}, {{0, 26}, {1, 9}}}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".xlsx");
        ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, c.tables));
        const QMap<QString, QByteArray> zip = ZipEntries(path);
        const std::vector<std::map<int, double>> xls = XlsColumns(c.tables);
        ASSERT_EQ(xls.size(), 2u);
        EXPECT_EQ(xls, c.chars);
        for (int sheet = 1; sheet <= 2; ++sheet) {
            const std::map<int, double> xlsx = XlsxColumns(zip.value(QString("xl/worksheets/sheet%1.xml").arg(sheet)));
            ASSERT_EQ(xlsx.size(), xls[size_t(sheet - 1)].size()) << "sheet " << sheet;
            for (const auto &[column, chars] : xls[size_t(sheet - 1)]) {
                ASSERT_TRUE(xlsx.count(column)) << "sheet " << sheet << " column " << column;
                EXPECT_GE(xlsx.at(column), chars) << "sheet " << sheet << " column " << column;
                EXPECT_LT(xlsx.at(column), chars + 1) << "sheet " << sheet << " column " << column;
            }
        }
    }
}

// The .xlsx library keeps temporary files of its own while it writes. With /tmp full (here a
// full tmpfs mounted over it, seen by this process only) the export still completes, since
// they go beside the target, and what it wrote holds every row. Linux alone: the full folder is
// the system's temporary folder, which the Windows runner cannot put on a disk of its own.
#ifndef _WIN32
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
            if (!SmallDisk::Mount(std::string("/tmp"), 64 * 1024))
                _exit(2);
            SmallDisk::Fill("/tmp/filler");
            if (!WriteExport(path, ExportKind::Xlsx, big))
                _exit(3);
            _exit(XlsxWorkbookComplete(path, big) ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(XlsxSheet(ZipEntries(path), 1).value("A20003").value, "20002");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});
}
#endif

// The check made on a finished workbook before it replaces anything, reading the file once.
TEST(XlsxExport, AnIncompleteWorkbookIsRecognised)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    ExportTables tables = SmallTables();
    for (int i = 0; i < 300; ++i)
        tables.records.rows.push_back({QString::number(i + 3), "01/03/26 09:00:00", "61.5"});
    ASSERT_TRUE(WriteExport(path, ExportKind::Xlsx, tables));
    const QByteArray whole = FileBytes(path);
    EXPECT_TRUE(XlsxWorkbookComplete(path, tables));

    ExportTables oneMore = tables;
    oneMore.records.rows.push_back({"999", "01/03/26 09:00:00", "61.5"});
    EXPECT_FALSE(XlsxWorkbookComplete(path, oneMore)); // a sheet short of its last row
    ExportTables oneParameterMore = tables;
    oneParameterMore.parameters.rows.push_back({"Address", "2"});
    EXPECT_FALSE(XlsxWorkbookComplete(path, oneParameterMore));
    // The same rows laid out on run-on sheets are not what this file holds.
    EXPECT_FALSE(XlsxWorkbookComplete(path, tables, 100));

    const auto holds = [&dir, &tables](const QByteArray &bytes) {
        const QString changed = dir.filePath("changed.xlsx");
        QFile f(changed);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && (f.close(), true)
               && XlsxWorkbookComplete(changed, tables);
    };
    EXPECT_TRUE(holds(whole));
    EXPECT_FALSE(holds(whole.left(whole.size() - 1))); // cut short
    EXPECT_FALSE(holds(QByteArray()));
    EXPECT_FALSE(XlsxWorkbookComplete(dir.filePath("missing.xlsx"), tables));
    // A changed byte inside the first entry's packed data: its CRC no longer holds.
    QByteArray damaged = whole;
    damaged[64] = char(damaged[64] ^ 0x10);
    EXPECT_FALSE(holds(damaged));
    // Every worksheet's packed data changed in turn (not only the first entry's).
    for (const char *sheet : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        const qsizetype at = whole.indexOf(sheet);
        ASSERT_GT(at, 0) << sheet;
        QByteArray changed = whole;
        // Past the local header's name and extra field, a few bytes into the packed data.
        const int extra = quint8(whole[at - 2]) | quint8(whole[at - 1]) << 8;
        const qsizetype data = at + qsizetype(qstrlen(sheet)) + extra + 8;
        changed[data] = char(changed[data] ^ 0x21);
        EXPECT_FALSE(holds(changed)) << sheet;
    }
}

// A session across the night its zone sets the clocks back, with a gap and levels of every
// kind of tenth: its readings as values and as the list's texts.
RecordSet FallBackSession(int readings)
{
    RecordSet set;
    set.deviceType = 10;
    set.pollInterval = 1;
    const std::int64_t start = CivilUtcSeconds(2026, 10, 25, 0, 30, 0) - 7200; // 00:30 CEST
    std::vector<std::int64_t> times;
    for (int i = 0; i < readings; ++i)
        times.push_back(start + std::int64_t(i) * 7); // on through 02:00-03:00 twice
    set.times.Assign(times);
    set.gaps = {3};
    for (int i = 0; i < readings; ++i)
        set.readings.push_back(RecordEntry{std::uint16_t(i * 37 % 65536)});
    return set;
}

QByteArray SheetXml(const QString &path, int sheet)
{
    return ZipEntries(path).value(QString("xl/worksheets/sheet%1.xml").arg(sheet));
}

// The workbook made from the readings' values is the one made from the list's texts: the same
// numbers, the same date-times, the same widths, the same word about the repeated hour.
TEST(XlsxExport, ValuesGiveTheWorkbookTheTextsGive)
{
    TzGuard zone("Europe/Berlin");
    const RecordSet set = FallBackSession(2000);
    QTemporaryDir dir;
    const QString fromValues = dir.filePath("values.xlsx"), fromTexts = dir.filePath("texts.xlsx");
    const ExportTables values = RecordExportReadings(set, -1, -1);
    ASSERT_TRUE(values.readings.has_value());
    ASSERT_EQ(values.readings->times.size(), 1999u);
    QString why;
    ASSERT_TRUE(WriteExport(fromValues, ExportKind::Xlsx, values, {}, &why)) << why.toStdString();
    ASSERT_TRUE(WriteExport(fromTexts, ExportKind::Xlsx, RecordExportTables(set, -1, -1), {}, &why)) << why.toStdString();
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QByteArray xml = SheetXml(fromValues, sheet);
        EXPECT_GT(xml.size(), 1000) << sheet;
        EXPECT_EQ(xml, SheetXml(fromTexts, sheet)) << sheet;
    }
    EXPECT_TRUE(SheetXml(fromValues, 2).contains("an hour of times comes twice"));
    EXPECT_TRUE(XlsxWorkbookComplete(fromValues, values));
}

// A level's number and width without its text are those of its text ("%.1f"), ties and signs
// included: every level a reading holds, and floats of every size.
TEST(XlsxExport, ALevelsNumberIsWhatItsTextReadsAs)
{
    std::vector<float> levels = {0.0f, -0.0f, -0.04f, 0.05f, 0.15f, 0.25f, 0.35f, -3.75f, 123.45f, 6553.5f,
                                 9.95f, 99.95f, 1e7f, 1.5e15f, 1e20f, -1e30f, 3.4e38f, 1e-30f};
    for (int tenths = 0; tenths < 65536; ++tenths)
        levels.push_back(RecordEntry{std::uint16_t(tenths)}.Level());
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t bits = random();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        levels.push_back(f);
    }
    for (float level : levels) {
        const QString text = RecordLevelText(level);
        const std::optional<double> number = ExportLevelNumber(level);
        const std::optional<double> read = ExportNumber(text);
        ASSERT_EQ(number.has_value(), read.has_value()) << text.toStdString();
        if (number) {
            ASSERT_EQ(std::memcmp(&*number, &*read, sizeof(double)), 0) << text.toStdString();
            ASSERT_EQ(ExportLevelWidth(level), text.size()) << text.toStdString();
        }
    }
}

// More readings than a sheet holds run on to "Data Record 2", "Data Record 3", each with the
// titles and the numbers running on, the parameters last: openpyxl reads every reading once,
// in order.
TEST(XlsxExport, ReadingsRunOnToFurtherSheets)
{
    TzGuard zone("Europe/Berlin");
    const RecordSet set = FallBackSession(251); // 250 readings and a gap
    const ExportTables values = RecordExportReadings(set, -1, -1);
    QTemporaryDir dir;
    const QString path = dir.filePath("sheets.xlsx");
    QString why;
    ASSERT_TRUE(WriteXlsxWorkbook(path, values, &why, 100)) << why.toStdString();
    EXPECT_TRUE(XlsxWorkbookComplete(path, values, 100));
    EXPECT_FALSE(XlsxWorkbookComplete(path, values)); // not the layout of one sheet

    static const char kScript[] = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
print("|".join(book.sheetnames))
for name in book.sheetnames[:-1]:
    for row in book[name].iter_rows(values_only=True):
        print("%s|%s|%s|%s" % (name, row[0], row[1].isoformat() if hasattr(row[1], "isoformat") else row[1], row[2]))
)";
    QProcess python;
    python.start(QStringLiteral(ORV_DEBIAN_PYTHON), {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList expected = {"Data Record|Data Record 2|Data Record 3|Parameters"};
    const ExportTables texts = ExportWithRecordTexts(values);
    for (std::size_t r = 0; r < texts.records.rows.size(); ++r) {
        const QString sheet = XlsxRecordSheetName(r / 100);
        if (r % 100 == 0)
            expected << sheet + "|Record|Time|Noise(dB)";
        const QStringList &row = texts.records.rows[r];
        // openpyxl's ISO time of the list's dd/mm/yy hh:mm:ss; whole numbers as ints.
        const QString iso = QDateTime::fromString(row[1], "dd/MM/yy HH:mm:ss").addYears(100).toString("yyyy-MM-ddTHH:mm:ss");
        const double level = row[2].toDouble();
        const QString levelRead = level == std::floor(level) ? QString::number(qint64(level)) : row[2];
        expected << QStringList{sheet, row[0], iso, levelRead}.join('|');
    }
    EXPECT_EQ(lines, expected);
}

// The readings fed to the workbook a reading at a time make the workbook of the readings held
// whole, entry by entry, across the sheet boundary (a sheet full at its last row, one reading
// more, and none at all); a feed that fails fails the workbook.
TEST(XlsxExport, FedReadingsGiveTheWorkbookTheWholeSetGives)
{
    TzGuard zone("Europe/Berlin");
    QTemporaryDir dir;
    for (const int records : {0, 1, 101, 102, 251}) {
        const RecordSet set = FallBackSession(records); // a gap at the fourth record
        const ExportTables values = RecordExportReadings(set, -1, -1);
        const QString whole = dir.filePath("whole.xlsx"), fed = dir.filePath("fed.xlsx");
        QString why;
        ASSERT_TRUE(WriteXlsxWorkbook(whole, values, &why, 100)) << why.toStdString();
        ExportTables head = values;
        head.readings.reset();
        std::size_t next = 0;
        const ExportReadingFeed feed = [&](ExportReading &reading) {
            if (next == values.readings->times.size())
                return ExportFeedStep::End;
            reading = {values.readings->times[next], values.readings->levels[next]};
            ++next;
            return ExportFeedStep::Reading;
        };
        ASSERT_TRUE(WriteXlsxWorkbook(fed, head, feed, values.readings->base, &why, 100)) << why.toStdString();
        const auto wholeEntries = ZipEntries(whole), fedEntries = ZipEntries(fed);
        EXPECT_EQ(fedEntries.keys(), wholeEntries.keys()) << records;
        for (const QString &name : wholeEntries.keys()) {
            if (name != QLatin1String("docProps/core.xml")) { // the time it was made
                EXPECT_EQ(fedEntries.value(name), wholeEntries.value(name)) << records << " " << name.toStdString();
            }
        }
        EXPECT_TRUE(XlsxWorkbookComplete(fed, values, 100)) << records;
    }

    const RecordSet set = FallBackSession(150);
    ExportTables head = RecordExportReadings(set, -1, -1);
    head.readings.reset();
    int given = 0;
    const ExportReadingFeed failing = [&](ExportReading &reading) {
        if (given == 120)
            return ExportFeedStep::Failed;
        reading = {set.RecordTime(given++), 50.0f};
        return ExportFeedStep::Reading;
    };
    const QString path = dir.filePath("failed.xlsx");
    QString why;
    EXPECT_FALSE(WriteXlsxWorkbook(path, head, failing, set.Base(), &why, 100));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
