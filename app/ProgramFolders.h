#pragma once
// The program folder (where the program file lies) and the record folder "REC" beside it.

#include <QString>

inline constexpr char kRecordFolderName[] = "REC";
inline constexpr char kHelpFileName[] = "Help.mht";

// The folder part of a program file's path, without a trailing separator, except that a root
// keeps its separator ("/orvelin" gives "/", "C:/orvelin.exe" gives "C:/").
QString ProgramFolderOf(const QString &programPath);

// A file or folder name inside folder, with one separator between them even for a root.
QString PathInFolder(const QString &folder, const QString &name);

// Creates the record folder when nothing of that name exists; a failure is not reported (saving
// into it fails later with its own message).
void EnsureRecordFolder(const QString &recordFolder);
