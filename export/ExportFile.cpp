#include "ExportFile.h"

#include "Biff8Workbook.h"
#include "TextExport.h"
#include "XlsxWorkbook.h"

#include <QFile>
#include <QSaveFile>
#include <filesystem>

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

bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables)
{
    switch (kind) {
    case ExportKind::Workbook: return WriteXlsWorkbook(path, tables);
    case ExportKind::Xlsx: return WriteXlsxWorkbook(path, tables);
    case ExportKind::Text: return WriteFileAtomically(path, BuildTextExport(tables));
    case ExportKind::None: break;
    }
    return false;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {
std::filesystem::path NativePath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
} // namespace

bool ReplaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    return !error;
}
