#pragma once
// A small bar chart of the hourly Leq: one bar per clock hour that has readings, its height the
// hour's Leq on a scale from the quietest to the loudest hour, with the hour below ("02h"; an
// hour the local clock repeats with its offset, "02h +02:00").

#include "HourlyLeqScale.h"
#include "NoiseStats.h"

#include <QString>
#include <QWidget>
#include <vector>

class CHourlyLeqChart : public QWidget
{
    Q_OBJECT

public:
    explicit CHourlyLeqChart(QWidget *parent = nullptr);

    // The hours and the clock their starts are on.
    void SetHours(std::vector<HourlyLeq> hours, TimeBase base);
    // The label under each bar, in order.
    const std::vector<QString> &Labels() const { return m_labels; }
    const std::vector<HourlyLeq> &Hours() const { return m_hours; }

    // The bar of hour i in the widget's coordinates (empty when there is no such hour).
    QRect BarRect(int i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect PlotRect() const;

    std::vector<HourlyLeq> m_hours;
    std::vector<QString> m_labels; // of m_hours
    HourlyLeqScale m_scale; // of m_hours, found once: a long recording has tens of thousands
};
