/*
 * Wraps the painter for fills, outlines, pens and boxed text, with colours converted on the way.
 * Outlines are built from fills, so both follow the same half-open rectangles. PlainImage decides
 * whether a caller may write pixels itself or must go through the painter.
 */
#include "TrendPainting.h"

#include "TrendDefaults.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

Qt::PenStyle ToQtPenStyle(int style)
{
    // Unlisted values draw solid.
    switch (style) {
    case kPenDash: return Qt::DashLine;
    case kPenDot: return Qt::DotLine;
    case kPenDashDot: return Qt::DashDotLine;
    case kPenDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QPen TrendPen(TrendColor color, int width, int style)
{
    // Width 0 would give Qt's cosmetic pen, which ignores the transform's scale, so at least 1 is
    // used.
    QPen pen(ToQColor(color), std::max(width, 1), ToQtPenStyle(style));
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void FillRect(QPainter& painter, const TrendRect& rect, TrendColor color)
{
    // Empty or inverted rectangles draw nothing.
    if (rect.Width() > 0 && rect.Height() > 0)
        painter.fillRect(rect.ToQRect(), ToQColor(color));
}

void DrawOutline(QPainter& painter, const TrendRect& r, TrendColor color)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // Four one-pixel strips: exact on every surface, whatever the pen rules.
    FillRect(painter, {r.left, r.top, r.right, r.top + 1}, color);
    // Right and bottom are exclusive: for a bottom of 15 this strip is row 14.
    FillRect(painter, {r.left, r.bottom - 1, r.right, r.bottom}, color);
    FillRect(painter, {r.left, r.top, r.left + 1, r.bottom}, color);
    FillRect(painter, {r.right - 1, r.top, r.right, r.bottom}, color);
}

void DrawBoxText(QPainter& painter, const TrendRect& box, Qt::Alignment align, const QString& text,
                 TrendColor color, bool clip)
{
    if (text.isEmpty())
        return;
    painter.setPen(ToQColor(color));
    int flags = int(align) | Qt::TextSingleLine;
    if (!clip)
        flags |= Qt::TextDontClip;
    painter.drawText(box.ToQRect(), flags, text);
}

QImage* PlainImage(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    // The device type tested above makes this cast valid.
    QImage* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // An opaque colour is the same 32-bit word in these three formats, because premultiplying by
    // full alpha changes nothing.
    const bool plainFormat = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
    // An image sharing its pixels with a copy would be copied on the first write,
    // away from the painter.
    if (!plainFormat || !image->isDetached() || image->devicePixelRatio() != 1.0 ||
        !painter.deviceTransform().isIdentity() || painter.opacity() != 1.0 ||
        painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}
