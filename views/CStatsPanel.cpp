#include "CStatsPanel.h"

#include "CHourlyLeqChart.h"
#include "StatsRows.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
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
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    m_pHourly = new CHourlyLeqChart(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pTable, 3);
    layout->addWidget(new QLabel(QStringLiteral("Hourly Leq (dB)"), this));
    layout->addWidget(m_pHourly, 1);
    ShowStats(std::nullopt, 0.0f, 0.0f);
}

void CStatsPanel::ShowStats(const std::optional<NoiseStats> &stats, float lowLimit, float highLimit)
{
    const std::vector<StatsRow> rows = NoiseStatsRows(stats, lowLimit, highLimit);
    m_pTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        m_pTable->setItem(r, 0, new QTableWidgetItem(rows[std::size_t(r)].title));
        m_pTable->setItem(r, 1, new QTableWidgetItem(rows[std::size_t(r)].text));
    }
    m_pTable->resizeColumnsToContents();
    m_pHourly->SetHours(stats ? stats->hourly : std::vector<HourlyLeq>());
}
