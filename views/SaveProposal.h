#pragma once
// The file the record view's save dialogs (Export, Report) propose. Both open in the folder the
// user last saved into with either of them, so that a survey's export and its report land
// together without browsing twice; before any save, in the record folder.

#include <QString>

struct SaveProposalInputs {
    QString lastPath;     // the path this command chose last for the shown records; may be empty
    QString lastFolder;   // the folder Export or Report last saved into; may be empty
    QString recordFolder; // the program's record folder
    QString recordFile;   // the record file on show; may be empty
    QString fallbackName; // the name (without extension) when no record file gives one
    QString extension;    // without the dot, e.g. "xls"
};

// The folder as above, then the name of the last path, else the record file's name (up to its
// last full stop) with the extension.
QString ProposedSavePath(const SaveProposalInputs &in);
