// The compiled-in bitmaps: present at the sizes and with the cell layout the drawing relies on.

#include "CommandIds.h"
#include "MeterTables.h"
#include "ResourceIds.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace MeterGeom;

// Runs the resource set-up on every call, so no test depends on another having run first. An image
// that cannot be read comes back null with size 0x0, which makes the size checks fail. The ARGB32
// form lets pixel() be compared with plain 0xAARRGGBB values.
QImage Load(const QString &path)
{
    InitOrvResources();
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST(Artwork, EveryImageIsPresentAtItsSize)
{
    const struct {
        int id;
        QSize size;
    } images[] = {{ResBackgroundTile, {30, 38}}, {ResMeterFace, {416, 397}}, {ResSmallDigits, {209, 37}},
                  {ResLargeDigits, {610, 120}}};
    for (const auto &i : images)
        EXPECT_EQ(Load(ResourcePath(i.id)).size(), i.size) << i.id;
    for (int id = ResStatusLampFirst; id <= ResStatusLampLast; ++id)
        EXPECT_EQ(Load(ResourcePath(id)).size(), QSize(16, 16)) << id;
    // Entries of 0 in the button table carry no command, so no icon is looked up for them.
    for (int command : kToolbarButtons) {
        if (command != 0) {
            EXPECT_EQ(Load(ToolbarIconPath(command)).size(), QSize(16, 16)) << command;
        }
    }
    for (int size : kAppIconSizes)
        EXPECT_EQ(Load(AppIconPath(size)).size(), QSize(size, size)) << size;
}

TEST(Artwork, SmallStripCellsSitOnThePanelColour)
{
    const QImage strip = Load(ResourcePath(ResSmallDigits));
    // The colour constant has no alpha of its own; the opaque alpha is added so that it can equal
    // an ARGB32 pixel.
    const QRgb lcd = 0xFF000000u | kLcdColour;
    // Index 10 stands for the colon, which follows its own offset and width instead of the digit
    // pitch.
    for (int d = 0; d <= 10; ++d) {
        const int x0 = d < 10 ? d * kSmallDigitWidth : kSmallColonX;
        const int w = d < 10 ? kSmallDigitWidth : kSmallColonWidth;
        EXPECT_EQ(strip.pixel(x0, 0), lcd) << d;
        EXPECT_EQ(strip.pixel(x0 + w - 1, kSmallCellHeight - 1), lcd) << d;
        int dark = 0;
        for (int y = 0; y < kSmallCellHeight; ++y)
            for (int x = x0; x < x0 + w; ++x)
                dark += qGray(strip.pixel(x, y)) < 80;
        EXPECT_GT(dark, 8) << d; // something is lit in every cell
    }
}

// White serves as the strip's transparent colour when the meter draws the reading, so each digit
// cell is probed for white in its top left corner, and all ink of the point must stay clear of the
// digit box before it.
TEST(Artwork, LargePointKeepsToTheGapBetweenDigitBoxes)
{
    const QImage strip = Load(ResourcePath(ResLargeDigits));
    const QRgb white = 0xFFFFFFFFu;
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(strip.pixel(d * kLargeDigitWidth, 0), white) << d;
    // The point is drawn 22 pixels left of the next box and the previous box ends 11 pixels
    // before it: in the cell, ink may start at x 11 and not before.
    const int gapStart = -kPointShiftX - (kReadingPitch - kLargeDigitWidth);
    // Counts the ink so that an entirely white cell, which would satisfy the position check
    // without testing anything, still fails.
    int inked = 0;
    for (int y = 0; y < kLargeCellHeight; ++y)
        for (int x = 0; x < kLargePointWidth; ++x)
            if (strip.pixel(kLargePointX + x, y) != white) {
                ++inked;
                EXPECT_GE(x, gapStart) << x << "," << y;
            }
    EXPECT_GT(inked, 20);
}

TEST(Artwork, FaceIsPlainPanelWhereTheMeterFillsBoxes)
{
    const QImage face = Load(ResourcePath(ResMeterFace));
    const QRgb lcd = 0xFF000000u | kLcdColour;
    // The reading box runs from the left edge of the first digit to the right edge of the fourth:
    // three pitches plus one digit width. The clock box counts all eight cells at digit width,
    // although the two colons have a width of their own.
    const QRect boxes[] = {{kClockOrigin.x, kClockOrigin.y, 8 * kSmallDigitWidth, kSmallCellHeight},
                           {kReadingOrigin.x, kReadingOrigin.y, 3 * kReadingPitch + kLargeDigitWidth, kLargeCellHeight}};
    // The boxes are in canvas coordinates, so the canvas origin is added to reach the same spot on
    // the face. QRect's right and bottom are inclusive, so all four corners lie inside the box.
    for (const QRect &b : boxes)
        for (const QPoint &corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
            EXPECT_EQ(face.pixel(corner + QPoint(kFaceCanvasOrigin.x, kFaceCanvasOrigin.y)), lcd) << corner.x() << "," << corner.y();
    // The part the canvas is cut from is opaque.
    for (int y = 0; y < kCanvasHeight; y += 7)
        for (int x = 0; x < kCanvasWidth; x += 7)
            ASSERT_EQ(qAlpha(face.pixel(kFaceCanvasOrigin.x + x, kFaceCanvasOrigin.y + y)), 255);
}

TEST(Artwork, LampsAreRoundOnWhiteWithoutWhiteInside)
{
    for (int id = ResStatusLampFirst; id <= ResStatusLampLast; ++id) {
        const QImage lamp = Load(ResourcePath(id));
        EXPECT_EQ(lamp.pixel(0, 0), 0xFFFFFFFFu) << id;
        EXPECT_EQ(lamp.pixel(15, 15), 0xFFFFFFFFu) << id;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Measures from the pixel's centre to the picture's centre at (8, 8). Pixel (12,
                // 8) gives 4.5² + 0.5² = 20.5 and is tested; (13, 8) gives 30.5 and falls outside
                // the limit of 30.
                const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0;
                if (dx * dx + dy * dy < 30.0) {
                    EXPECT_NE(lamp.pixel(x, y), 0xFFFFFFFFu) << id << " at " << x << "," << y;
                }
            }
    }
}

} // namespace
