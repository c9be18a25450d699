#include "CLegendFrame.h"

#include <QPainter>

CLegendFrame::CLegendFrame(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CLegendFrame::SetLegend(const RecordLegendGeometry &geometry, const QFont &font)
{
    m_legend = geometry;
    m_font = font;
    update();
}

void CLegendFrame::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        DrawRecordLegend(painter, m_legend, m_font);
    }
    QFrame::paintEvent(event); // the black line around it
}
