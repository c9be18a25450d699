/*
 * Joins a folder and a file name, each picked separately with its own fallback.
 */
#include "SaveProposal.h"

#include <QFileInfo>

QString ProposedSavePath(const SaveProposalInputs &in)
{
    const QString folder = !in.lastFolder.isEmpty() ? in.lastFolder : in.recordFolder;
    QString name;
    // The last name keeps its own extension; record file "a.b.dat" with "xls" gives "a.b.xls".
    if (!in.lastPath.isEmpty())
        name = QFileInfo(in.lastPath).fileName();
    else
        name = (in.recordFile.isEmpty() ? in.fallbackName : QFileInfo(in.recordFile).completeBaseName())
               + QLatin1Char('.') + in.extension;
    return folder + QLatin1Char('/') + name;
}
