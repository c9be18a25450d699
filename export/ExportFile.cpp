#include "ExportFile.h"

#include "Biff8Workbook.h"
#include "TextExport.h"
#include "XlsxWorkbook.h"

#include "SafeFileWriter.h"

ExportKind ExportKindOf(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return ExportKind::None;
    // A name ending in .xlsx would end in "xlsx", not "xls": it asks for the current format,
    // which is what Excel expects under that name.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return ExportKind::Xlsx;
    if (path.right(3).compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return ExportKind::Workbook;
    return ExportKind::Text;
}

bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables, const QStringList &inputs,
                 QString *error)
{
    switch (kind) {
    case ExportKind::Workbook: return WriteXlsWorkbook(path, tables, inputs, error);
    case ExportKind::Xlsx: return WriteXlsxWorkbook(path, tables, inputs, error);
    case ExportKind::Text: return WriteFileSafely(path, BuildTextExport(tables), inputs, error);
    case ExportKind::None: break;
    }
    return false;
}
