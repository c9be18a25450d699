/*
 * Shows assessment sections as a scrolling column, each with a title button that folds a body of
 * tables and notes. ShowSections discards the previous widgets and builds new ones, MakeTable
 * fills each table and FitHeight fixes its height, which resizeEvent works out again whenever the
 * width changes. A button's toggle reaches OnSectionToggled by the section's index in m_sections.
 * Folded sections are remembered by title in m_closed, so they stay folded when the contents are
 * rebuilt.
 */
#include "CAssessmentPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kRowPadding = 4;  // as the dock's statistics table
constexpr int kMostRowsShown = 12; // a longer table scrolls within its own height
constexpr int kBodyIndent = 4;     // a section's tables under its title
} // namespace

CAssessmentPane::CAssessmentPane(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("AssessmentPane"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_pInner = new QWidget(this);
    m_pLayout = new QVBoxLayout(m_pInner);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(2);
    // The stretch stays the last layout item: sections are inserted before it, so they gather at
    // the top and spare height goes below them.
    m_pLayout->addStretch(1);
    setWidget(m_pInner);
}

void CAssessmentPane::FitHeight(QTableWidget *t) const
{
    // As tall as its rows, up to a dozen; a table wider than the dock scrolls sideways, and only
    // then is there room for the scroll bar below it.
    const int rowHeight = t->verticalHeader()->defaultSectionSize();
    const int rows = std::min(t->rowCount(), kMostRowsShown);
    // Measured from the pane's viewport because a table fresh from MakeTable has not been laid out
    // and its own width means nothing yet. A 300 pixel viewport with a 1 pixel frame leaves 300 -
    // 4 - 2 = 294 for the columns.
    int room = viewport()->width() - kBodyIndent - 2 * t->frameWidth();
    if (t->rowCount() > kMostRowsShown)
        room -= t->verticalScrollBar()->sizeHint().width();
    const bool wide = t->horizontalHeader()->length() > room;
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + rows * rowHeight + 2 * t->frameWidth()
                      + (wide ? t->horizontalScrollBar()->sizeHint().height() : 0));
}

void CAssessmentPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The viewport's too (its scroll bar comes and goes): the tables take its width.
    for (const Shown &s : m_sections)
        for (QTableWidget *t : s.tables)
            FitHeight(t);
}

// The button's checked state is the record of whether a section is open. An index out of range
// throws from at().
bool CAssessmentPane::SectionOpen(int s) const { return m_sections.at(std::size_t(s)).button->isChecked(); }

QTableWidget *CAssessmentPane::MakeTable(const ReportTable &table, QWidget *parent) const
{
    auto *t = new QTableWidget(int(table.rows.size()), int(table.titles.size()), parent);
    t->setHorizontalHeaderLabels(table.titles);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setWordWrap(false);
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setMinimumSectionSize(1);
    const int rowHeight = fontMetrics().height() + kRowPadding;
    t->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < int(table.rows.size()); ++r) {
        const QStringList &row = table.rows[std::size_t(r)];
        // A row shorter than the titles leaves its last cells without items; texts beyond the last
        // column are dropped.
        for (int c = 0; c < std::min(int(row.size()), t->columnCount()); ++c) {
            auto *item = new QTableWidgetItem(row[c]);
            item->setToolTip(row[c]);
            t->setItem(r, c, item);
        }
    }
    // Needs the items in place to measure them, and has to precede FitHeight, which compares the
    // resulting column widths with the room available.
    t->resizeColumnsToContents();
    // Up to 12 rows fit in full, so the bar is switched off; from 13 on it may appear, and
    // FitHeight sets its width aside.
    t->setVerticalScrollBarPolicy(int(table.rows.size()) > kMostRowsShown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FitHeight(t);
    return t;
}

void CAssessmentPane::ShowSections(const std::vector<AssessmentSection> &sections)
{
    for (Shown &s : m_sections) {
        // Deleting the button also ends its connection, whose lambda holds an index into the old
        // list. Deleting the body takes its tables and labels along. Both leave the layout, so
        // inserting can start again at 0.
        delete s.button;
        delete s.body;
    }
    m_sections.clear();
    QFont bold = font();
    bold.setBold(true);
    QFont italic = font();
    italic.setItalic(true);
    int at = 0;
    for (const AssessmentSection &section : sections) {
        Shown shown;
        shown.button = new QToolButton(m_pInner);
        shown.button->setText(section.title);
        shown.button->setFont(bold);
        shown.button->setCheckable(true);
        shown.button->setAutoRaise(true);
        shown.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        shown.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        shown.body = new QWidget(m_pInner);
        auto *body = new QVBoxLayout(shown.body);
        body->setContentsMargins(kBodyIndent, 0, 0, 4);
        const auto line = [&](const QString &text, const QFont &face) {
            auto *label = new QLabel(text, shown.body);
            label->setWordWrap(true);
            label->setFont(face);
            body->addWidget(label);
            shown.lines.push_back(label);
        };
        for (const ReportTable &table : section.tables) {
            // An empty table is left out together with its closing line.
            if (table.rows.empty())
                continue;
            shown.tables.push_back(MakeTable(table, shown.body));
            body->addWidget(shown.tables.back());
            if (!table.more.isEmpty())
                line(table.more, font());
        }
        for (const QString &note : section.notes)
            line(note, italic);
        // Section n takes layout places 2n and 2n + 1, its button directly above its body.
        m_pLayout->insertWidget(at++, shown.button);
        m_pLayout->insertWidget(at++, shown.body);
        const std::size_t s = m_sections.size();
        connect(shown.button, &QToolButton::toggled, this, [this, s](bool open) { OnSectionToggled(s, open); });
        // Stored before setChecked, which emits toggled at once and makes OnSectionToggled look
        // the section up by this index. The copy also has to come after the last line() call,
        // which still adds to the local lines.
        m_sections.push_back(shown);
        const bool open = !m_closed.contains(section.title);
        shown.button->setChecked(open);
        // A new button starts unchecked, so setChecked(false) emits nothing and a folded section
        // would get neither its arrow nor a hidden body. For an open section this repeats the call
        // with the same result.
        OnSectionToggled(s, open);
    }
    setVisible(!sections.empty());
}

void CAssessmentPane::OnSectionToggled(std::size_t s, bool open)
{
    const Shown &shown = m_sections.at(s);
    shown.button->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    shown.body->setVisible(open);
    const QString title = shown.button->text();
    // Removing before adding keeps a title in the list at most once, however often this runs.
    // Sections with equal titles share one entry, and a title stays listed while its section is
    // absent.
    m_closed.removeAll(title);
    if (!open)
        m_closed << title;
}
