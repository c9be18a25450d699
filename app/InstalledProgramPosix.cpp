/*
 * Detects an installation by its data directory; a plain file there does not count.
 */
#include "InstalledProgram.h"

#include "ProgramFolders.h"

#include <QFileInfo>

bool IsInstalledProgram(const QString &programFolder)
{
    return QFileInfo(InstalledDataFolder(programFolder)).isDir();
}
