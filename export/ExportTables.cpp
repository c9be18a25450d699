#include "ExportTables.h"

#include "RecordRowTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

std::optional<double> ExportNumber(const QString &text)
{
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        // Tested before the cast, which would cut U+0135 down to 0x35 and let it pass as the digit
        // 5.
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    double value = 0;
    const char *end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    // The parser stops at the first character it cannot use, so "52.4 dB" fails on ptr; it does
    // accept "inf" and "nan", which only the last test refuses.
    if (ascii.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<ExportWallTime> ExportTimeOf(const QString &text)
{
    // dd/mm/yy hh:mm:ss: digits at fixed places, nothing else.
    static constexpr char kShape[] = "00/00/00 00:00:00";
    if (text.size() != qsizetype(sizeof kShape - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char want = kShape[i];
        const QChar c = text.at(i);
        if (want == '0' ? !(c >= u'0' && c <= u'9') : c != QLatin1Char(want))
            return std::nullopt;
    }
    const auto two = [&text](int at) { return (text.at(at).unicode() - u'0') * 10 + (text.at(at + 1).unicode() - u'0'); };
    ExportWallTime t{2000 + two(6), two(3), two(0), two(9), two(12), two(15)};
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = t.year % 4 == 0 && (t.year % 100 != 0 || t.year % 400 == 0);
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1] || (t.month == 2 && t.day == 29 && !leap)
        || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

QString ExportCellName(int column, int row)
{
    QString letters;
    // The letters have no zero digit, hence c - 1: column 27 starts as c = 28 and gives B, then c
    // = 1 gives A, so "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

QString ExportNotANumberText(const QString &sheet, const QString &cell, const QString &text)
{
    // A long text is shown by its beginning: the cell is named, the box need not hold it all.
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
    return QStringLiteral("Cell %1 of \"%2\" holds \"%3\", which is not a number").arg(cell, sheet, shown);
}

// Display width of a cell text in characters, wide scripts counting two.
int ExportTextWidth(const QString &text)
{
    int width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

void ExportMeasureRow(std::vector<int> &widest, const QStringList &cells)
{
    if (widest.size() < size_t(cells.size()))
        widest.resize(size_t(cells.size()), 0);
    for (qsizetype c = 0; c < cells.size(); ++c)
        widest[size_t(c)] = std::max(widest[size_t(c)], ExportTextWidth(cells[c]));
}

std::vector<int> ExportColumnChars(const std::vector<int> &widest)
{
    std::vector<int> chars;
    chars.reserve(widest.size());
    for (int w : widest)
        chars.push_back(std::clamp(w + 2, 9, 80));
    return chars;
}

std::vector<int> ExportColumnWidths(const ExportTable &table)
{
    std::vector<int> widest;
    ExportMeasureRow(widest, table.titles);
    for (const QStringList &row : table.rows)
        ExportMeasureRow(widest, row);
    return ExportColumnChars(widest);
}

namespace {

// A level's tenths as its text ("%.1f") rounds it, where no rule of rounding can differ: the
// level well away from a tie between two tenths, of a size a double counts exactly, and not a
// negative one that rounds to zero (whose text may or may not keep the sign). A reading's level
// (a whole number of tenths) is always one of these; any other float is left to its text.
std::optional<double> PlainTenths(float level)
{
    if (!std::isfinite(level))
        return std::nullopt;
    const double scaled = double(level) * 10.0; // exact: 24 bits times 4
    const double tenths = std::nearbyint(scaled);
    if (std::fabs(scaled - tenths) > 0.25 || std::fabs(tenths) >= 1e15 || (tenths == 0 && std::signbit(scaled)))
        return std::nullopt;
    return tenths;
}

} // namespace

std::optional<double> ExportLevelNumber(float level)
{
    // A whole number of tenths divided by ten is correctly rounded, as reading "d.d" back is.
    if (const std::optional<double> tenths = PlainTenths(level))
        return *tenths / 10.0;
    return ExportNumber(RecordLevelText(level));
}

int ExportLevelWidth(float level)
{
    const std::optional<double> tenths = PlainTenths(level);
    if (!tenths)
        return ExportTextWidth(RecordLevelText(level));
    // A sign, the whole digits (one at least), a point and a tenth.
    const double whole = std::floor(std::fabs(*tenths) / 10);
    int digits = 1;
    for (double p = 10; whole >= p; p *= 10)
        ++digits;
    return (*tenths < 0 ? 1 : 0) + digits + 2;
}

std::size_t ExportRecordRows(const ExportTables &tables)
{
    return tables.readings ? tables.readings->times.size() : tables.records.rows.size();
}

ExportTables ExportWithRecordTexts(const ExportTables &tables)
{
    if (!tables.readings)
        return tables;
    // A survey's marks stay with the texts: they are a sheet, or lines, of their own.
    ExportTables texts{tables.records, tables.parameters, std::nullopt, tables.marks};
    const ExportReadings &r = *tables.readings;
    texts.records.rows.reserve(r.times.size());
    for (std::size_t i = 0; i < r.times.size(); ++i)
        texts.records.rows.push_back(
            {RecordPlaceText(int(i) + 1), RecordTimeText(r.times[i], r.base), RecordLevelText(r.levels[i])});
    return texts;
}
