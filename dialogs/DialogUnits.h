#pragma once
// Dialog units: the measure dialog templates are drawn in. A horizontal unit is a quarter of the
// dialog font's average character width and a vertical unit an eighth of its character height,
// so a template keeps its proportions with whatever font it is shown in.

#include <QRect>

class QFont;

class DialogUnits
{
public:
    // Base units in pixels: the average character width and the character height.
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    // Base units of a font: the average width of the 52 Latin letters, rounded to the nearest
    // pixel, and the line height (ascent plus descent).
    static DialogUnits OfFont(const QFont &font);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

    // Units to pixels, each product rounded to the nearest pixel (halves away from zero).
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int width, int height) const;
    // The same rectangle converted edge by edge (left, top, right, bottom), so controls that
    // touch in units stay flush in pixels.
    QRect EdgesToPixels(const QRect &units) const;

private:
    int m_baseX;
    int m_baseY;
};
