#include "InstalledProgram.h"

#include "ProgramFolders.h"

#include <QFileInfo>

bool IsInstalledProgram(const QString &programFolder)
{
    // A portable copy unpacked into Program Files is still a portable copy; ChooseRecordFolder
    // turns to the user's folder there because it cannot write beside itself.
    return QFileInfo(PathInFolder(programFolder, QLatin1String(kInstallMarkName))).isFile();
}
