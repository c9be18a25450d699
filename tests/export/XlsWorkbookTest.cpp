/*
 * Writes export tables as a legacy workbook and checks the result by two routes. On the first,
 * WriteExport puts a workbook on disk, ReadXls reads it back, and each cell is compared with a
 * grid derived from the same tables. On the second, BuildBiff8Workbook gives the bare record
 * stream, which SplitRecords cuts into records so that counts, offsets and string pieces can be
 * checked by hand. A failed ASSERT leaves only the function it stands in, so callers look at
 * HasFatalFailure before they use what a helper filled in.
 */
#include "BiffRecordReader.h"
#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "CompoundFile.h"
#include "XlsReadBack.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Derives the grid a reader should give back. Titles and parameters are texts throughout; in the
// data rows of the record sheet only kTextColumn is text and the other non-empty cells are
// numbers.
std::vector<std::vector<Cell>> Expected(const ExportTable &table, bool recordSheet)
{
    std::vector<std::vector<Cell>> out;
    // A negative textColumn makes each non-empty cell a text. An empty string stays a blank cell
    // in both modes, so it is never expected as the number 0.
    auto add = [&out](const QStringList &texts, int textColumn) {
        std::vector<Cell> &row = out.emplace_back();
        for (qsizetype c = 0; c < texts.size(); ++c) {
            if (texts[c].isEmpty())
                row.push_back({});
            else if (textColumn < 0 || c == textColumn)
                row.push_back({Cell::Text, 0, texts[c]});
            else
                row.push_back({Cell::Number, texts[c].toDouble(), {}});
        }
    };
    add(table.titles, -1);
    for (const QStringList &row : table.rows)
        add(row, recordSheet ? ExportSheets::kTextColumn : -1);
    // Rows may differ in length, but the comparison needs a rectangle as wide as the widest row.
    // The one-cell row "no content" under two titles thus gets a blank second cell.
    size_t columns = 0;
    for (const auto &row : out)
        columns = std::max(columns, row.size());
    // Empty tables still leave one empty title row in the grid. Returning nothing here makes the
    // expectation 0 rows by 0 columns, not 1 by 0.
    if (columns == 0)
        return {};
    for (auto &row : out)
        row.resize(columns);
    return out;
}

void ExpectSheet(const Sheet &sheet, const char *name, const std::vector<std::vector<Cell>> &want)
{
    EXPECT_EQ(sheet.name, QString::fromUtf8(name));
    // Both sizes must match before the loops index sheet.cells. The first row's width stands for
    // all, since Expected pads them alike.
    ASSERT_EQ(sheet.rows, want.size()) << name;
    ASSERT_EQ(sheet.columns, want.empty() ? 0u : want[0].size()) << name;
    int mismatches = 0;
    for (size_t r = 0; r < want.size(); ++r) {
        for (size_t c = 0; c < want[r].size(); ++c) {
            if (sheet.cells[r][c] == want[r][c])
                continue;
            // Only the first ten differences are described, so a wholly wrong sheet of 65536 rows
            // does not flood the log; the full count is reported after the loops.
            if (++mismatches <= 10)
                ADD_FAILURE() << name << " cell " << r << "," << c << ": " << Describe(sheet.cells[r][c])
                              << ", want " << Describe(want[r][c]);
        }
    }
    EXPECT_EQ(mismatches, 0) << name;
}

void ExpectWorkbookHolds(const QString &path, const ExportTables &tables)
{
    std::vector<Sheet> sheets;
    ReadXls(path, sheets);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_EQ(sheets.size(), 2u);
    ExpectSheet(sheets[0], ExportSheets::kRecords, Expected(tables.records, true));
    ExpectSheet(sheets[1], ExportSheets::kParameters, Expected(tables.parameters, false));
}

const QStringList kRecordTitles{"Record", "Time", "Noise(dB)"};
const QStringList kParameterTitles{"Record Parameters", "Content"};

ExportTables Tables(std::vector<QStringList> records, std::vector<QStringList> parameters)
{
    return {{kRecordTitles, std::move(records)}, {kParameterTitles, std::move(parameters)}};
}

// n readings a second apart from 01/03/26 08:00:00, levels 30.0 to 129.9 dB.
ExportTables Readings(int n, const QString &note = {})
{
    ExportTables t = Tables({}, {{"Start Time", "01/03/26 08:00:00"}, {"Records", QString::number(n)}});
    t.records.rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Seconds since midnight of 1 March, starting at 28800. Reading 57600 gives 86400, which
        // is 02/03/26 00:00:00. The times stay distinct, so each reading adds a string of its own
        // to the string table.
        const int s = 8 * 3600 + i;
        const QString time = QStringLiteral("%1/03/26 %2:%3:%4")
                                 .arg(1 + s / 86400, 2, 10, QChar('0'))
                                 .arg(s / 3600 % 24, 2, 10, QChar('0'))
                                 .arg(s / 60 % 60, 2, 10, QChar('0'))
                                 .arg(s % 60, 2, 10, QChar('0'));
        // Levels repeat every 100 readings: i = 123 gives 30 + 23 and 3, so "53.3".
        t.records.rows.push_back({QString::number(i + 1), time + note, QStringLiteral("%1.%2").arg(30 + i % 100).arg(i % 10)});
    }
    return t;
}

class XlsWorkbookTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so each has its own folder and file names can
    // be reused between tests.
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    static QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives empty bytes, which differ from any non-empty content
        // a test expects.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct ContentCase
{
    const char *name;
    ExportTables tables;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const ContentCase &c, std::ostream *os) { *os << c.name; }

// The base is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class XlsWorkbookContent : public XlsWorkbookTest, public ::testing::WithParamInterface<ContentCase>
{};

// The shared string table holds each text of a text cell once, however often it is used, and
// counts every use.
void ExpectStringTableHolds(const ExportTables &tables)
{
    std::set<QString> distinct;
    quint32 uses = 0;
    // Selects text cells by the same rule as Expected: blanks are skipped, and with a textColumn
    // of 0 or more the other columns are numbers, which do not enter the string table.
    auto add = [&](const QStringList &cells, int textColumn) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty() || (textColumn >= 0 && c != textColumn))
                continue;
            ++uses;
            distinct.insert(cells[c]);
        }
    };
    add(tables.records.titles, -1);
    for (const QStringList &row : tables.records.rows)
        add(row, ExportSheets::kTextColumn);
    add(tables.parameters.titles, -1);
    for (const QStringList &row : tables.parameters.rows)
        add(row, -1);

    const std::optional<QByteArray> stream = BuildBiff8Workbook(tables);
    ASSERT_TRUE(stream);
    std::vector<BiffRecord> records;
    SplitRecords(*stream, records);
    const auto sst = std::find_if(records.begin(), records.end(), [](const BiffRecord &r) { return r.type == 0x00FC; });
    ASSERT_NE(sst, records.end());
    // The string table opens with two 32-bit counts, total uses and then distinct texts. The case
    // RepeatedTexts has 16 uses (3 titles, 3 times, 2 titles, 8 parameter cells) of 8 distinct
    // texts.
    EXPECT_EQ(U32(sst->data, 0), uses);
    EXPECT_EQ(U32(sst->data, 4), quint32(distinct.size()));
}

// Each workbook reads back with its sheet names, the record list's numbers as numbers and every
// text as written, its texts each once in the string table.
TEST_P(XlsWorkbookContent, ReadsBackAsWritten)
{
    const QString path = Path("out.xls");
    ASSERT_TRUE(WriteExport(path, ExportKind::Workbook, GetParam().tables));
    ExpectWorkbookHolds(path, GetParam().tables);
    ExpectStringTableHolds(GetParam().tables);
}

// Texts over half a record long, so most of them are cut in two, but none reaches over three
// records (libfreexl cannot read that; see LongTextsGoOnOverContinueRecordsWithTheirFlagsAgain).
const QString kWide4100(4100, QChar(0x566A)); // 噪
// One byte a character, so 8000 bytes, against two bytes a character and 8200 bytes for kWide4100.
// Both stay just under the 8224 data bytes a BIFF8 record can hold.
const QString kNarrow8000(8000, QChar('a'));

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, XlsWorkbookContent,
    ::testing::Values(
        ContentCase{"ThreeRecords",
                    Tables({{"1", "01/03/26 08:00:00", "52.4"},
                            {"2", "01/03/26 08:00:01", "53.0"},
                            {"3", "01/03/26 08:00:02", "61.7"}},
                           {{"Start Time", "01/03/26 08:00:00"}, {"Interval", "1 s"}})},
        ContentCase{"Apostrophe",
                    Tables({{"1", "O'Brien's", "40"}}, {{"Site", "O'Brien's site"}})},
        ContentCase{"CommaAndQuotes",
                    Tables({{"1", "a,b", "40"}}, {{"Note", "Gate 3, \"north\" side"}, {"\"", ","}})},
        ContentCase{"NonLatin",
                    Tables({{"1", u"噪声"_s, "40"}}, {{u"Site"_s, u"噪声 Süd"_s}, {u"Ort"_s, u"Süd Müller café"_s}})},
        ContentCase{"EmptyRecordList", Tables({}, {{"Records", "0"}})},
        ContentCase{"EmptyFirstCell",
                    Tables({{"", "01/03/26 08:00:00", "50.1"}, {"2", "", "50.2"}, {"3", "01/03/26 08:00:02", ""}},
                           {{"", "no name"}, {"no content"}})},
        ContentCase{"NumberForms",
                    Tables({{"0", "t", "-3.25"}, {"65535", "t", "1e3"}, {"7", "t", "0.1"}, {"8", "t", "-0"}}, {})},
        ContentCase{"TextsAcrossContinueRecords",
                    Tables({{"1", kWide4100, "40"}},
                           {{"Narrow", kNarrow8000}, {"Wide", u"Süd "_s + kWide4100}, {"After", "short"},
                            {"Latin", QString(8100, QChar(0xFC))}, {"Odd", kNarrow8000 + "bcd"},
                            {"Wide again", kWide4100 + "x"}})},
        ContentCase{"RepeatedTexts",
                    Tables({{"1", "08:00", "40"}, {"2", "08:00", "41"}, {"3", "Time", "42"}},
                           {{"Time", "08:00"}, {"Record", "Record"}, {"Note", "08:00"}, {u"噪声"_s, u"噪声"_s}})},
        ContentCase{"NoTablesAtAll", ExportTables{}}),
    [](const auto &test) { return std::string(test.param.name); });

// A full instrument memory: every one of the 32512 readings comes back.
TEST_F(XlsWorkbookTest, FullMemoryExportReadsBackCompletely)
{
    const ExportTables tables = Readings(32512);
    const QString path = Path("full.xls");
    ASSERT_TRUE(WriteExport(path, ExportKind::Workbook, tables));
    ExpectWorkbookHolds(path, tables);
}

// 65536 rows is the format's limit: titles and 65535 readings fit (and, with a long note on
// each, need DIFAT sectors in the container); one reading more does not.
TEST_F(XlsWorkbookTest, RowLimitIsTheFormatsAndABigFileStillReadsBack)
{
    // Adds 111 characters to a 17-character time. With a 3-byte header each, 65535 distinct
    // strings take about 8.6 million bytes. The 109 FAT entries in a container's header cover only
    // about 7.1 million with 512-byte sectors, hence the DIFAT sectors.
    const QString note = QStringLiteral(" ") + QString(110, QChar('n'));
    ExportTables tables = Readings(65535, note);
    const QString path = Path("max.xls");
    ASSERT_TRUE(WriteExport(path, ExportKind::Workbook, tables));
    const QByteArray file = FileBytes(path);
    // Offset 72 of a compound file's header holds its number of DIFAT sectors. Without this check
    // a smaller workbook could pass and leave that path untested.
    EXPECT_GT(qFromLittleEndian<quint32>(file.constData() + 72), 0u) << "no DIFAT sector";
    ExpectWorkbookHolds(path, tables);

    tables.records.rows.push_back({"65536", "t", "1"});
    EXPECT_FALSE(BuildBiff8Workbook(tables));
}

// A cell that is not a plain number, or a table the format cannot hold, fails the whole export
// and leaves the file already at the path as it was.
TEST_F(XlsWorkbookTest, UnwritableTablesFailAndLeaveTheOldFile)
{
    const QString path = Path("old.xls");
    const QByteArray old("previous export");
    {
        // The inner scope closes the file, so its bytes are on disk before the first export is
        // tried.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    std::vector<std::pair<std::string, ExportTables>> cases;
    for (const QString &bad : {u"abc"_s, u"52,4"_s, u" 52.4"_s, u"52.4 "_s, u"nan"_s, u"inf"_s, u"1.2.3"_s,
                              u"0x10"_s, u"+"_s, u"\u22121"_s, u"\u0663"_s}) {
        // The bad level stands in the second row, after a good one, so the refusal has to hold for
        // later rows too.
        cases.emplace_back("level " + bad.toStdString(), Tables({{"1", "t", "40"}, {"2", "t", bad}}, {}));
        cases.emplace_back("record " + bad.toStdString(), Tables({{bad, "t", "40"}}, {}));
    }
    // One past each limit: 256 columns in a sheet and 32767 characters in a cell.
    cases.emplace_back("257 columns", Tables({}, {QStringList(257, "x")}));
    cases.emplace_back("32768 characters", Tables({}, {{"x", QString(32768, QChar('x'))}}));
    for (const auto &[what, tables] : cases) {
        EXPECT_FALSE(BuildBiff8Workbook(tables)) << what;
        EXPECT_FALSE(WriteExport(path, ExportKind::Workbook, tables)) << what;
        // Compared after each attempt, so one failed export that touches the file is named by its
        // own case.
        EXPECT_EQ(FileBytes(path), old) << what;
    }
    // Here the tables are good and only the target folder is absent, so the failure must come from
    // writing.
    EXPECT_FALSE(WriteExport(Path("missing/folder/a.xls"), ExportKind::Workbook, Tables({{"1", "t", "40"}}, {})));
    // Exactly 256 columns must pass, which pins the refusal above to the limit itself.
    EXPECT_TRUE(BuildBiff8Workbook(Tables({}, {QStringList(256, "x")})));
}

// The record stream itself: CONTINUE only after the string table, the sheet list pointing at
// each worksheet's BOF, every substream closed by EOF.
TEST_F(XlsWorkbookTest, StreamRecordsKeepToTheirLimitsAndSheetsAreWhereTheListSays)
{
    const std::optional<QByteArray> stream = BuildBiff8Workbook(Readings(32512));
    ASSERT_TRUE(stream);
    std::vector<BiffRecord> records;
    SplitRecords(*stream, records);
    if (HasFatalFailure())
        return;

    std::vector<qsizetype> sheetOffsets;
    std::set<qsizetype> bofs;
    // Type of the record just before the current one. It is updated for every record, so after the
    // loop it holds the last type in the stream.
    quint16 previous = 0;
    int continues = 0;
    int eofs = 0;
    for (const BiffRecord &r : records) {
        if (r.type == 0x0809) {
            bofs.insert(r.at);
            EXPECT_EQ(U16(r.data, 0), 0x0600);
            // The substream type is 5 for the workbook globals, which must start at position 0,
            // and 0x10 for a worksheet.
            EXPECT_EQ(U16(r.data, 2), r.at == 0 ? 0x0005 : 0x0010);
        } else if (r.type == 0x0085) {
            // A sheet list entry begins with the stream position of its worksheet's BOF.
            sheetOffsets.push_back(U32(r.data, 0));
        } else if (r.type == 0x003C) {
            EXPECT_TRUE(previous == 0x00FC || previous == 0x003C) << "CONTINUE after " << previous;
            ++continues;
        } else if (r.type == 0x000A) {
            ++eofs;
        }
        previous = r.type;
    }
    EXPECT_EQ(previous, 0x000A);
    EXPECT_EQ(eofs, 3);
    // 32512 distinct times at 20 bytes each make about 650,000 bytes, or some 80 records, so the
    // table must run on many times.
    EXPECT_GT(continues, 50);
    ASSERT_EQ(sheetOffsets.size(), 2u);
    // Comparing whole sets catches both an offset that misses its BOF and a worksheet the list
    // does not name.
    EXPECT_EQ(bofs, (std::set<qsizetype>{0, sheetOffsets[0], sheetOffsets[1]}));
}

// Texts longer than a record go on over several CONTINUE records, each starting with the flags
// byte again (libfreexl 1.0.6 loses its place after a text over more than two records, so these
// are decoded here). EXTSST points at the first text of each bucket.
TEST_F(XlsWorkbookTest, LongTextsGoOnOverContinueRecordsWithTheirFlagsAgain)
{
    const QString wide(9000, QChar(0x566A));
    const QString narrow(20000, QChar('a'));
    // 32763 characters and 4 more make 32767, the longest text a cell may hold.
    const QString longest = QString(32767 - 4, QChar(0x566A)) + u" Süd"_s;
    ExportTables tables = Tables({{"1", wide, "40"}}, {{"Narrow", narrow}, {"Mixed", narrow + wide}, {"Longest", longest}});
    // The lengths i * 97 % 300 are all different, and one-byte and two-byte texts alternate, so
    // strings begin at varied places in the records. Row 0 has an empty text, which must not be
    // counted.
    for (int i = 0; i < 100; ++i)
        tables.parameters.rows.push_back({QString::number(i), QString(i * 97 % 300, QChar(i % 2 ? 0xFC : 0x566A))});
    const std::optional<QByteArray> stream = BuildBiff8Workbook(tables);
    ASSERT_TRUE(stream);
    std::vector<BiffRecord> records;
    SplitRecords(*stream, records);
    if (HasFatalFailure())
        return;

    // The expected table is in order of first use: the record sheet's titles and time, then the
    // parameters. The cells "1" and "40" are numbers and do not appear.
    QStringList want = kRecordTitles;
    want << wide << kParameterTitles << "Narrow" << narrow << "Mixed" << narrow + wide << "Longest" << longest;
    quint32 uses = 3 + 1 + 2 + 6; // titles, the time, titles, three rows
    for (int i = 0; i < 100; ++i) {
        // Index 3 + i skips the three long rows. The 100 labels and 99 non-empty texts bring both
        // uses and distinct strings from 12 to 211.
        for (const QString &text : tables.parameters.rows[size_t(3 + i)]) {
            uses += text.isEmpty() ? 0 : 1;
            if (!text.isEmpty() && !want.contains(text))
                want << text;
        }
    }

    auto sst = std::find_if(records.begin(), records.end(), [](const BiffRecord &r) { return r.type == 0x00FC; });
    ASSERT_NE(sst, records.end());
    EXPECT_EQ(U32(sst->data, 0), uses);
    // Fatal on a mismatch, because the walk below reads exactly want.size() strings.
    ASSERT_EQ(U32(sst->data, 4), quint32(want.size()));

    // Walk the strings: the 3-byte header never splits, the characters may, and then the next
    // record opens with the flags byte for the rest.
    auto rec = sst;
    // Skips the two 32-bit counts.
    qsizetype pos = 8;
    std::vector<qsizetype> starts; // stream position of each string
    QStringList got;
    for (qsizetype n = 0; n < want.size(); ++n) {
        // The last string ended exactly at the record's end. The next one opens the CONTINUE with
        // its own header at 0, with no repeated flags byte before it.
        if (pos == rec->data.size()) {
            ++rec;
            ASSERT_EQ(rec->type, 0x003C);
            pos = 0;
        }
        ASSERT_LE(pos + 3, rec->data.size()) << "header of string " << n << " split";
        const quint16 cch = U16(rec->data, pos);
        bool wideChars = rec->data[pos + 2] & 1;
        // The other flag bits announce extra fields in a string, which this walk does not step
        // over, so they must be clear.
        EXPECT_EQ(rec->data[pos + 2] & ~1, 0);
        starts.push_back(rec->at + 4 + pos);
        pos += 3;
        QString text;
        while (text.size() < cch) {
            if (pos == rec->data.size()) {
                ++rec;
                ASSERT_EQ(rec->type, 0x003C) << "string " << n;
                // The repeated flags byte may change the character width, so one text can go from
                // one-byte to two-byte characters at a record boundary. Position 0 holds that
                // byte, so the characters start at 1.
                wideChars = rec->data[0] & 1;
                pos = 1;
            }
            if (wideChars) {
                ASSERT_LE(pos + 2, rec->data.size()) << "character split in string " << n;
                text += QChar(U16(rec->data, pos));
                pos += 2;
            } else {
                // Where char is signed, 0xFC would be negative without the cast and not come out
                // as ü.
                text += QChar(uchar(rec->data[pos]));
                pos += 1;
            }
        }
        got << text;
    }
    EXPECT_EQ(pos, rec->data.size());
    // A plain comparison keeps texts of up to 32767 characters out of the failure message.
    EXPECT_TRUE(got == want) << "strings differ";

    const BiffRecord &ext = *(rec + 1);
    ASSERT_EQ(ext.type, 0x00FF);
    const quint16 perBucket = U16(ext.data, 0);
    EXPECT_GE(perBucket, 8);
    // Two bytes for the bucket size, then 8 for each bucket, the last one possibly short. With 8
    // strings a bucket, 211 strings need 27 buckets and 218 bytes.
    ASSERT_EQ(ext.data.size(), 2 + 8 * ((want.size() + perBucket - 1) / perBucket));
    for (qsizetype b = 0; b * perBucket < want.size(); ++b) {
        const qsizetype start = starts[size_t(b * perBucket)];
        EXPECT_EQ(U32(ext.data, 2 + 8 * b), quint32(start)) << "bucket " << b;
        // Finds the record whose data contains the string's start; the data begins 4 bytes after
        // the record's own position.
        const auto holder = std::find_if(records.begin(), records.end(), [start](const BiffRecord &r) {
            return start >= r.at + 4 && start < r.at + 4 + r.data.size();
        });
        // The offset counts from the record's header, not its data: the very first string lies at
        // 4 + 8 = 12.
        EXPECT_EQ(U16(ext.data, 2 + 8 * b + 4), start - holder->at) << "bucket " << b;
    }
}

} // namespace
