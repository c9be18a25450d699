#pragma once
// Text from outside the program (a test name, a serial number, a file name) set among the
// program's own texts on a page. The bidirectional algorithm lets a right-to-left letter or an
// override such as U+202E reach past the end of the text that holds it: "fdp.exe; Second" with
// an RLO before it shows as "dnoceS ;exe.pdf". Set apart as an isolate, the outside text keeps
// its own direction and the texts around it keep theirs.

#include <QString>

// outside as a first-strong isolate (U+2068 ... U+2069), so that nothing in it reorders what
// stands around it. Inside it, every embedding, override and isolate the text opens is closed
// before the isolate ends, a closing isolate that matches nothing in the text (which would end
// this isolate early) is dropped, and a paragraph separator (which would end every isolate) is
// a space, as a single line shows it anyway. A text without right-to-left letters, Arabic
// numbers or bidirectional controls is returned as it is.
QString IsolatedText(const QString &outside);

// text with every embedding, override and isolate it leaves open closed at its end: what is put
// after it (an ellipsis where a text is cut short) stands outside them.
QString BidiClosed(const QString &text);
