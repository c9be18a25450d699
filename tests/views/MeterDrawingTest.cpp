// Pixel probes of the meter picture at the coordinates its geometry fixes.

#include "CTestCtrl.h"
#include "FontFromDesc.h"
#include "MeterArt.h"
#include "MeterPainter.h"
#include "MeterTables.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace MeterGeom;

// Dark means a grey value under 80 of 255, which tells lit parts from the panel without fixing an
// exact ink colour.
bool IsDark(QRgb c) { return qGray(c) < 80; }

// Draws the meter into an image of its own from texts the test sets, without any widget, and
// compares the result with the bare face or with the digit strips.
class MeterDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(art.IsComplete());
        font = FontFromDesc(CTestCtrl().fontArial24);
        // The part of the face that lies under the canvas, in the canvas's own format, so that an
        // undrawn spot compares equal pixel by pixel.
        background = art.Face()
                         .copy(kFaceCanvasOrigin.x, kFaceCanvasOrigin.y, kCanvasWidth, kCanvasHeight)
                         .convertToFormat(QImage::Format_RGB32);
        texts.readingText = QStringLiteral(" 20.0"); // arc unlit unless a test says otherwise
        texts.dateTimeText = QStringLiteral("01/02/2024 10:20:30");
        texts.recordCountText = QStringLiteral("0");
    }

    QImage Draw() const
    {
        QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        // A colour foreign to the meter: any pixel the painter leaves uncovered differs from the
        // face and is noticed.
        canvas.fill(Qt::magenta);
        QPainter p(&canvas);
        DrawMeter(p, art, texts, font, kCanvasHeight);
        return canvas;
    }

    // Bounding box of the pixels that differ from the face within region.
    std::optional<QRect> Changed(const QImage &canvas, const QRect &region) const
    {
        // Stays empty when nothing differs, otherwise grows with each differing pixel. Pixels (3,
        // 5) and (10, 8) give left 3, top 5, right 10 and bottom 8, edges included.
        std::optional<QRect> box;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (canvas.pixel(x, y) != background.pixel(x, y))
                    box = box ? box->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        return box;
    }

    MeterArt art;
    QFont font;
    QImage background;
    LiveTexts texts;
};

TEST_F(MeterDrawingTest, ArcLightsSegmentsAndDotsUpToTheReading)
{
    // The last lit segment for each reading, -1 for none. The values fit a step of 2 dB from 30,
    // with the reading cut to whole dB and halves rounded up: 65.3 gives 35 / 2 = 17.5, so 18, and
    // 130 gives 50, where the scale ends.
    const struct {
        const char *reading;
        int last;
    } cases[] = {{" 30.0", 0}, {" 30.9", 0}, {" 31.0", 1}, {" 65.3", 18}, {"130.0", 50}, {"131.0", 50},
                 {"999.9", 50}, {" 27.0", -1}, {" 12.5", -1}};
    for (const auto &c : cases) {
        texts.readingText = QString::fromLatin1(c.reading);
        const QImage canvas = Draw();
        for (int i = 0; i < kMeterSegmentCount; ++i) {
            const MeterLine &s = kMeterSegments[static_cast<std::size_t>(i)];
            const QRgb mid = canvas.pixel((s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2);
            EXPECT_EQ(IsDark(mid), i <= c.last) << "reading " << c.reading << " segment " << i;
        }
        // Dot k belongs to segment k * kMeterDotEvery and lights together with it, so the same
        // limit decides both.
        for (int k = 0; k < kMeterDotCount; ++k) {
            const MeterPoint &d = kMeterDots[static_cast<std::size_t>(k)];
            EXPECT_EQ(IsDark(canvas.pixel(d.x, d.y)), k * kMeterDotEvery <= c.last) << "reading " << c.reading << " dot " << k;
        }
    }
}

TEST_F(MeterDrawingTest, ArcBelowTheScaleLeavesTheFaceUntouched)
{
    texts.readingText = QStringLiteral(" 26.9");
    const QImage canvas = Draw();
    // Rows 40 to 115, which end just above the clock cells at row 117, so the clock's own drawing
    // does not count as a change.
    EXPECT_FALSE(Changed(canvas, QRect(0, 40, kCanvasWidth, 76)).has_value());
}

TEST_F(MeterDrawingTest, ClockCellsAreCopiedFromTheSmallStrip)
{
    texts.dateTimeText = QStringLiteral("31/12/2023 23:59:07");
    const QImage canvas = Draw();
    const QImage strip = art.SmallDigits().convertToFormat(QImage::Format_RGB32);
    // Only the time is drawn here: 23:59:07. A digit's cell begins at 19 times its value in the
    // strip, and the colon follows the ten digits at 190. Each x is the previous one plus that
    // cell's width: 132 + 19 = 151, then 151 + 13 = 164 after the colon.
    const struct {
        int x, stripX, width;
    } cells[] = {{113, 2 * 19, 19}, {132, 3 * 19, 19}, {151, 190, 13}, {164, 5 * 19, 19},
                 {183, 9 * 19, 19}, {202, 190, 13},  {215, 0, 19},     {234, 7 * 19, 19}};
    for (const auto &c : cells)
        EXPECT_EQ(canvas.copy(c.x, 117, c.width, 37), strip.copy(c.stripX, 0, c.width, 37)) << "cell at " << c.x;
}

TEST_F(MeterDrawingTest, ReadingCellsUseTheLargeStripWithWhiteTransparent)
{
    const QImage strip = art.LargeDigits().convertToFormat(QImage::Format_RGB32);
    const QRgb lcd = 0xFF000000u | kLcdColour;
    // What a cell must look like: the strip's pixels, the panel colour where the strip is white.
    auto expectedCell = [&](int digit) {
        QImage cell = strip.copy(58 * digit, 0, 58, 120);
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) == 0xFFFFFFFFu)
                    cell.setPixel(x, y, lcd);
        return cell;
    };
    // The four boxes take the text without its point, so " 65.3" gives blank, 6, 5, 3. The point
    // stands 22 pixels left of the last box: 234 - 22 = 212.
    const struct {
        const char *text;
        int digits[4]; // -1: blank box
        int pointX;
    } cases[] = {{" 65.3", {-1, 6, 5, 3}, 212}, {"130.0", {1, 3, 0, 0}, 212}};
    // Boxes are 69 pixels apart and 58 wide, which leaves gaps of 11.
    const int boxX[4] = {27, 96, 165, 234};
    for (const auto &c : cases) {
        texts.readingText = QString::fromLatin1(c.text);
        const QImage canvas = Draw();
        for (int i = 0; i < 4; ++i) {
            const QImage box = canvas.copy(boxX[i], 168, 58, 120);
            if (c.digits[i] < 0) {
                QImage blank(58, 120, QImage::Format_RGB32);
                blank.fill(lcd);
                EXPECT_EQ(box, blank) << c.text << " box " << i;
            } else {
                EXPECT_EQ(box, expectedCell(c.digits[i])) << c.text << " box " << i;
            }
        }
        // White strip pixels are transparent and prove nothing, so only inked ones are compared
        // and counted. The point's cell overlaps the third box, which ends at 222, but its ink
        // begins at 212 + 11 = 223, so the box comparison above still holds.
        int pointPixels = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb s = strip.pixel(580 + x, y);
                if (s == 0xFFFFFFFFu)
                    continue;
                ++pointPixels;
                ASSERT_EQ(canvas.pixel(c.pointX + x, 170 + y), s) << c.text << " point pixel " << x << "," << y;
            }
        EXPECT_GT(pointPixels, 20);
    }
}

TEST_F(MeterDrawingTest, AnnunciatorsStandWhereTheirFlagsPutThem)
{
    // In these cases an odd speed code moves the speed text from 182 to 242, and an odd weighting
    // code moves the weighting text from 308 to 320. Under and over are switched separately to
    // show that neither depends on the other.
    const struct {
        int speed, weighting, under, over;
        int speedLeft, weightingLeft;
    } cases[] = {{0, 0, 1, 1, 182, 308}, {1, 1, 0, 0, 242, 320}, {3, 2, 1, 0, 242, 308}, {2, 3, 0, 1, 182, 320}};
    for (const auto &c : cases) {
        texts.speedCode = c.speed;
        texts.weightingCode = c.weighting;
        texts.underFlag = c.under;
        texts.overFlag = c.over;
        const QImage canvas = Draw();
        // Each text is looked for in a region of its own, so a change found there can be put down
        // to that text alone.
        const auto under = Changed(canvas, QRect(0, 0, 150, 30));
        ASSERT_EQ(under.has_value(), c.under != 0);
        if (under) {
            EXPECT_GE(under->left(), 2);
            EXPECT_LE(under->left(), 4);
            EXPECT_GE(under->top(), 4);
        }
        const auto speed = Changed(canvas, QRect(150, 0, 150, 30));
        ASSERT_TRUE(speed.has_value());
        // Up to three pixels are allowed, since a glyph's ink may begin a little right of where
        // its text is placed.
        EXPECT_GE(speed->left(), c.speedLeft);
        EXPECT_LE(speed->left(), c.speedLeft + 3);
        const auto over = Changed(canvas, QRect(310, 0, 54, 30));
        ASSERT_EQ(over.has_value(), c.over != 0);
        if (over) {
            EXPECT_GE(over->right(), 356); // right-aligned to the canvas edge
        }
        const auto weighting = Changed(canvas, QRect(296, 230, 68, 34));
        ASSERT_TRUE(weighting.has_value());
        EXPECT_GE(weighting->left(), c.weightingLeft);
        EXPECT_LE(weighting->left(), c.weightingLeft + 3);
        EXPECT_GE(weighting->top(), 238);
    }
}

TEST_F(MeterDrawingTest, RecordCountIsRightAlignedAtTheBottom)
{
    // The same region serves both drawings, so the two boxes can be compared directly.
    const QRect bottom(150, 300, kCanvasWidth - 150, kCanvasHeight - 300);
    texts.recordCountText = QStringLiteral("5");
    const auto shortText = Changed(Draw(), bottom);
    texts.recordCountText = QStringLiteral("32512");
    const auto longText = Changed(Draw(), bottom);
    ASSERT_TRUE(shortText && longText);
    for (const QRect &r : {*shortText, *longText}) {
        EXPECT_GE(r.right(), 356);
        EXPECT_GE(r.top(), 305);
        EXPECT_LE(r.top(), 312);
    }
    EXPECT_GE(longText->left(), 182);
    // With the right edge held, the four extra digits must push the left edge outwards by more
    // than 30 pixels; left-aligned text would not.
    EXPECT_GT(shortText->left(), longText->left() + 30);
}

} // namespace
