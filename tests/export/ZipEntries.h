#pragma once
// Reads the files of a ZIP archive (an .xlsx workbook) back for tests, whole, with minizip.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <unzip.h>

// Name to contents of every entry of the archive in path; empty when it cannot be read whole.
inline QMap<QString, QByteArray> ZipEntries(const QString &path)
{
    QMap<QString, QByteArray> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (zip == nullptr)
        return entries;
    bool whole = true;
    for (int at = unzGoToFirstFile(zip); whole && at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        whole = at == UNZ_OK && unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK
                && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!whole)
            break;
        QByteArray data(qsizetype(info.uncompressed_size), '\0');
        const int read = data.isEmpty() ? 0 : unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        char more = 0;
        whole = read == data.size() && unzReadCurrentFile(zip, &more, 1) == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        entries.insert(QString::fromUtf8(name), data);
    }
    unzClose(zip);
    return whole ? entries : QMap<QString, QByteArray>();
}
