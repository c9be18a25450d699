#pragma once
// Which help file Help > Help opens. The user's guide comes in two forms: "Help.mht", one
// MHTML file, and "Help.html" with its pictures in "images/". Help.mht beside the program comes
// first (a portable copy carries its own), then the installed help. Most Linux desktops have no
// program for .mht, so there the HTML form opens instead; where nothing opens HTML either, the
// program shows the page in a window of its own, so Help always shows something.

#include <QString>
#include <functional>

inline constexpr char kHelpPageName[] = "Help.html";

// The installed help's folder for a program in programFolder: "help" in its data folder.
QString InstalledHelpFolder(const QString &programFolder);

struct HelpChoice {
    QString path;           // the file to open
    bool inProgram = false; // no desktop program opens it: the program shows it itself
};

// desktopOpens(path): the desktop has a program for that file's type; asked only of files that
// exist. With no help anywhere, Help.mht beside the program (which then shows nothing).
HelpChoice ChooseHelpFile(const QString &programFolder, const QString &installedFolder,
                          const std::function<bool(const QString &)> &desktopOpens);

// Whether the desktop has a program for the file's type: the default application xdg-mime
// names on Linux and other X11 or Wayland desktops; true on Windows and macOS, whose shells
// always open .mht and .html.
bool DesktopOpens(const QString &path);
