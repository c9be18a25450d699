/*
 * Paints the meter picture in layers, using cell positions and flags worked out by the geometry
 * functions. DrawMeter calls the layers in order, and the background must come first because it
 * replaces the canvas pixels the later layers draw on. Each layer that changes the painter's state
 * saves and restores it, so no pen, font or composition mode leaks into the next.
 */
#include "MeterPainter.h"

#include "MeterArt.h"
#include "MeterGeometry.h"

#include <QPainter>

using namespace MeterGeom;

namespace {

QColor Lcd() { return QColor::fromRgb(kLcdColour); }

} // namespace

void DrawMeter(QPainter &painter, const MeterArt &art, const LiveTexts &texts, const QFont &textFont, int canvasHeight)
{
    DrawMeterBackground(painter, art, canvasHeight);
    // The arc is driven by the reading's text, not a number: text that is no number counts as 0,
    // below the scale, and lights nothing.
    DrawMeterArc(painter, LastLitSegmentOfText(texts.readingText));
    DrawMeterClock(painter, art, texts.dateTimeText);
    DrawMeterReading(painter, art, texts.readingText);
    DrawMeterTexts(painter, texts, textFont, canvasHeight);
}

void DrawMeterBackground(QPainter &painter, const MeterArt &art, int canvasHeight)
{
    painter.save();
    // Source replaces the old pixels, alpha included, instead of blending, so nothing of the
    // previous picture shows through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), art.Face(), QRect(kFaceCanvasOrigin.x, kFaceCanvasOrigin.y, kCanvasWidth, canvasHeight));
    painter.restore();
}

void DrawMeterArc(QPainter &painter, int lastSegment)
{
    if (lastSegment < 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, kArcPenWidth);
    // Qt's default square cap would lengthen each segment by half the pen width at both ends and
    // narrow the gaps between them.
    pen.setCapStyle(Qt::FlatCap);
    // Keeps the index inside the segment table. A reading of 70 dB gives trunc(40 * 0.5 + 0.5) =
    // 20, so segments 0 to 20 light, with dots 0, 1 and 2.
    const int last = std::min(lastSegment, kMeterSegmentCount - 1);
    for (int i = 0; i <= last; ++i) {
        if (i % kMeterDotEvery == 0) {
            // The dot's box is (x - 2, y - 2) to (x + 2, y + 2), outlined with the same wide pen.
            const MeterPoint &dot = kMeterDots[static_cast<std::size_t>(i / kMeterDotEvery)];
            painter.setPen(pen);
            painter.setBrush(Qt::black);
            // The outline straddles the ellipse's edge, so a radius of 2 with a 3 pixel pen
            // blackens 3.5 pixels from the centre.
            painter.drawEllipse(QPointF(dot.x, dot.y), kDotRadius, kDotRadius);
            painter.setBrush(Qt::NoBrush);
        }
        const MeterLine &s = kMeterSegments[static_cast<std::size_t>(i)];
        painter.setPen(pen);
        painter.drawLine(QPointF(s.x0, s.y0), QPointF(s.x1, s.y1));
    }
    painter.restore();
}

void DrawMeterClock(QPainter &painter, const MeterArt &art, const QString &dateTimeText)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const MeterGlyph &g : ClockGlyphs(dateTimeText)) {
        if (g.kind == MeterGlyph::Separator) {
            painter.drawImage(QPoint(g.x, g.y), art.SmallDigits(), QRect(kSmallColonX, 0, kSmallColonWidth, kSmallCellHeight));
            continue;
        }
        // For a blank this fill is all that is drawn; a digit's opaque cell then covers it
        // completely.
        painter.fillRect(QRect(g.x, g.y, kSmallDigitWidth, kSmallCellHeight), Lcd());
        if (g.kind == MeterGlyph::Digit)
            painter.drawImage(QPoint(g.x, g.y), art.SmallDigits(),
                              QRect(kSmallDigitWidth * g.digit, 0, kSmallDigitWidth, kSmallCellHeight));
    }
    painter.restore();
}

void DrawMeterReading(QPainter &painter, const MeterArt &art, const QString &readingText)
{
    painter.save();
    // The keyed strip needs blending: Source would copy its transparent pixels over the panel
    // colour filled in below.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const MeterGlyph &g : ReadingGlyphs(readingText)) {
        // The point is laid over what is already there without a fill, which would blot out the
        // pixels around it.
        if (g.kind == MeterGlyph::Separator) {
            painter.drawImage(QPoint(g.x, g.y), art.LargeDigitsKeyed(),
                              QRect(kLargePointX, 0, kLargePointWidth, kLargeCellHeight));
            continue;
        }
        painter.fillRect(QRect(g.x, g.y, kLargeDigitWidth, kLargeCellHeight), Lcd());
        if (g.kind == MeterGlyph::Digit)
            painter.drawImage(QPoint(g.x, g.y), art.LargeDigitsKeyed(),
                              QRect(kLargeDigitWidth * g.digit, 0, kLargeDigitWidth, kLargeCellHeight));
    }
    painter.restore();
}

void DrawMeterTexts(QPainter &painter, const LiveTexts &texts, const QFont &textFont, int canvasHeight)
{
    const MeterAnnunciators a = AnnunciatorsOf(texts, canvasHeight);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(textFont);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Measured after setFont, since the height must be that of textFont.
    const int line = painter.fontMetrics().height();
    // Texts hang from their top-left corner, as cells of the font's line height.
    auto drawAt = [&](QPoint at, const QString &text) {
        painter.drawText(QRect(at.x(), at.y(), kCanvasWidth, line), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    drawAt(a.weightingAt, a.weighting);
    drawAt(a.speedAt, a.speed);
    if (a.under)
        drawAt(a.underAt, QStringLiteral("UNDER"));
    if (a.over)
        painter.drawText(a.overBox, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("OVER"));
    // Right alignment holds the text's right edge still, so a longer count grows to the left.
    painter.drawText(a.recordBox, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, a.record);
    painter.restore();
}
