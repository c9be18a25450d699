#include "TextExport.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// One line of a table: each cell (cut to the buffer it is read through) followed by a comma,
// the last by the line end. A row shorter than the titles leaves its missing cells empty.
void AppendRow(QString &text, const QStringList &cells, qsizetype columns, qsizetype maxChars,
               bool quoted)
{
    for (qsizetype c = 0; c < columns; ++c) {
        const QString cell = c < cells.size() ? cells.at(c).left(maxChars) : QString();
        if (quoted)
            text += QLatin1Char('"') + cell + QLatin1Char('"');
        else
            text += cell;
        text += c + 1 < columns ? QStringLiteral(",") : kLineEnd;
    }
}

} // namespace

QByteArray BuildTextExport(const ExportTables &tables)
{
    using namespace TextExportLimits;
    QString text;
    const qsizetype paramColumns = tables.parameters.titles.size();
    for (const QStringList &row : tables.parameters.rows)
        AppendRow(text, row, paramColumns, kCellChars, false);
    const qsizetype recordColumns = tables.records.titles.size();
    AppendRow(text, tables.records.titles, recordColumns, kTitleChars, true);
    for (const QStringList &row : tables.records.rows)
        AppendRow(text, row, recordColumns, kCellChars, false);

    QByteArray bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.append('\xFF').append('\xFE');
    for (const QChar ch : std::as_const(text)) {
        const char16_t unit = ch.unicode();
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
    return bytes;
}
