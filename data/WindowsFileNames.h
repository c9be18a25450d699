#pragma once
// Names Windows takes for something other than a file in a folder, told apart from the text of
// the name alone, so that the writing rule refuses them before anything is written (and so
// that the rule is tested on every system):
//   - device names, in any case, with or without an extension or trailing dots and spaces:
//     CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 (the digits ¹ ² ³ too), CONIN$, CONOUT$;
//     "nul.txt" and "Com1 .log" open the device, not a file;
//   - device and verbatim paths: \\.\ and \\?\ (either slash);
//   - alternate data streams: "out.pdf:x" writes a hidden stream of out.pdf.

#include <QString>

enum class WindowsNameKind {
    File,        // an ordinary name of a file
    DeviceName,  // its last part is a device's name
    DevicePath,  // \\.\ or \\?\ in front
    Stream,      // a colon past the drive: a named stream of a file
};

WindowsNameKind WindowsNameKindOf(const QString &path);
