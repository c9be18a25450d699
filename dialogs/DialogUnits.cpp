/*
 * Converts dialog units to pixels for one font. OfFont measures the two base sizes, and the
 * conversions scale by them through ScaleRounded.
 */
#include "DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// a × b / c rounded to the nearest integer, halves away from zero; c > 0.
int ScaleRounded(int a, int b, int c)
{
    // The 64-bit product cannot overflow. Division cuts toward zero, so half the divisor is
    // applied with the product's sign: 30 / 4 gives 8 and -30 / 4 gives -8.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits DialogUnits::OfFont(const QFont &font)
{
    const QFontMetrics metrics(font);
    // A width of 338 pixels gives (338 / 26 + 1) / 2 = 7.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Width of 52 letters / 52, rounded: (w / 26 + 1) / 2.
    return DialogUnits((letters / 26 + 1) / 2, metrics.height());
}

int DialogUnits::ToPixelsX(int units) const { return ScaleRounded(units, m_baseX, 4); }

int DialogUnits::ToPixelsY(int units) const { return ScaleRounded(units, m_baseY, 8); }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const
{
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QRect DialogUnits::EdgesToPixels(const QRect &units) const
{
    // With a base width of 6, x 1 and width 1 span pixels 2 to 3, so the width is 1 where ToPixels
    // gives 2.
    const int left = ToPixelsX(units.x());
    const int top = ToPixelsY(units.y());
    const int right = ToPixelsX(units.x() + units.width());
    const int bottom = ToPixelsY(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}
