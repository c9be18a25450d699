#pragma once
// The texts of the program's messages: formatted into a buffer of 1024 characters, as the
// message boxes show them. Apart from the boxes themselves (UserPrompts), so that code which only
// words a message (the Set Parameters rules, which the companion shares) needs no widgets.

#include <QString>

// Messages are formatted into a buffer of 1024 characters: at most 1023 are shown.
inline constexpr int kMaxMessageChars = 1023;

// printf-style formatting (QString::asprintf rules: %s takes UTF-8), cut at 1023 characters.
QString FormatMessage(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
