#include "UserPrompts.h"

#include "QtUserPrompts.h"

#include <cstdarg>

namespace {

UserPrompts *g_installed = nullptr;
QString g_caption = QStringLiteral("Orvelin Communication Tool");

} // namespace

UserPrompts &Prompts()
{
    static QtUserPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

UserPrompts *InstallPrompts(UserPrompts *prompts)
{
    UserPrompts *previous = g_installed;
    g_installed = prompts;
    return previous;
}

QString PromptCaption() { return g_caption; }

void SetPromptCaption(const QString &caption) { g_caption = caption; }

QString FormatMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    QString text = QString::vasprintf(format, args);
    va_end(args);
    text.truncate(kMaxMessageChars);
    return text;
}

void ShowWarning(const QString &text, QWidget *owner)
{
    Prompts().Message(owner, UserPrompts::Icon::Warning, text.left(kMaxMessageChars));
}

void ShowInfo(const QString &text, QWidget *owner)
{
    Prompts().Message(owner, UserPrompts::Icon::Information, text.left(kMaxMessageChars));
}
