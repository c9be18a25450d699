/*
 * Builds the statistics dock and refills it on request. Both ShowStats overloads turn their limits
 * into rows and meet in ShowRows, which puts the kept leading rows in front, rewrites the table
 * and hands the hourly values to the chart. The periods travel separately: SetPeriods stores and
 * labels them, while OnPeriodOptions also emits periodsChanged. Neither works out figures again,
 * so the table stays as it is until the next ShowStats.
 */
#include "CStatsPanel.h"

#include "CAssessmentPane.h"
#include "CHourlyLeqChart.h"
#include "CPeriodsDlg.h"
#include "StatsRows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kRowPadding = 4; // as the lists of the views
const QSize kPanelSize(400, 520); // room for "Lmax" with its time and the hourly bars
} // namespace

QSize CStatsPanel::sizeHint() const { return kPanelSize; }

CStatsPanel::CStatsPanel(QWidget *parent) : QWidget(parent)
{
    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setHorizontalHeaderLabels({QStringLiteral("Statistic"), QStringLiteral("Value")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setWordWrap(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setSectionsClickable(false);
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->verticalHeader()->setMinimumSectionSize(1);
    // Rows follow the panel's font: a font 16 pixels high gives rows of 20. The fixed resize mode
    // set above keeps the user from dragging them.
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    m_pHourly = new CHourlyLeqChart(this);
    m_pPeriods = new QLabel(this);
    // The periods take two lines where the dock is narrow: at interface scale 2 the record
    // view's chart needs the width beside it.
    m_pPeriods->setWordWrap(true);
    m_pOptions = new QToolButton(this);
    m_pOptions->setText(QStringLiteral("..."));
    m_pOptions->setToolTip(QStringLiteral("Assessment periods"));
    connect(m_pOptions, &QToolButton::clicked, this, &CStatsPanel::OnPeriodOptions);

    m_pAssessments = new CAssessmentPane(this);
    // Hidden explicitly, so that showing the panel does not show the pane along with it.
    m_pAssessments->hide();

    auto *periods = new QHBoxLayout;
    periods->addWidget(m_pPeriods, 1);
    periods->addWidget(m_pOptions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(periods);
    // The stretch factors share out spare height. With the assessments hidden, the table and the
    // bars divide it 3 to 1; with them shown, it is 3 to 3 to 1.
    layout->addWidget(m_pTable, 3);
    layout->addWidget(m_pAssessments, 3);
    layout->addWidget(new QLabel(QStringLiteral("Hourly Leq (dB)"), this));
    layout->addWidget(m_pHourly, 1);
    SetPeriods(m_periods);
    // Needs the table and the chart to exist already, so it comes last. Without stats the two
    // limits serve just to pick the overload.
    ShowStats(std::nullopt, 0.0f, 0.0f);
}

// Emits nothing, so a caller can put in stored periods without setting off periodsChanged.
void CStatsPanel::SetPeriods(const AssessmentPeriods &periods)
{
    m_periods = periods;
    m_pPeriods->setText(QStringLiteral("Day %1, evening %2, night %3")
                            .arg(PeriodSpanText(periods, AssessmentPeriod::Day),
                                 PeriodSpanText(periods, AssessmentPeriod::Evening),
                                 PeriodSpanText(periods, AssessmentPeriod::Night)));
}

void CStatsPanel::OnPeriodOptions()
{
    CPeriodsDlg dialog(m_periods, this);
    // Cancelling, or accepting the same periods, leaves everything as it was and emits no signal.
    if (dialog.exec() != QDialog::Accepted || dialog.Periods() == m_periods)
        return;
    // Stored before the signal goes out, so a slot that calls Periods() gets the new ones.
    SetPeriods(dialog.Periods());
    Q_EMIT periodsChanged(m_periods);
}

void CStatsPanel::ShowStats(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit)
{
    ShowRows(stats, NoiseStatsRows(stats, lowLimit, highLimit));
}

void CStatsPanel::ShowStats(const std::optional<NoiseStats> &stats, std::span<const AlarmLimitStep> limits)
{
    ShowRows(stats, NoiseStatsRows(stats, limits));
}

void CStatsPanel::ShowRows(const std::optional<NoiseStats> &stats, const std::vector<StatsRow> &figures)
{
    // Works on a copy, as the leading rows are kept for later calls. With 2 leading rows and 10
    // figures the table gets 12 rows, the figures starting at row 2.
    std::vector<StatsRow> rows = m_leadingRows;
    rows.insert(rows.end(), figures.begin(), figures.end());
    m_pTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        m_pTable->setItem(r, 0, new QTableWidgetItem(rows[std::size_t(r)].title));
        m_pTable->setItem(r, 1, new QTableWidgetItem(rows[std::size_t(r)].text));
    }
    m_pTable->resizeColumnsToContents();
    // Without stats the chart gets an empty list, which replaces the bars of the previous call;
    // the time base is then a mere default.
    m_pHourly->SetHours(stats ? stats->hourly : std::vector<HourlyLeq>(), stats ? stats->base : TimeBase::Pc);
}

void CStatsPanel::ShowAssessments(const std::vector<AssessmentSection> &sections) { m_pAssessments->ShowSections(sections); }
