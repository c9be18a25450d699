#include "FaceArt.h"

#include "LcdArt.h"
#include "MeterTables.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace FaceArt {

namespace {

using MeterGeom::kFaceCanvasOrigin;

// Face coordinates of a canvas point.
QPointF OnFace(double x, double y) { return {x + kFaceCanvasOrigin.x, y + kFaceCanvasOrigin.y}; }

// The glass reaches 4 pixels beyond the canvas on every side.
const QRectF kGlass(kFaceCanvasOrigin.x - 4, kFaceCanvasOrigin.y - 4, MeterGeom::kCanvasWidth + 8,
                    MeterGeom::kCanvasHeight + 8);

QFont LegendFont(double pixels, int weight = QFont::Bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qRound(pixels));
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void DrawCasing(QPainter &p)
{
    // Soft shadow under the casing, built from a few widening translucent outlines.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawRoundedRect(QRectF(2.5 - i * 0.5, 3.5 - i * 0.5, 412 + i, 392 + i), 28 + i, 28 + i);
    }
    const QRectF body(0.5, 0.5, 412, 392);
    QLinearGradient shell(0, 0, 0, body.bottom());
    shell.setColorAt(0.0, QColor(222, 224, 227));
    shell.setColorAt(0.5, QColor(192, 195, 199));
    shell.setColorAt(1.0, QColor(150, 153, 158));
    p.setBrush(shell);
    p.setPen(QPen(QColor(92, 95, 100), 1.0));
    p.drawRoundedRect(body, 28, 28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.0));
    p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 26.5, 26.5);

    // The sunken ring the display sits in: dark at the top, catching light at the bottom.
    const QRectF recess = kGlass.adjusted(-11, -12, 11, 11);
    QLinearGradient ring(0, recess.top(), 0, recess.bottom());
    ring.setColorAt(0.0, QColor(128, 131, 136));
    ring.setColorAt(1.0, QColor(236, 238, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawRoundedRect(recess, 16, 16);

    // The black bezel round the glass.
    const QRectF bezel = kGlass.adjusted(-6, -6, 6, 6);
    QLinearGradient dark(0, bezel.top(), 0, bezel.bottom());
    dark.setColorAt(0.0, QColor(40, 43, 46));
    dark.setColorAt(1.0, QColor(74, 78, 82));
    p.setBrush(dark);
    p.drawRoundedRect(bezel, 9, 9);

    // Model legend engraved in the casing below the display.
    p.setFont(LegendFont(9.5));
    const QRectF legend(0, recess.bottom() + 1, 412, 392 - recess.bottom() - 2);
    const QString text = QStringLiteral("ZN-504   SOUND LEVEL DATA LOGGER");
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(legend.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(QColor(70, 73, 78));
    p.drawText(legend, Qt::AlignCenter, text);
}

void DrawGlass(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(LcdArt::Glass());
    p.drawRect(kGlass);
    // Shadow thrown by the bezel on the top and left of the glass.
    QLinearGradient top(0, kGlass.top(), 0, kGlass.top() + 7);
    top.setColorAt(0.0, QColor(0, 0, 0, 70));
    top.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(top);
    p.drawRect(QRectF(kGlass.left(), kGlass.top(), kGlass.width(), 7));
    QLinearGradient left(kGlass.left(), 0, kGlass.left() + 6, 0);
    left.setColorAt(0.0, QColor(0, 0, 0, 55));
    left.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(left);
    p.drawRect(QRectF(kGlass.left(), kGlass.top(), 6, kGlass.height()));
    // A faint sheen across the upper part of the glass, gone before the clock line, so every
    // box the meter fills with the LCD colour sits on plain LCD colour.
    QLinearGradient sheen(0, kGlass.top(), 0, OnFace(0, 100).y());
    sheen.setColorAt(0.0, QColor(255, 255, 255, 34));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRect(QRectF(kGlass.left(), kGlass.top(), kGlass.width(), OnFace(0, 100).y() - kGlass.top()));
}

// The unlit bar graph with its printed scale.
void DrawArc(QPainter &p)
{
    QPen ghost(LcdArt::Ghost(), MeterGeom::kArcPenWidth);
    ghost.setCapStyle(Qt::FlatCap);
    p.setPen(ghost);
    for (const MeterLine &s : kMeterSegments)
        p.drawLine(OnFace(s.x0, s.y0), OnFace(s.x1, s.y1));
    p.setPen(Qt::NoPen);
    p.setBrush(LcdArt::Ghost());
    for (const MeterPoint &d : kMeterDots)
        p.drawEllipse(OnFace(d.x, d.y), 3.2, 3.2);

    // A printed base line just inside the bars' inner ends: the circle through the inner
    // ends of the first, middle and last short bars, drawn from the first bar to the last.
    auto inner = [](int i) {
        const MeterLine &s = kMeterSegments[static_cast<std::size_t>(i)];
        return QPointF(s.x1, s.y1);
    };
    const QPointF a = inner(1), b = inner(kMeterSegmentCount / 2 - 1), e = inner(kMeterSegmentCount - 2);
    const double det = 2.0 * (a.x() * (b.y() - e.y()) + b.x() * (e.y() - a.y()) + e.x() * (a.y() - b.y()));
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(), e2 = e.x() * e.x() + e.y() * e.y();
    const QPointF centre((a2 * (b.y() - e.y()) + b2 * (e.y() - a.y()) + e2 * (a.y() - b.y())) / det,
                         (a2 * (e.x() - b.x()) + b2 * (a.x() - e.x()) + e2 * (b.x() - a.x())) / det);
    const double radius = std::hypot(a.x() - centre.x(), a.y() - centre.y()) - 4.0;
    auto angleOf = [&centre](QPointF pt) { return qRadiansToDegrees(std::atan2(centre.y() - pt.y(), pt.x() - centre.x())); };
    const double from = angleOf(inner(0)) + 0.6, to = angleOf(inner(kMeterSegmentCount - 1)) - 0.6;
    const QPointF centreOnFace = OnFace(centre.x(), centre.y());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LcdArt::Ink(), 1.3));
    p.drawArc(QRectF(centreOnFace.x() - radius, centreOnFace.y() - radius, 2 * radius, 2 * radius),
              qRound(to * 16), qRound((from - to) * 16));

    p.setFont(LegendFont(13));
    p.setPen(LcdArt::Ink());
    for (int k = 0; k < kMeterDotCount; ++k) {
        const MeterPoint &d = kMeterDots[static_cast<std::size_t>(k)];
        const MeterLine &s = kMeterSegments[static_cast<std::size_t>(k * kMeterDotEvery)];
        const double dx = s.x0 - s.x1, dy = s.y0 - s.y1, len = std::hypot(dx, dy);
        const QPointF c = OnFace(d.x + dx / len * 14.0, d.y + dy / len * 14.0);
        p.drawText(QRectF(c.x() - 20, c.y() - 9, 40, 18), Qt::AlignCenter, QString::number(30 + 20 * k));
    }
}

void DrawPlaceholders(QPainter &p)
{
    // Clock 88:88:88 unlit, then its legend.
    double x = MeterGeom::kClockOrigin.x;
    const double y = MeterGeom::kClockOrigin.y;
    for (int i = 0; i < 8; ++i) {
        if (i == 2 || i == 5) {
            LcdArt::DrawSmallColon(p, OnFace(x, y), false);
            x += MeterGeom::kSmallColonWidth;
        } else {
            LcdArt::DrawSmallDigit(p, OnFace(x, y), -1);
            x += MeterGeom::kSmallDigitWidth;
        }
    }
    p.setFont(LegendFont(13));
    p.setPen(LcdArt::Ink());
    p.drawText(OnFace(x + 6, y + 32), QStringLiteral("TIME"));

    // Reading 188.8 unlit.
    const double rx = MeterGeom::kReadingOrigin.x, ry = MeterGeom::kReadingOrigin.y;
    const double pitch = MeterGeom::kReadingPitch;
    LcdArt::DrawLargeDigit(p, OnFace(rx, ry), -2);
    LcdArt::DrawLargeDigit(p, OnFace(rx + pitch, ry), -1);
    LcdArt::DrawLargeDigit(p, OnFace(rx + 2 * pitch, ry), -1);
    LcdArt::DrawLargePoint(p, OnFace(rx + 3 * pitch + MeterGeom::kPointShiftX, MeterGeom::kPointY), false);
    LcdArt::DrawLargeDigit(p, OnFace(rx + 3 * pitch, ry), -1);

    // Unit, below where the meter writes the weighting letter.
    p.setFont(LegendFont(24, QFont::Black));
    p.drawText(OnFace(MeterGeom::kWeightingOrigin.x - 2, ry + 114), QStringLiteral("dB"));
}

} // namespace

QImage MeterFace()
{
    QImage face(MeterGeom::kFaceWidth, MeterGeom::kFaceHeight, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawCasing(p);
    DrawGlass(p);
    DrawArc(p);
    DrawPlaceholders(p);
    p.end();
    return face;
}

QImage BackgroundTile()
{
    // Horizontal brushing: each row a slightly different grey, with a faint ripple that
    // repeats exactly across the tile's width so tiles meet without a seam.
    QImage tile(MeterGeom::kTileWidth, MeterGeom::kTileHeight, QImage::Format_RGB32);
    std::uint32_t seed = 0x2545F491u;
    for (int y = 0; y < tile.height(); ++y) {
        seed = seed * 1664525u + 1013904223u;
        const int row = static_cast<int>((seed >> 24) % 7) - 3 + ((y % 2) ? -2 : 1);
        for (int x = 0; x < tile.width(); ++x) {
            const double ripple = 1.5 * std::sin(2.0 * M_PI * (x + 3 * y) / tile.width());
            const int g = 214 + row + qRound(ripple);
            tile.setPixel(x, y, qRgb(g - 2, g, g + 3));
        }
    }
    return tile;
}

} // namespace FaceArt
