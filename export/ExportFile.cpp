#include "ExportFile.h"

#include "Biff8Workbook.h"
#include "TextExport.h"
#include "XlsxWorkbook.h"

#include "SafeFileWriter.h"

#include <QLocale>
#include <functional>
#include <optional>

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

QString ExportSizeRefusal(ExportKind kind, std::size_t readings)
{
    if (kind != ExportKind::Workbook || readings <= kXlsReadings)
        return QString();
    // Numbers grouped as a reader of the message counts them, whatever the locale.
    const QLocale english(QLocale::English);
    return QStringLiteral("A .xls sheet holds %1 readings; this export has %2. Name the file .xlsx, which takes "
                          "them on several sheets, or choose a shorter time")
        .arg(english.toString(qulonglong(kXlsReadings)), english.toString(qulonglong(readings)));
}

namespace {

// The workbook written by write into the writing rule's temporary (the library writes by name).
bool WriteXlsxFile(const QString &path, const QStringList &inputs, QString *error,
                   const std::function<bool(const QString &, QString *)> &write)
{
    SafeFileWriter file(path, inputs);
    QString why; // the form's own reason, when it has one
    bool written = false;
    if (file.Open()) {
        if (!write(file.TemporaryPath(), &why))
            file.Fail(FileWriteError::Check);
        written = file.Commit();
    }
    if (!written && error != nullptr)
        *error = why.isEmpty() ? file.ErrorText() : why;
    return written;
}

} // namespace

bool WriteXlsxExport(const QString &path, const ExportTables &tables, const ExportReadingFeed &feed, TimeBase base,
                     const QStringList &inputs, QString *error)
{
    return WriteXlsxFile(path, inputs, error, [&](const QString &temporary, QString *why) {
        return WriteXlsxWorkbook(temporary, tables, feed, base, why);
    });
}

bool WriteExport(const QString &path, ExportKind kind, const ExportTables &tables, const QStringList &inputs,
                 QString *error)
{
    if (const QString refused = ExportSizeRefusal(kind, ExportRecordRows(tables)); !refused.isEmpty()) {
        if (error != nullptr)
            *error = refused;
        return false;
    }
    if (kind == ExportKind::Xlsx)
        return WriteXlsxFile(path, inputs, error, [&tables](const QString &temporary, QString *why) {
            return WriteXlsxWorkbook(temporary, tables, why);
        });
    SafeFileWriter file(path, inputs);
    QString why; // the form's own reason, when it has one
    bool written = false;
    switch (kind) {
    case ExportKind::Workbook: {
        // Built whole first: tables the format cannot hold leave every file as it was.
        const std::optional<QByteArray> bytes = BuildXlsFile(ExportWithRecordTexts(tables), &why);
        written = bytes && file.Open() && file.Write(*bytes) && file.Commit();
        break;
    }
    case ExportKind::Text:
        written = file.Open() && file.Write(BuildTextExport(ExportWithRecordTexts(tables))) && file.Commit();
        break;
    case ExportKind::Xlsx: // written above
    case ExportKind::None: break;
    }
    if (!written && error != nullptr)
        *error = why.isEmpty() ? file.ErrorText() : why;
    return written;
}
