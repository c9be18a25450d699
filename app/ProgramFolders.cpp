/*
 * Works out the program's folder and where records are kept. ChooseRecordFolder asks
 * IsInstalledProgram first, then tries the folder beside the program, and turns to the user's
 * folder when that one is not a writable directory.
 */
#include "ProgramFolders.h"

#include "InstalledProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef ORV_DATA_FROM_BIN
#define ORV_DATA_FROM_BIN "../share/orvelin"
#endif

QString ProgramFolderOf(const QString &programPath)
{
    const QString path = QDir::fromNativeSeparators(programPath);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
    // A root keeps its slash: "/orvelin" gives "/" and "C:/orvelin.exe" gives "C:/", since "C:"
    // alone means the drive's current folder.
    if (cut == 0 || path.at(cut - 1) == QLatin1Char(':'))
        return path.left(cut + 1);
    return path.left(cut);
}

QString PathInFolder(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void EnsureRecordFolder(const QString &recordFolder)
{
    if (QFileInfo::exists(recordFolder))
        return;
    QDir().mkdir(recordFolder);
}

QString UserRecordFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return PathInFolder(base, QLatin1String(kUserRecordFolder));
}

QString InstalledDataFolder(const QString &programFolder)
{
    // With the default, "/usr/bin" gives "/usr/share/orvelin"; cleanPath resolves ".." in the text
    // alone, without following links.
    return QDir::cleanPath(PathInFolder(programFolder, QLatin1String(ORV_DATA_FROM_BIN)));
}

QString ChooseRecordFolder(const QString &programFolder, const QString &userFolder)
{
    if (IsInstalledProgram(programFolder)) {
        QDir().mkpath(userFolder);
        return userFolder;
    }
    const QString beside = PathInFolder(programFolder, QLatin1String(kRecordFolderName));
    EnsureRecordFolder(beside);
    // Looked up after the creation attempt, so a failed mkdir or a file of that name shows in
    // isDir.
    const QFileInfo info(beside);
    if (info.isDir() && info.isWritable())
        return beside;
    QDir().mkpath(userFolder);
    return userFolder;
}
