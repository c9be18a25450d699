#pragma once
// The record view's channel legend: one row for the channel and one for each alarm limit, in
// alternating greys, each with its text in the row's colour and a sample of its line in the
// colour and style the chart draws that line with.

#include <QRect>

class QFont;
class QPainter;

struct RecordLegendGeometry {
    QRect area;       // the legend's rectangle (the frame's, grown by 1 on every side)
    int firstRowTop;  // top of the first row (the channel box's top)
    int pitch;        // row height
    int boxWidth;     // width of the channel box; the channel row's text starts beside it
};

// Rows are drawn over area.left() .. area.right(); text from 4 pixels inside either edge; the
// line samples start 4 pixels after the widest alarm text and end 2 before the text's right.
void DrawRecordLegend(QPainter &painter, const RecordLegendGeometry &geometry, const QFont &font);
