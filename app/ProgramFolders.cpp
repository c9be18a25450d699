#include "ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolderOf(const QString &programPath)
{
    const QString path = QDir::fromNativeSeparators(programPath);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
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
