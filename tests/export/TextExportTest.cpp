// The export's UTF-16 text file: each row's line, quoted and guarded where it must be, and the
// bytes of a file that needs neither kept as they have always been.

#include "ExportFile.h"
#include "ExportTestTables.h"
#include "TextExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An export as the record view makes it, whose texts hold nothing that needs quoting or a
// guard: fixtures/plain-export.txt holds its bytes as the text form has always written them.
ExportTables PlainTables()
{
    ExportTables t;
    t.parameters.titles = {"Record Parameters", "Content"};
    t.parameters.rows = {{"Address", "1"},
                         {"Serial Number", "ZN504-0231"},
                         {"Test Name", QString::fromUtf8("O'Brien's yard 噪声")},
                         {"Setting Time", "01/03/26 07:55:12"},
                         {"Total Records", "32512"},
                         {"Record Interval", "1 Min"},
                         {"Immediately/Manual", "Immediately"},
                         {"Noise Alarm", "85 dB"},
                         {"Noise Sample Level", "Fast"},
                         {"Noise Level", "30-130 dB"},
                         {"Start Time", "01/03/26 08:00:00"},
                         {"Test Records", "5"},
                         {"Is Noise Alarm", "No"}};
    t.records.titles = {"Record", "Time", "Noise(dB)"};
    t.records.rows = {{"1", "01/03/26 08:00:00", "52.4"},
                      {"2", "01/03/26 08:01:00", "60.0"},
                      {"3", "01/03/26 08:02:00", "100.3"},
                      {"4", "01/03/26 08:03:00", "35.0"},
                      {"5", "01/03/26 08:04:00", "47.9"}};
    return t;
}

QByteArray Utf16Le(const char16_t *text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (; *text != 0; ++text)
        bytes.append(char(*text & 0xFF)).append(char(*text >> 8));
    return bytes;
}

TEST(TextExport, BytesAsTheFileIsRead)
{
    const QByteArray expected = Utf16Le(u"Address,1\r\n"
                                        u"Test Name,\"O'Brien, \"\"east\"\"\"\r\n"
                                        u"Serial Number,噪声-7\r\n"
                                        u"\"Record\",\"Time\",\"Noise(dB)\"\r\n"
                                        u"1,01/03/26 08:00:00,52.4\r\n"
                                        u"2,01/03/26 08:01:00,60.0\r\n");
    EXPECT_EQ(BuildTextExport(SmallTables()), expected);

    // No readings: the parameter lines and the titles.
    ExportTables empty = SmallTables();
    empty.records.rows.clear();
    EXPECT_TRUE(BuildTextExport(empty).endsWith(Utf16Le(u"\"Noise(dB)\"\r\n").mid(2)));
}

// One row of a table and the line it becomes in the text file.
struct LineCase {
    const char *name;
    enum Where { Parameter, Record, Titles } where;
    QStringList cells; // a parameter row, a record row, or the record list's titles
    QString line;      // without its line end
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class TextExportLines : public ::testing::TestWithParam<LineCase>
{};

// The whole file a case's row is written in: its line among the lines around it.
TEST_P(TextExportLines, EachRowBecomesItsLine)
{
    const LineCase &c = GetParam();
    ExportTables t;
    t.parameters.titles = {"Record Parameters", "Content"};
    t.records.titles = {"Record", "Time", "Noise(dB)"};
    const QString titles = QStringLiteral("\"Record\",\"Time\",\"Noise(dB)\"\r\n");
    QString expected;
    switch (c.where) {
    case LineCase::Parameter:
        t.parameters.rows = {c.cells};
        expected = c.line + "\r\n" + titles;
        break;
    case LineCase::Record:
        t.records.rows = {c.cells};
        expected = titles + c.line + "\r\n";
        break;
    case LineCase::Titles:
        t.records.titles = c.cells;
        expected = c.line + "\r\n";
        break;
    }
    const QByteArray bytes = BuildTextExport(t);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, expected);
}

const QString k49(49, u'x');
const QString k50(50, u'x');

INSTANTIATE_TEST_SUITE_P(
    Quoting, TextExportLines,
    ::testing::Values(
        LineCase{"Plain", LineCase::Parameter, {"Address", "1"}, "Address,1"},
        LineCase{"Comma", LineCase::Parameter, {"Test Name", "O'Brien, yard"}, "Test Name,\"O'Brien, yard\""},
        LineCase{"Quotes", LineCase::Parameter, {"Noise Level", "say \"hi\""}, "Noise Level,\"say \"\"hi\"\"\""},
        LineCase{"OnlyAQuote", LineCase::Parameter, {"Address", "\""}, "Address,\"\"\"\""},
        LineCase{"CarriageReturn", LineCase::Parameter, {"Address", "a\rb"}, "Address,\"a\rb\""},
        LineCase{"LineFeed", LineCase::Parameter, {"Address", "a\nb"}, "Address,\"a\nb\""},
        LineCase{"LineEnd", LineCase::Parameter, {"Address", "a\r\nb"}, "Address,\"a\r\nb\""},
        LineCase{"CommaInTheTitleCell", LineCase::Parameter, {"A, B", "x"}, "\"A, B\",x"},
        LineCase{"Apostrophe", LineCase::Parameter, {"Test Name", "O'Brien's"}, "Test Name,O'Brien's"},
        // The user's own texts that a spreadsheet would run as formulas.
        LineCase{"TestNameEquals", LineCase::Parameter, {"Test Name", "=1+2"}, "Test Name,'=1+2"},
        LineCase{"TestNamePlus", LineCase::Parameter, {"Test Name", "+4930"}, "Test Name,'+4930"},
        LineCase{"TestNameMinus", LineCase::Parameter, {"Test Name", "-7 dB"}, "Test Name,'-7 dB"},
        LineCase{"TestNameAt", LineCase::Parameter, {"Test Name", "@SUM(A1)"}, "Test Name,'@SUM(A1)"},
        LineCase{"SerialNumberMinus", LineCase::Parameter, {"Serial Number", "-0231"}, "Serial Number,'-0231"},
        LineCase{"GuardedAndQuoted", LineCase::Parameter, {"Serial Number", "=HYPERLINK(\"x\")"},
                 "Serial Number,\"'=HYPERLINK(\"\"x\"\")\""},
        LineCase{"GuardedWithAComma", LineCase::Parameter, {"Test Name", "=A1,B1"}, "Test Name,\"'=A1,B1\""},
        LineCase{"FormulaSignLater", LineCase::Parameter, {"Test Name", "a=b"}, "Test Name,a=b"},
        LineCase{"BlankBeforeTheSign", LineCase::Parameter, {"Test Name", " =b"}, "Test Name, =b"},
        LineCase{"EmptyTestName", LineCase::Parameter, {"Test Name", ""}, "Test Name,"},
        LineCase{"TestNameRowWithoutContent", LineCase::Parameter, {"Test Name"}, "Test Name,"},
        // Our own texts stay as they are: a spreadsheet should read these as it always did.
        LineCase{"OtherRowMinus", LineCase::Parameter, {"Address", "-1"}, "Address,-1"},
        LineCase{"OtherRowEquals", LineCase::Parameter, {"Start Time", "=x"}, "Start Time,=x"},
        // Cells are cut to the 50 characters they are read through before anything is added.
        LineCase{"CommaAtTheLastCharacterKept", LineCase::Parameter, {"Address", k49 + ",y"},
                 "Address,\"" + k49 + ",\""},
        LineCase{"CommaCutAway", LineCase::Parameter, {"Address", k50 + ",y"}, "Address," + k50},
        LineCase{"GuardAfterTheCut", LineCase::Parameter, {"Test Name", "=" + k50}, "Test Name,'=" + k49},
        LineCase{"Reading", LineCase::Record, {"1", "01/03/26 08:00:00", "52.4"}, "1,01/03/26 08:00:00,52.4"},
        LineCase{"NegativeLevel", LineCase::Record, {"1", "t", "-3.5"}, "1,t,-3.5"},
        LineCase{"CommaInATime", LineCase::Record, {"1", "a,b", "2"}, "1,\"a,b\",2"},
        LineCase{"RowShorterThanItsTitles", LineCase::Record, {"7"}, "7,,"},
        LineCase{"EmptyRow", LineCase::Record, {}, ",,"},
        LineCase{"RowLongerThanItsTitles", LineCase::Record, {"1", "t", "2", "extra"}, "1,t,2"},
        LineCase{"Titles", LineCase::Titles, {"Record", "Time", "Noise(dB)"}, "\"Record\",\"Time\",\"Noise(dB)\""},
        LineCase{"TitleWithQuotes", LineCase::Titles, {"Say \"x\"", "a,b"}, "\"Say \"\"x\"\"\",\"a,b\""},
        // Titles are read through 128 characters, not the cells' 50.
        LineCase{"TitleOf51", LineCase::Titles, {QString(51, u't')}, "\"" + QString(51, u't') + "\""},
        LineCase{"TitleOf128", LineCase::Titles, {QString(128, u't')}, "\"" + QString(128, u't') + "\""},
        LineCase{"TitleOf129", LineCase::Titles, {QString(129, u't')}, "\"" + QString(128, u't') + "\""}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(TextExport, PlainTextsKeepTheBytesTheFileHasAlwaysHad)
{
    QFile fixture(QStringLiteral(ORV_EXPORT_FIXTURES "/plain-export.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(BuildTextExport(PlainTables()), fixture.readAll());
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

} // namespace
