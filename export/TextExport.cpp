#include "TextExport.h"

#include "ParamTexts.h"

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// A field holding one of these would end early, or start a quoted one, without quotes.
bool NeedsQuotes(QStringView field)
{
    return std::any_of(field.begin(), field.end(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    });
}

void AppendQuoted(QString &text, QStringView field)
{
    text += u'"';
    for (QChar c : field) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
}

// A spreadsheet opening the file takes a field beginning with one of these as a formula.
bool StartsLikeFormula(QStringView field)
{
    return !field.isEmpty() && (field[0] == u'=' || field[0] == u'+' || field[0] == u'-' || field[0] == u'@');
}

// The parameter rows whose content the user typed, known by their titles: the list shows the
// titles the parameter texts give them.
bool IsUserTextRow(const QStringList &row)
{
    if (row.isEmpty())
        return false;
    const QString &title = row.front();
    return title == ParamRowTitle(RowTestName) || title == ParamRowTitle(RowSerialNumber);
}

enum class Fields {
    Titles,    // each in quotes
    Cells,     // quoted where they must be
    UserTexts, // the same, with a user's text after the title guarded against formulas
};

// One line of a table: each field (its text cut to the buffer it is read through) followed by a
// comma, the last by the line end. A row shorter than the titles leaves its missing fields empty.
void AppendRow(QString &text, const QStringList &cells, qsizetype columns, qsizetype maxChars, Fields fields)
{
    for (qsizetype c = 0; c < columns; ++c) {
        const QStringView cell = c < cells.size() ? QStringView(cells.at(c)).left(maxChars) : QStringView();
        QString guarded;
        QStringView field = cell;
        if (fields == Fields::UserTexts && c > 0 && StartsLikeFormula(cell)) {
            guarded = QLatin1Char('\'') + cell.toString();
            field = guarded;
        }
        if (fields == Fields::Titles || NeedsQuotes(field))
            AppendQuoted(text, field);
        else
            text += field;
        text += c + 1 < columns ? QStringView(u",") : QStringView(kLineEnd);
    }
}

void AppendUtf16(QByteArray &bytes, const QString &text)
{
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
}

} // namespace

QByteArray TextExportHead(const ExportTables &tables)
{
    using namespace TextExportLimits;
    QString text;
    const qsizetype paramColumns = tables.parameters.titles.size();
    for (const QStringList &row : tables.parameters.rows)
        AppendRow(text, row, paramColumns, kCellChars, IsUserTextRow(row) ? Fields::UserTexts : Fields::Cells);
    AppendRow(text, tables.records.titles, tables.records.titles.size(), kTitleChars, Fields::Titles);
    QByteArray bytes;
    bytes.append('\xFF').append('\xFE');
    AppendUtf16(bytes, text);
    return bytes;
}

void AppendTextExportRow(QByteArray &bytes, const QStringList &cells, qsizetype columns)
{
    QString text;
    AppendRow(text, cells, columns, TextExportLimits::kCellChars, Fields::Cells);
    AppendUtf16(bytes, text);
}

QByteArray TextExportMarks(const ExportTables &tables)
{
    using namespace TextExportLimits;
    QByteArray bytes;
    if (!tables.marks)
        return bytes;
    QString text;
    const qsizetype columns = tables.marks->titles.size();
    AppendRow(text, tables.marks->titles, columns, kTitleChars, Fields::Titles);
    for (const QStringList &row : tables.marks->rows)
        AppendRow(text, row, columns, kTitleChars, Fields::UserTexts);
    AppendUtf16(bytes, text);
    return bytes;
}

QByteArray BuildTextExport(const ExportTables &tables)
{
    using namespace TextExportLimits;
    QString text;
    const qsizetype paramColumns = tables.parameters.titles.size();
    for (const QStringList &row : tables.parameters.rows)
        AppendRow(text, row, paramColumns, kCellChars, IsUserTextRow(row) ? Fields::UserTexts : Fields::Cells);
    const qsizetype recordColumns = tables.records.titles.size();
    AppendRow(text, tables.records.titles, recordColumns, kTitleChars, Fields::Titles);
    for (const QStringList &row : tables.records.rows)
        AppendRow(text, row, recordColumns, kCellChars, Fields::Cells);

    QByteArray bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.append('\xFF').append('\xFE');
    for (const QChar ch : std::as_const(text)) {
        const char16_t unit = ch.unicode();
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
    bytes += TextExportMarks(tables);
    return bytes;
}
