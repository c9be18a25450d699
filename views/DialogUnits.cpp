/*
 * Derives the pixel size of dialog units from a font and converts coordinates and rectangles with
 * it in whole-number arithmetic.
 */
#include "DialogUnits.h"

#include <QFontMetrics>

DialogBaseUnits BaseUnitsOf(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing the width of 52 letters by 26 gives twice the mean, so adding 1 and halving rounds
    // it: 330 gives 12, then 13 / 2 = 6.
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixels(int du, int base, int divisor)
{
    const long long product = static_cast<long long>(du) * base;
    const long long half = divisor / 2;
    // Integer division cuts toward zero, so a negative product is rounded by its absolute value:
    // with base 6 and divisor 4, 5 gives 8 and -5 gives -8.
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

QRect MapDialogRect(const QRect &du, DialogBaseUnits units)
{
    const int left = DialogUnitsToPixels(du.x(), units.cx, 4);
    const int top = DialogUnitsToPixels(du.y(), units.cy, 8);
    const int right = DialogUnitsToPixels(du.x() + du.width(), units.cx, 4);
    const int bottom = DialogUnitsToPixels(du.y() + du.height(), units.cy, 8);
    return QRect(left, top, right - left, bottom - top);
}
