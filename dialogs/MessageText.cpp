/*
 * Formats a message from printf-style arguments and cuts it to the length limit.
 */
#include "MessageText.h"

#include <cstdarg>

QString FormatMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    QString text = QString::vasprintf(format, args);
    va_end(args);
    text.truncate(kMaxMessageChars);
    return text;
}
