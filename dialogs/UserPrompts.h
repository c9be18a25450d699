#pragma once
// Everything that asks or tells the user something in a modal way goes through one object, so
// the program's messages and file choices can be answered by a test. The desktop program
// installs a QtUserPrompts; tests install a RecordingPrompts.

#include "MessageText.h"

#include <QString>
#include <optional>

class QWidget;

struct FileDialogRequest {
    QString title;            // e.g. "Save Record File"
    QString proposedPath;     // file name (and folder) proposed to the user
    QString defaultExtension; // without the dot, e.g. "WRec"
    QString filter;           // Qt filter, e.g. "Record File (*.WRec)"
};

class UserPrompts
{
public:
    enum class Icon { Warning, Information, Question, None };

    virtual ~UserPrompts() = default;

    // A modal box with an OK button, captioned with the application title.
    virtual void Message(QWidget *owner, Icon icon, const QString &text) = 0;
    // A modal question with OK and Cancel; true for OK.
    virtual bool AskOkCancel(QWidget *owner, const QString &text) = 0;
    // A line of text asked for under label, initial given; none when cancelled.
    virtual std::optional<QString> AskText(QWidget *owner, const QString &label, const QString &initial) = 0;
    // File dialogs: the chosen path, or an empty text when cancelled. The save dialog asks
    // before overwriting.
    virtual QString OpenFile(QWidget *owner, const FileDialogRequest &request) = 0;
    virtual QString SaveFile(QWidget *owner, const FileDialogRequest &request) = 0;
    // Opens a document with the desktop's program for it; false when that failed.
    virtual bool OpenDocument(const QString &path) = 0;
};

// The prompts in force; never null (a Qt implementation unless one was installed).
UserPrompts &Prompts();
// Installs prompts (not owned); null restores the default. Returns the previous ones.
UserPrompts *InstallPrompts(UserPrompts *prompts);

// Caption of every message box: the application title.
QString PromptCaption();
void SetPromptCaption(const QString &caption);

// The program's two message boxes: warning and information, each with an OK button.
void ShowWarning(const QString &text, QWidget *owner = nullptr);
void ShowInfo(const QString &text, QWidget *owner = nullptr);
// A file that was not written: the system's reason (when there is one) in a warning of its own
// first, so that a full disk can be told from a read-only file, then the program's own text.
// The reason's box names the file it is about (path, when there is one): on its own, "No such
// file or directory" did not say which file or what was being done with it.
void ShowWriteFailure(const QString &path, const QString &reason, const QString &text, QWidget *owner = nullptr);
// The text of that reason's box: "Could not write PATH:" and the reason on the next line.
QString WriteFailureReason(const QString &path, const QString &reason);
