#pragma once
// A small bar chart of the hourly Leq: one bar per local clock hour that has readings, its
// height the hour's Leq on a scale from the quietest to the loudest hour, with the hour below.

#include "HourlyLeqScale.h"
#include "NoiseStats.h"

#include <QWidget>
#include <vector>

class CHourlyLeqChart : public QWidget
{
    Q_OBJECT

public:
    explicit CHourlyLeqChart(QWidget *parent = nullptr);

    void SetHours(std::vector<HourlyLeq> hours);
    const std::vector<HourlyLeq> &Hours() const { return m_hours; }

    // The bar of hour i in the widget's coordinates (empty when there is no such hour).
    QRect BarRect(int i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect PlotRect() const;

    std::vector<HourlyLeq> m_hours;
    HourlyLeqScale m_scale; // of m_hours, found once: a long recording has tens of thousands
};
