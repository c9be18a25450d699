#pragma once
// The four images of the meter, loaded once from the program's resources: background tile
// (153), face (328), small digit strip (335) and large digit strip (336).

#include <QImage>

class MeterArt
{
public:
    // Loads the images; IsComplete() tells whether all four were found at their sizes.
    MeterArt();

    bool IsComplete() const { return m_complete; }

    const QImage &Tile() const { return m_tile; }
    const QImage &Face() const { return m_face; }
    const QImage &SmallDigits() const { return m_smallDigits; }
    // The large strip as stored (digits on white) and with its white made transparent.
    const QImage &LargeDigits() const { return m_largeDigits; }
    const QImage &LargeDigitsKeyed() const { return m_largeKeyed; }

private:
    QImage m_tile;
    QImage m_face;
    QImage m_smallDigits;
    QImage m_largeDigits;
    QImage m_largeKeyed;
    bool m_complete = false;
};

// A copy of image in which every pixel of the key colour is fully transparent.
QImage KeyOut(const QImage &image, QRgb key);
