#pragma once
// The black frame around the record view's legend, painting the legend rows inside it. It is a
// child of its own so that the rows show above the panel's group boxes, which fill their
// insides in most styles. The rows begin at the channel box, a little below the frame's top, so
// the last one may reach below the frame: the widget covers both and draws the frame's line
// where the frame is.

#include "RecordLegend.h"

#include <QFont>
#include <QFrame>

class CLegendFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CLegendFrame(QWidget *parent = nullptr);

    // The frame's rectangle and where the rows go, both in the parent's coordinates, and the
    // font of the rows' texts.
    void SetLegend(const QRect &frame, const RecordLegendGeometry &geometry, const QFont &font);
    // The frame's rectangle in the parent's coordinates.
    QRect FrameRect() const { return m_frame.isNull() ? geometry() : m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_frame;
    RecordLegendGeometry m_legend{}; // in the widget's coordinates
    QFont m_font;
};
