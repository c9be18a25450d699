/*
 * Computes what the meter shows and where, without drawing anything. A reading passes from
 * LastLitSegmentOfText through LastLitSegment, and LitDotCount turns the segment into dots, with
 * -1 standing for nothing lit. Texts become lists of positioned glyphs, and codes and flags become
 * annunciators. PlaceFace centres the face in the meter area and yields the meterX that
 * CanvasOrigin turns into the canvas position.
 */
#include "MeterGeometry.h"

#include <cmath>

using namespace MeterGeom;

int LastLitSegment(double reading)
{
    // A segment covers 2 dB, and the added half rounds to the nearest: 65 gives 18, 64.9 gives 17.
    // Because trunc cuts toward zero, 28 gives -0.5 and still lights segment 0, while 27 gives -1.
    const double n = std::trunc((reading - 30.0) * 0.5 + 0.5);
    if (n < 0.0)
        return -1; // the scale begins at 30 dB: nothing to light below it
    // The cap is applied while n is still a double, so a very large reading cannot overflow the
    // cast to int.
    return n > kMeterSegmentCount - 1 ? kMeterSegmentCount - 1 : static_cast<int>(n);
}

int LastLitSegmentOfText(const QString &readingText)
{
    bool ok = false;
    const double v = readingText.trimmed().toDouble(&ok);
    // Text that is not a number counts as 0.0, which lies below the scale and lights nothing.
    return LastLitSegment(ok ? v : 0.0);
}

int LitDotCount(int lastSegment)
{
    // Segment 0 already has a dot, hence the + 1. The -1 needs its own test, because with a
    // spacing above 1 it would divide to 0 and count one dot.
    return lastSegment < 0 ? 0 : lastSegment / kMeterDotEvery + 1;
}

std::vector<MeterGlyph> ClockGlyphs(const QString &dateTimeText)
{
    std::vector<MeterGlyph> glyphs;
    int x = kClockOrigin.x;
    // Characters before kClockFirstChar are skipped, and a text that ends before it gives an empty
    // list.
    for (qsizetype i = kClockFirstChar; i < dateTimeText.size(); ++i) {
        const QChar c = dateTimeText.at(i);
        if (c == QLatin1Char(':')) {
            glyphs.push_back({MeterGlyph::Separator, -1, x, kClockOrigin.y});
            x += kSmallColonWidth;
            continue;
        }
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        glyphs.push_back({digit ? MeterGlyph::Digit : MeterGlyph::Blank, digit ? c.unicode() - '0' : -1, x,
                          kClockOrigin.y});
        // A blank advances as far as a digit, so the characters after it keep their places.
        x += kSmallDigitWidth;
    }
    return glyphs;
}

std::vector<MeterGlyph> ReadingGlyphs(const QString &readingText)
{
    std::vector<MeterGlyph> glyphs;
    int x = kReadingOrigin.x;
    for (const QChar c : readingText) {
        if (c == QLatin1Char('.')) {
            // The point takes no cell of its own: it is placed relative to the next cell and x
            // stays, so "65.3" takes three pitches.
            glyphs.push_back({MeterGlyph::Separator, -1, x + kPointShiftX, kPointY});
            continue;
        }
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        glyphs.push_back({digit ? MeterGlyph::Digit : MeterGlyph::Blank, digit ? c.unicode() - '0' : -1, x,
                          kReadingOrigin.y});
        x += kReadingPitch;
    }
    return glyphs;
}

MeterAnnunciators AnnunciatorsOf(const LiveTexts &texts, int canvasHeight)
{
    MeterAnnunciators a;
    // The remainder picks both the letter and its place: codes 0 and 2 give A at the origin, 1 and
    // 3 give C one step further.
    const int w = texts.weightingCode % 2;
    a.weighting = w == 0 ? QStringLiteral("A") : QStringLiteral("C");
    a.weightingAt = QPoint(kWeightingOrigin.x + kWeightingStep * w, kWeightingOrigin.y);
    const int s = texts.speedCode % 2;
    a.speed = s == 0 ? QStringLiteral("FAST") : QStringLiteral("SLOW");
    a.speedAt = QPoint(kSpeedOrigin.x + kSpeedStep * s, kSpeedOrigin.y);
    a.under = texts.underFlag != 0;
    a.over = texts.overFlag != 0;
    a.underAt = QPoint(kUnderOrigin.x, kUnderOrigin.y);
    a.overBox = QRect(kOverBox.x, kOverBox.y, kOverBox.w, kOverBox.h);
    a.record = QStringLiteral("REC:%1").arg(texts.recordCountText);
    // Measured from the bottom edge, so the box moves with the canvas height; its width runs to
    // the right edge of the canvas.
    a.recordBox = QRect(kRecordBoxLeft, canvasHeight - kRecordBoxHeight, kCanvasWidth - kRecordBoxLeft, kRecordBoxHeight);
    return a;
}

FacePlacement PlaceFace(const QRect &meterArea, int currentMeterX)
{
    FacePlacement placement;
    placement.meterX = currentMeterX;
    // Halved toward zero: an area one pixel narrower than the face still takes it at d = 0.
    const int d = (meterArea.width() - kFaceWidth) / 2;
    // When the face does not fit it is not drawn, and meterX keeps the caller's value, so the
    // canvas stays where it was across.
    if (d < 0)
        return placement;
    placement.drawFace = true;
    placement.meterX = d + kFaceCanvasOrigin.x;
    placement.faceAt = QPoint(meterArea.left() + d, meterArea.top() + kFaceTopInArea);
    return placement;
}

QPoint CanvasOrigin(const QRect &meterArea, int meterX)
{
    return {meterArea.left() + meterX, meterArea.top() + kCanvasTopInArea};
}
