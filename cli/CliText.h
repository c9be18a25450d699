#pragma once
// Text from outside the program (record files, the instrument, the command line) as the
// companion writes it. Written raw, control characters would act on the terminal instead of
// showing: a serial number holding "ESC ] 0;... BEL" retitles the window. Every printer passes
// such text through one of these.

#include <QByteArray>
#include <QString>

// The text with each control character but tab, line feed and carriage return (U+0000-U+001F,
// DEL U+007F and U+0080-U+009F) written as \xHH, two lower-case hex digits, and each
// bidirectional control (U+200E, U+200F, U+061C, U+202A-U+202E, U+2066-U+2069) as \uHHHH, four
// upper-case ones: "\u202E". A backslash stays as it is, except a run of backslashes right before
// an "x", a "u" or such an escape, which is written doubled: "\x1b" in a text prints as
// "\\x1b", an ESC after a backslash as "\\\x1b", so what is printed reads back to one text only.
// Every other text prints unchanged.
QString PrintableText(const QString &text);

// The same for bytes that are not text yet (a command-line argument): printable ASCII, tab and
// line ends as they are, every other byte as \xHH, backslashes as above.
QString PrintableBytes(const QByteArray &bytes);

// A JSON string literal of text, quotes included: the quote, the backslash, \n, \r and \t by
// name, every other control character (C0, DEL, C1) as \u00hh and every bidirectional control
// as \u202e and the like.
QString JsonString(const QString &text);

// Whether a command-line argument reads back: the name it decodes to in the local 8-bit
// encoding encodes to the same bytes again. When it does not, the file named is not the one the
// user meant.
bool ArgumentReadsBack(const QByteArray &bytes);
