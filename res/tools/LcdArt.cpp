#include "LcdArt.h"

#include "MeterTables.h"
#include "SevenSegment.h"

#include <QPainter>

namespace LcdArt {

namespace {

constexpr double kSlant = 0.07;

SegmentStyle SmallStyle()
{
    return {3.0, 0.55, kSlant, Ink(), Ghost()};
}

SegmentStyle LargeStyle()
{
    return {9.5, 1.3, kSlant, Ink(), Ghost()};
}

// Where a digit's bars sit inside its cell.
constexpr double kSmallInsetX = 3.5, kSmallInsetY = 4.0;
constexpr double kLargeInsetX = 6.5, kLargeInsetY = 6.0;
// Centre of the decimal point within its cell: right part of the cell, bottom of the digits
// (the point cell is drawn 2 pixels lower than the digit boxes).
constexpr double kPointCentreX = 15.5;
constexpr double kPointSize = 6.5;
constexpr double kPointBottomY = 112.0;

} // namespace

QColor Glass() { return QColor::fromRgb(MeterGeom::kLcdColour); }
QColor Ghost() { return QColor(164, 198, 182); }
QColor Ink() { return QColor(18, 24, 22); }

void DrawSmallDigit(QPainter &painter, QPointF origin, int digit)
{
    const QRectF box(origin.x() + kSmallInsetX, origin.y() + kSmallInsetY,
                     MeterGeom::kSmallDigitWidth - 2 * kSmallInsetX, MeterGeom::kSmallCellHeight - 2 * kSmallInsetY);
    DrawSegments(painter, box, digit < 0 ? 0u : SegmentsOfDigit(digit), SmallStyle());
}

void DrawSmallColon(QPainter &painter, QPointF origin, bool lit)
{
    const double cx = origin.x() + MeterGeom::kSmallColonWidth / 2.0;
    const double pivot = origin.y() + MeterGeom::kSmallCellHeight / 2.0;
    for (double dy : {12.5, 25.0}) {
        const double cy = origin.y() + dy;
        DrawSegmentDot(painter, cx, cy, 3.4, kSlant, pivot, lit ? Ink() : Ghost());
    }
}

void DrawLargeDigit(QPainter &painter, QPointF origin, int digit)
{
    const QRectF box(origin.x() + kLargeInsetX, origin.y() + kLargeInsetY,
                     MeterGeom::kLargeDigitWidth - 2 * kLargeInsetX, MeterGeom::kLargeCellHeight - 2 * kLargeInsetY);
    SegmentStyle style = LargeStyle();
    unsigned lit = digit >= 0 ? SegmentsOfDigit(digit) : 0u;
    if (digit == -2) { // the leading half digit of the placeholder: only its "1" bars exist
        style.lit = Ghost();
        style.unlit = QColor();
        lit = SegmentsOfDigit(1);
    }
    DrawSegments(painter, box, lit, style);
}

void DrawLargePoint(QPainter &painter, QPointF origin, bool lit)
{
    // The digits lean about their box centre, which is 2 pixels above the point cell's centre.
    const double pivot = origin.y() + MeterGeom::kLargeCellHeight / 2.0 - 2.0;
    const double cy = origin.y() + kPointBottomY - kPointSize / 2.0;
    const double cx = origin.x() + kPointCentreX + kSlant * (cy - pivot); // leaned centre lands on kPointCentreX
    DrawSegmentDot(painter, cx, cy, kPointSize, kSlant, pivot, lit ? Ink() : Ghost());
}

QImage SmallDigitStrip()
{
    QImage strip(MeterGeom::kSmallStripWidth, MeterGeom::kSmallStripHeight, QImage::Format_RGB32);
    strip.fill(Glass());
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int d = 0; d <= 9; ++d)
        DrawSmallDigit(p, QPointF(d * MeterGeom::kSmallDigitWidth, 0), d);
    DrawSmallColon(p, QPointF(MeterGeom::kSmallColonX, 0), true);
    return strip;
}

QImage LargeDigitStrip()
{
    // Drawn on the LCD colour so that the smoothed edges blend into the panel, then the
    // untouched panel pixels become the white that the meter treats as transparent.
    QImage strip(MeterGeom::kLargeStripWidth, MeterGeom::kLargeStripHeight, QImage::Format_RGB32);
    strip.fill(Glass());
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        for (int d = 0; d <= 9; ++d)
            DrawLargeDigit(p, QPointF(d * MeterGeom::kLargeDigitWidth, 0), d);
        DrawLargePoint(p, QPointF(MeterGeom::kLargePointX, 0), true);
    }
    const QRgb glass = Glass().rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if (line[x] == glass)
                line[x] = qRgb(255, 255, 255);
    }
    return strip;
}

} // namespace LcdArt
