#pragma once
// The statistics of the readings the record view shows: a table of the figures and the hourly
// Leq as bars below it. It shows what it is given; the record view works the figures out.

#include "NoiseStats.h"

#include <QWidget>
#include <optional>

class CHourlyLeqChart;
class QTableWidget;

class CStatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CStatsPanel(QWidget *parent = nullptr);

    // Shows the figures of the shown readings (none: nothing to sum up) with the alarm limits
    // in dB they were counted against.
    void ShowStats(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit);

    QSize sizeHint() const override;

    QTableWidget *Table() const { return m_pTable; }
    CHourlyLeqChart *HourlyChart() const { return m_pHourly; }

private:
    QTableWidget *m_pTable = nullptr;
    CHourlyLeqChart *m_pHourly = nullptr;
};
