#pragma once
// Forms are laid out in dialog units: a quarter of the form font's average character width
// across and an eighth of its height down. Positions are exact pixels once converted.

#include <QRect>

class QFont;

struct DialogBaseUnits {
    int cx = 0; // average character width, pixels
    int cy = 0; // character height, pixels
};

// Base units of a form font: the rounded mean width of "A".."Z" "a".."z", and the line height.
DialogBaseUnits BaseUnitsOf(const QFont &font);

// One coordinate in pixels, rounded to nearest: du * base / divisor.
int DialogUnitsToPixels(int du, int base, int divisor);

// A rectangle given as x, y, width, height in dialog units, in pixels. The edges are converted
// one by one, so neighbouring controls stay flush.
QRect MapDialogRect(const QRect &du, DialogBaseUnits units);
