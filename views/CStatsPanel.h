#pragma once
// The statistics of the readings the record view shows: the periods the day, evening and night
// levels are summed over with a small button for them, a table of the figures and the hourly Leq
// as bars below it, and a collapsible section per assessment made (limits per period, rating
// against the background, occupational noise). It shows what it is given; the record view works
// the figures out.

#include "AssessmentPeriods.h"
#include "AssessmentSections.h"
#include "NoiseStats.h"
#include "StatsRows.h"

#include <QWidget>
#include <optional>
#include <span>
#include <vector>

class CAssessmentPane;
class CHourlyLeqChart;
class QLabel;
class QTableWidget;
class QToolButton;

class CStatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CStatsPanel(QWidget *parent = nullptr);

    // Shows the figures of the shown readings (none: nothing to sum up) with the alarm limits
    // in dB they were counted against.
    void ShowStats(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit);
    // The same with the limits of each reading counted: where they changed, the table says so.
    void ShowStats(const std::optional<NoiseStats> &stats, std::span<const AlarmLimitStep> limits);

    // The sections of the assessments made (none: they are hidden).
    void ShowAssessments(const std::vector<AssessmentSection> &sections);
    // Rows shown above the figures from the next ShowStats on (a survey's: what its marks left
    // out, its residual and specific figures); none for a recording.
    void SetLeadingRows(std::vector<StatsRow> rows) { m_leadingRows = std::move(rows); }

    // The periods in use, as the setting keeps them.
    void SetPeriods(const AssessmentPeriods &periods);
    const AssessmentPeriods &Periods() const { return m_periods; }
    // The options button: asks for other periods; periodsChanged when they differ.
    void OnPeriodOptions();

    QSize sizeHint() const override;

    QTableWidget *Table() const { return m_pTable; }
    CHourlyLeqChart *HourlyChart() const { return m_pHourly; }
    QLabel *PeriodsLabel() const { return m_pPeriods; }
    QToolButton *OptionsButton() const { return m_pOptions; }
    CAssessmentPane *Assessments() const { return m_pAssessments; }

Q_SIGNALS:
    void periodsChanged(const AssessmentPeriods &periods);

private:
    void ShowRows(const std::optional<NoiseStats> &stats, const std::vector<StatsRow> &rows);

    QTableWidget *m_pTable = nullptr;
    CHourlyLeqChart *m_pHourly = nullptr;
    QLabel *m_pPeriods = nullptr;
    QToolButton *m_pOptions = nullptr;
    CAssessmentPane *m_pAssessments = nullptr;
    AssessmentPeriods m_periods;
    std::vector<StatsRow> m_leadingRows;
};
