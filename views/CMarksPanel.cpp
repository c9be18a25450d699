/*
 * Turns rows of marks into a table, and button presses and double clicks into signals that carry a
 * mark's number. ShowMarks rebuilds the table together with m_numbers, which maps a table row to
 * its mark. ChosenMark reads the selection through that vector. The button states and the emitted
 * signals both rest on ChosenMark, so they agree on what counts as chosen.
 */
#include "CMarksPanel.h"

#include "SurveyMarkRows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CMarksPanel::CMarksPanel(QWidget *parent) : QWidget(parent)
{
    m_pTable = new QTableWidget(this);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    m_pDelete = new QPushButton(QStringLiteral("&Delete"), this);
    m_pGoTo = new QPushButton(QStringLiteral("&Go To"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pEdit);
    buttons->addWidget(m_pDelete);
    buttons->addWidget(m_pGoTo);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pTable, 1);
    layout->addLayout(buttons);
    connect(m_pEdit, &QPushButton::clicked, this, [this] { Ask(&CMarksPanel::editAsked); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { Ask(&CMarksPanel::deleteAsked); });
    connect(m_pGoTo, &QPushButton::clicked, this, [this] { Ask(&CMarksPanel::goToAsked); });
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this] { Ask(&CMarksPanel::goToAsked); });
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CMarksPanel::ApplyEnableRule);
    // Runs the fill once without marks, which leaves the three buttons disabled from the start.
    ShowMarks({});
}

void CMarksPanel::ShowMarks(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions)
{
    // Must be read before the table is cleared, as the rebuild loses the selection. The mark is
    // remembered by number because its row may differ in the new list.
    const std::optional<std::int64_t> chosen = ChosenMark();
    const SurveyMarkRows rows = MakeSurveyMarkRows(marks, -1, conditions);
    m_pTable->clear();
    m_pTable->setColumnCount(int(rows.titles.size()));
    m_pTable->setHorizontalHeaderLabels(rows.titles);
    m_pTable->setRowCount(int(rows.rows.size()));
    m_numbers.clear();
    for (int r = 0; r < int(rows.rows.size()); ++r) {
        const QStringList &row = rows.rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()); ++c)
            m_pTable->setItem(r, c, new QTableWidgetItem(row.at(c)));
        // Rows past the marks get no number: with 3 marks and 2 conditions, rows 3 and 4 lie
        // beyond m_numbers and count as nothing chosen.
        if (std::size_t(r) < marks.size())
            m_numbers.push_back(marks[std::size_t(r)].n);
    }
    m_pTable->resizeColumnsToContents();
    // ChooseMark applies the enable rule itself when it finds the mark; this covers the other
    // cases.
    if (!chosen || !ChooseMark(*chosen))
        ApplyEnableRule();
}

std::optional<std::int64_t> CMarksPanel::ChosenMark() const
{
    const int row = m_pTable->currentRow();
    // The current row can outlast its selection, so the selected items are checked too.
    if (row < 0 || row >= int(m_numbers.size()) || m_pTable->selectedItems().isEmpty())
        return std::nullopt;
    return m_numbers[std::size_t(row)];
}

bool CMarksPanel::ChooseMark(std::int64_t n)
{
    for (int r = 0; r < int(m_numbers.size()); ++r)
        if (m_numbers[std::size_t(r)] == n) {
            m_pTable->selectRow(r);
            // Called directly, because selecting a row that is already selected emits no
            // itemSelectionChanged.
            ApplyEnableRule();
            return true;
        }
    return false;
}

void CMarksPanel::ApplyEnableRule()
{
    const bool chosen = ChosenMark().has_value();
    m_pEdit->setEnabled(chosen);
    m_pDelete->setEnabled(chosen);
    m_pGoTo->setEnabled(chosen);
}

void CMarksPanel::Ask(void (CMarksPanel::*signal)(qint64))
{
    // A double click also works on rows without a number; those end here without a signal.
    if (const std::optional<std::int64_t> n = ChosenMark())
        Q_EMIT(this->*signal)(*n);
}
