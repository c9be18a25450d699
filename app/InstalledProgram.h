#pragma once
// Whether the program runs as an installed program rather than as a portable copy: an installed
// program keeps its user's record files in the documents folder, a portable copy in "REC" beside
// itself (ProgramFolders.h). Each system tells it its own way: on Linux the package puts the
// program's data in bin/../share/orvelin; on Windows the installer leaves kInstallMarkName
// beside the program, whose per-user folder the user may write and whose data lie beside it
// just as a portable copy's do. InstalledProgramPosix.cpp and InstalledProgramWin32.cpp hold
// each system's rule; CMake builds the one of the system.

#include <QString>

// The file the Windows installer writes beside the program (and its uninstaller removes). It
// holds the installation's mode ("user" or "machine") for the uninstaller; the program only
// asks whether it is there.
inline constexpr char kInstallMarkName[] = "orvelin-installed.ini";

// True for a program in programFolder that was installed.
bool IsInstalledProgram(const QString &programFolder);
