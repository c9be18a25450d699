#pragma once
// The program folder (where the program file lies), the record folder "REC" beside it, and the
// per-user record folder taken when the program folder cannot be written (an installed program).

#include <QString>

inline constexpr char kRecordFolderName[] = "REC";
inline constexpr char kHelpFileName[] = "Help.mht";
// The per-user record folder, below the user's documents folder.
inline constexpr char kUserRecordFolder[] = "Orvelin/REC";

// The folder part of a program file's path, without a trailing separator, except that a root
// keeps its separator ("/orvelin" gives "/", "C:/orvelin.exe" gives "C:/").
QString ProgramFolderOf(const QString &programPath);

// A file or folder name inside folder, with one separator between them even for a root.
QString PathInFolder(const QString &folder, const QString &name);

// Creates the record folder when nothing of that name exists; a failure is not reported (saving
// into it fails later with its own message).
void EnsureRecordFolder(const QString &recordFolder);

// "Orvelin/REC" in the user's documents folder (application data when there is no documents
// folder). Record files are the user's own documents: they belong where the user looks for,
// backs up and sends files, not in a hidden folder.
QString UserRecordFolder();

// The installed program's data folder (help, ...) for a program in programFolder. The build
// fixes it relative to the program (bin/../share/orvelin), so a staged or moved installation
// finds its own.
QString InstalledDataFolder(const QString &programFolder);

// The record folder: "REC" beside the program (created when missing) when it is a folder the
// program can write, as a portable copy expects; otherwise userFolder, created silently. An
// installed program (IsInstalledProgram: its data folder on Linux, the installer's mark on
// Windows) always takes userFolder: even root's recordings do not belong in /usr/bin, where
// removing the package would leave them behind, nor in a per-user program folder that the
// uninstaller empties.
QString ChooseRecordFolder(const QString &programFolder, const QString &userFolder);
