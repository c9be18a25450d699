/*
 * Fills pixel-column spans on a caller's painter in the order given, so a later band covers or
 * tints an earlier one. Both functions take the right column as exclusive and hand the painter
 * back with its state restored.
 */
#include "TrendBandPainter.h"

#include <QBrush>
#include <QColor>
#include <QPainter>

namespace {

// Band colours: light enough that the curve and the grid show through.
const QColor kExcludedFill(208, 208, 208);
const QColor kExcludedHatch(128, 128, 128);
const QColor kResidualFill(90, 140, 230, 80);
const QColor kSpecificFill(245, 150, 40, 90);
const QColor kNoteBar(120, 60, 160);
const QColor kSelectionFill(255, 255, 255, 70);
const QColor kSelectionEdge(255, 255, 255);
constexpr int kNoteBarHeight = 4;

} // namespace

void PaintTrendBands(QPainter& painter, const QRect& area, std::span<const TrendPixelBand> bands)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const TrendPixelBand& band : bands) {
        const QRect full(band.left, area.top(), band.right - band.left, area.height());
        switch (band.kind) {
        case TrendBandKind::Excluded:
            painter.fillRect(full, kExcludedFill);
            // The pattern brush paints only its diagonal lines, so the grey laid first shows
            // between them.
            painter.fillRect(full, QBrush(kExcludedHatch, Qt::BDiagPattern));
            break;
        case TrendBandKind::Residual: painter.fillRect(full, kResidualFill); break;
        case TrendBandKind::Specific: painter.fillRect(full, kSpecificFill); break;
        case TrendBandKind::Note:
            painter.fillRect(QRect(band.left, area.top(), band.right - band.left, kNoteBarHeight), kNoteBar);
            break;
        }
    }
    painter.restore();
}

void PaintTrendSelection(QPainter& painter, const QRect& area, int left, int right)
{
    // An empty or reversed span leaves no mark, not even its edges.
    if (right <= left)
        return;
    painter.save();
    painter.fillRect(QRect(left, area.top(), right - left, area.height()), kSelectionFill);
    painter.setPen(kSelectionEdge);
    painter.drawLine(left, area.top(), left, area.bottom());
    // With left 10 and right 14 the veil covers columns 10 to 13, so this edge stands on 13,
    // inside it.
    painter.drawLine(right - 1, area.top(), right - 1, area.bottom());
    painter.restore();
}
