#pragma once
// Each item of a menu gets a letter of its own, so that Alt+menu letter, item letter runs the
// item at once. Qt only highlights the items in turn when two share a letter ("&Disconnect" and
// "&Data Download" both on D), which is a keystroke that does nothing.
//
// The rule: in menu order, an item keeps its own letter (the one after '&') while no earlier
// item holds it; a later item whose letter is held takes the next letter of its own text not yet
// held (after its own letter, then from the start); an item without a letter takes the first
// free one. Digits and other characters are never taken; "&&" stays a literal ampersand.

#include <QStringList>

// The menu's texts with their letters assigned; the same count and order as texts.
QStringList AssignMenuLetters(const QStringList &texts);
// The letter a menu text marks, in lower case; a null character when it marks none.
QChar MenuLetter(const QString &text);
