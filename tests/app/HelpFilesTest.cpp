// Which help file Help > Help opens, by the files present and the programs the desktop has.

#include "HelpFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row lays out empty help files in two temporary folders, answers for the desktop's viewers
// through a callback, and compares the path and in-program flag that ChooseHelpFile returns with
// the expected ones. A second test checks, on path strings alone, how the installed help folder
// follows from the program's folder.
struct HelpCase {
    const char *name;
    QStringList beside;    // files beside the program
    QStringList installed; // files in the installed help folder
    bool mhtViewer;        // the desktop opens .mht
    bool htmlViewer;       // the desktop opens .html
    const char *expected;  // "bin/..." or "help/..."
    // True only in the rows where Help.html exists and neither viewer does.
    bool inProgram;
};

TEST(HelpFiles, ChoiceByFilesAndViewers)
{
    const QStringList both{"Help.mht", "Help.html"};
    // The last two rows differ only in the installed files: with no .mht viewer, a lone
    // bin/Help.mht loses to help/Help.html, yet is still the answer when nothing is installed.
    const HelpCase cases[] = {
        {"no help anywhere", {}, {}, true, true, "bin/Help.mht", false},
        {"portable copy, .mht opens", both, both, true, true, "bin/Help.mht", false},
        {"portable copy, no .mht viewer", both, both, false, true, "bin/Help.html", false},
        {"portable copy, no viewer at all", both, both, false, false, "bin/Help.html", true},
        {"installed, .mht opens", {}, both, true, true, "help/Help.mht", false},
        {"installed, no .mht viewer", {}, both, false, true, "help/Help.html", false},
        {"installed, nothing opens HTML", {}, both, false, false, "help/Help.html", true},
        {"lone .mht beside, installed HTML", {"Help.mht"}, both, false, true, "help/Help.html", false},
        {"lone .mht beside, nothing installed", {"Help.mht"}, {}, false, true, "bin/Help.mht", false},
    };
    for (const HelpCase &c : cases) {
        // A new folder per row, deleted with its contents when the iteration ends, so one row's
        // files cannot sway the next.
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString help = dir.filePath(QStringLiteral("help"));
        // Opening a file for writing creates the file but not its parent folder.
        QDir().mkpath(bin);
        QDir().mkpath(help);
        for (const QString &name : c.beside)
            QFile(bin + '/' + name).open(QIODevice::WriteOnly);
        for (const QString &name : c.installed)
            QFile(help + '/' + name).open(QIODevice::WriteOnly);
        QStringList asked;
        const auto opens = [&](const QString &path) {
            asked << path;
            EXPECT_TRUE(QFile::exists(path)) << c.name; // only files that exist are asked about
            return path.endsWith(".mht") ? c.mhtViewer : c.htmlViewer;
        };
        const HelpChoice choice = ChooseHelpFile(bin, help, opens);
        EXPECT_EQ(choice.path, dir.filePath(QLatin1String(c.expected))) << c.name;
        EXPECT_EQ(choice.inProgram, c.inProgram) << c.name;
    }
}

TEST(HelpFiles, InstalledHelpLiesInTheDataFolderBesideBin)
{
    EXPECT_EQ(InstalledHelpFolder("/usr/bin"), "/usr/share/orvelin/help");
    // What precedes bin is kept, so a staged tree finds its own help.
    EXPECT_EQ(InstalledHelpFolder("/tmp/stage/usr/bin"), "/tmp/stage/usr/share/orvelin/help");
}

} // namespace
