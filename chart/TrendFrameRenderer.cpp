/*
 * Paints what surrounds the curves: margins, plot border, focus rings, the read-out row and the
 * cross hair. The functions keep no state and paint in call order, so later fills cover earlier
 * ones. The cross hair differs in that it inverts the pixels already there, so it belongs on top
 * of a finished picture.
 */
#include "TrendFrameRenderer.h"

#include "TrendDefaults.h"
#include "TrendPainting.h"

#include <QPainter>

void DrawMargins(QPainter& painter, const TrendRect& c, const TrendMargins& m, TrendColor frame)
{
    // The side bands stop at the top and bottom bands, which run the full width and take the
    // corners.
    FillRect(painter, {c.left, c.top + m.top, c.left + m.left, c.bottom - m.bottom}, frame);
    FillRect(painter, {c.right - m.right, c.top + m.top, c.right, c.bottom - m.bottom}, frame);
    FillRect(painter, {c.left, c.top, c.right, c.top + m.top}, frame);
    FillRect(painter, {c.left, c.bottom - m.bottom, c.right, c.bottom}, frame);
}

void DrawBorder(QPainter& painter, const TrendRect& plot, TrendColor border)
{
    DrawOutline(painter, plot.Inflated(TrendSizes::kBorderWidth), border);
}

void DrawFocusFrame(QPainter& painter, const TrendRect& plot, TrendColor border, TrendColor frame,
                    bool focused)
{
    const TrendColor focus = TrendFocusColor(border);
    // Both rings are drawn in either state, so losing the focus paints over the focus colour. The
    // inner one lies where DrawBorder puts its outline.
    DrawOutline(painter, plot.Inflated(1), focused ? focus : border);
    DrawOutline(painter, plot.Inflated(2), focused ? focus : frame);
}

void DrawReadout(QPainter& painter, const TrendReadout& r, TrendColor frame)
{
    using namespace TrendColors;
    FillRect(painter, r.strip, frame);

    FillRect(painter, r.x.name, kReadoutName);
    DrawBoxText(painter, r.x.name, Qt::AlignCenter, r.x.nameText, kReadoutText, true);
    DrawOutline(painter, r.x.name.Inflated(1), kReadoutOutline);
    // The fill covers the outline's pixels too, so the outline has to follow it.
    FillRect(painter, r.x.value.Inflated(1), kReadoutValue);
    DrawOutline(painter, r.x.value.Inflated(1), kReadoutOutline);

    for (const TrendReadoutBox& box : r.series) {
        FillRect(painter, box.name, kReadoutName);
        DrawBoxText(painter, box.name, Qt::AlignCenter, box.nameText, box.nameColor, true);
        DrawOutline(painter, box.name.Inflated(1), kReadoutOutline);
        FillRect(painter, box.value.Inflated(1), kReadoutValue);
        DrawOutline(painter, box.value.Inflated(1), kReadoutOutline);
    }

    FillRect(painter, r.x.value, kReadoutValue);
    DrawBoxText(painter, r.x.value, Qt::AlignCenter, r.x.valueText, kReadoutText, true);
    for (const TrendReadoutBox& box : r.series) {
        // This fill is not inflated, which leaves the outline from the first pass standing.
        FillRect(painter, box.value, kReadoutValue);
        // Only the copy is indented, so the fill still reaches the box's left edge.
        TrendRect text = box.value;
        text.left += TrendSizes::kValueTextIndent;
        DrawBoxText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, box.valueText, kReadoutText,
                    true);
    }
}

void DrawCrossHair(QPainter& painter, int column, int top, int height)
{
    if (height <= 0)
        return;
    painter.save();
    // XOR makes a second call with the same arguments restore the pixels. Over white, the colour
    // (255, 0, 255) shows as (0, 255, 0).
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(column, top, 1, height), ToQColor(TrendColors::kCrossHair));
    painter.restore();
}
