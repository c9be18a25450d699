/*
 * Searches the program's folder, then the installed one, for a form of the help that can be shown.
 * ChooseHelpFile() takes the desktop check as a function, so the choice itself starts no process;
 * DesktopOpens() has the matching form and may block while xdg-mime runs.
 */
#include "HelpFiles.h"

#include "ProgramFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

// xdg-mime answers at once; a desktop that hangs must not hang the Help menu.
constexpr int kQueryTimeoutMs = 3000;

} // namespace

QString InstalledHelpFolder(const QString &programFolder)
{
    return PathInFolder(InstalledDataFolder(programFolder), QStringLiteral("help"));
}

HelpChoice ChooseHelpFile(const QString &programFolder, const QString &installedFolder,
                          const std::function<bool(const QString &)> &desktopOpens)
{
    // The first MHTML file that nothing opens is held back here, and used only when neither folder
    // gives a better choice.
    QString mhtWithoutViewer;
    for (const QString &folder : {programFolder, installedFolder}) {
        const QString mht = PathInFolder(folder, QLatin1String(kHelpFileName));
        const QString html = PathInFolder(folder, QLatin1String(kHelpPageName));
        const bool hasMht = QFileInfo(mht).isFile();
        if (hasMht && desktopOpens(mht))
            return {mht, false};
        // A page is taken even if the desktop cannot open it, so HTML in the first folder wins
        // over an openable MHTML file in the second.
        if (QFileInfo(html).isFile())
            return {html, !desktopOpens(html)};
        if (hasMht && mhtWithoutViewer.isEmpty())
            mhtWithoutViewer = mht;
    }
    if (!mhtWithoutViewer.isEmpty())
        return {mhtWithoutViewer, false};
    return {PathInFolder(programFolder, QLatin1String(kHelpFileName)), false};
}

bool DesktopOpens(const QString &path)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(path);
    return true;
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // This also fails when the process did not start. After kill() the second wait lets it end
    // before query is destroyed.
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A normal exit with blank output counts as no program.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
           && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}
