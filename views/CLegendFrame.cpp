/*
 * Places the legend widget over both frame and rows, then paints the rows and the frame line in
 * its own coordinates.
 */
#include "CLegendFrame.h"

#include <QPainter>

CLegendFrame::CLegendFrame(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CLegendFrame::SetLegend(const QRect &frame, const RecordLegendGeometry &geometry, const QFont &font)
{
    const QRect rows(geometry.area.left(), geometry.firstRowTop, geometry.area.width(), 3 * geometry.pitch);
    const QRect covered = frame.united(rows);
    setGeometry(covered);
    m_frame = frame;
    m_legend = geometry;
    // The rows move from parent to widget coordinates: with the widget's top at 20, a first row at
    // 50 becomes 30.
    m_legend.area.translate(-covered.topLeft());
    m_legend.firstRowTop -= covered.top();
    m_font = font;
    update();
}

void CLegendFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawRecordLegend(painter, m_legend, m_font);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // One pixel less, since drawRect's outline falls just outside the right and bottom edges.
    painter.drawRect(m_frame.translated(-geometry().topLeft()).adjusted(0, 0, -1, -1));
}
