// The .xlsx workbook read back through its XML: its sheets, cell types and texts, its column
// widths against the legacy workbook's, its own temporary files, and the check of a finished
// workbook.

#include "BiffRecordReader.h"
#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "ExportTestTables.h"
#include "SmallDisk.h"
#include "XlsxWorkbook.h"
#include "ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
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
        const QMap<QString, QByteArray> zip = ZipEntries(FileBytes(path));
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
