/*
 * Loads the meter's images on construction and checks each against the pixel size the drawing
 * geometry expects. A missing or wrongly sized image does not stop the loading; it clears one flag
 * shared by all four. The large digit strip is kept twice, the second time with its white cut out
 * by KeyOut.
 */
#include "MeterArt.h"

#include "MeterTables.h"
#include "ResourceIds.h"

namespace {

QImage LoadImage(int id, int width, int height, bool &complete)
{
    QImage image(ResourcePath(id));
    // The flag is only cleared here, not set, so a good image cannot hide an earlier bad one.
    if (image.isNull() || image.width() != width || image.height() != height)
        complete = false;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

MeterArt::MeterArt()
{
    using namespace MeterGeom;
    InitOrvResources();
    bool complete = true;
    m_tile = LoadImage(ResBackgroundTile, kTileWidth, kTileHeight, complete);
    m_face = LoadImage(ResMeterFace, kFaceWidth, kFaceHeight, complete);
    m_smallDigits = LoadImage(ResSmallDigits, kSmallStripWidth, kSmallStripHeight, complete);
    m_largeDigits = LoadImage(ResLargeDigits, kLargeStripWidth, kLargeStripHeight, complete);
    m_largeKeyed = KeyOut(m_largeDigits, qRgb(255, 255, 255));
    m_complete = complete;
}

QImage KeyOut(const QImage &image, QRgb key)
{
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    // Full alpha is forced into the key, so a key given without alpha still matches opaque pixels.
    // Only exact matches are cut out; near-white pixels stay.
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (line[x] == opaqueKey)
                line[x] = 0;
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
