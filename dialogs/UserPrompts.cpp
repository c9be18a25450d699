/*
 * Routes messages through one replaceable prompts object and words the warnings for failed writes.
 */
#include "UserPrompts.h"

#include "QtUserPrompts.h"

#include <QDir>

namespace {

UserPrompts *g_installed = nullptr;
QString g_caption = QStringLiteral("Orvelin Communication Tool");

} // namespace

UserPrompts &Prompts()
{
    // Built at the first call, even when other prompts are installed, and kept until the program
    // ends.
    static QtUserPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

UserPrompts *InstallPrompts(UserPrompts *prompts)
{
    // Null when the default was in force; passing the result back in restores that state.
    UserPrompts *previous = g_installed;
    g_installed = prompts;
    return previous;
}

QString PromptCaption() { return g_caption; }

void SetPromptCaption(const QString &caption) { g_caption = caption; }

void ShowWarning(const QString &text, QWidget *owner)
{
    Prompts().Message(owner, UserPrompts::Icon::Warning, text.left(kMaxMessageChars));
}

void ShowInfo(const QString &text, QWidget *owner)
{
    Prompts().Message(owner, UserPrompts::Icon::Information, text.left(kMaxMessageChars));
}

QString WriteFailureReason(const QString &path, const QString &reason)
{
    if (path.isEmpty())
        return reason;
    // Both texts go in with one arg call, so a %2 inside the path is not replaced by the reason.
    return QStringLiteral("Could not write %1:\n%2").arg(QDir::toNativeSeparators(path), reason);
}

void ShowWriteFailure(const QString &path, const QString &reason, const QString &text, QWidget *owner)
{
    if (!reason.isEmpty())
        ShowWarning(WriteFailureReason(path, reason), owner);
    ShowWarning(text, owner);
}
