/*
 * Draws the legend row by row: a grey band, the text on it, then a line sample in the chart's
 * colour and style. Texts and colours come from kLegendRows, positions from the caller's geometry
 * and the font's metrics.
 */
#include "RecordLegend.h"

#include "RecordForm.h"
#include "TrendPainting.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kTextInset = 4;
constexpr int kLineGap = 4;
constexpr int kLineEndInset = 2;
constexpr int kBoxGap = 2;
constexpr int kWidestRow = 1; // "Low Alarm(dB)" sets where the lines start
} // namespace

void DrawRecordLegend(QPainter &painter, const RecordLegendGeometry &g, const QFont &font)
{
    painter.save();
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    const int textLeft = g.area.left() + kTextInset;
    const int textRight = g.area.left() + g.area.width() - kTextInset; // exclusive
    // Measured once in the drawing font, so all samples start at the same x.
    const int e = metrics.horizontalAdvance(QString::fromLatin1(kLegendRows[kWidestRow].text));
    const int c = g.boxWidth + kBoxGap;
    for (int r = 0; r < int(kLegendRows.size()); ++r) {
        const LegendRow &row = kLegendRows[std::size_t(r)];
        const int top = g.firstRowTop + r * g.pitch;
        // The band goes first, as the text has no background of its own. Rows 0 and 2 get the even
        // grey, row 1 the odd one.
        painter.fillRect(QRect(g.area.left(), top, g.area.width(), g.pitch),
                         ToQColor(r % 2 != 0 ? kLegendOddRow : kLegendEvenRow));
        painter.setPen(ToQColor(row.textColor));
        // Only the channel row makes room for its check box.
        const int left = textLeft + (r == 0 ? c : 0);
        painter.drawText(QRect(left, top, textRight - left, g.pitch), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromLatin1(row.text));
        QPen pen(ToQColor(row.lineColor), 1, ToQtPenStyle(row.penStyle));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const int y = top + g.pitch / 2;
        // The 1 turns the exclusive edge into a pixel: for an area 100 wide at x = 0, textRight is
        // 96 and the end point 93.
        painter.drawLine(QPoint(textLeft + e + kLineGap, y), QPoint(textRight - kLineEndInset - 1, y));
    }
    painter.restore();
}
