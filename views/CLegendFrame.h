#pragma once
// The black frame around the record view's legend, painting the legend rows inside it. It is a
// child of its own so that the rows show above the panel's group boxes, which fill their
// insides in most styles.

#include "RecordLegend.h"

#include <QFont>
#include <QFrame>

class CLegendFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CLegendFrame(QWidget *parent = nullptr);

    // Where the rows go, in the frame's own coordinates, and the font of their texts.
    void SetLegend(const RecordLegendGeometry &geometry, const QFont &font);
    const RecordLegendGeometry &Legend() const { return m_legend; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RecordLegendGeometry m_legend{};
    QFont m_font;
};
