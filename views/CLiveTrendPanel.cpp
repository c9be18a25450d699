/*
 * Shows a monitoring session as a state line, a trend, a table of figures and a table of events.
 * Refresh drives it all: it reads the clock once, then pulls the session's present readings and
 * events from the monitor and fills the four parts. SetMonitor, SetWindow and a choice in the
 * window list all end in Refresh, which on a hidden panel just sets a flag that showEvent acts on
 * later. Without a monitor the parts are emptied by ClearSession. The monitor is read through a
 * plain pointer and not owned.
 */
#include "CLiveTrendPanel.h"

#include "CTrendWave.h"
#include "LiveMonitor.h"
#include "LiveTrendRows.h"
#include "RecordTrend.h"
#include "RollingFigures.h"
#include "TrendLimits.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowPadding = 4; // as the lists of the views
const QSize kPanelSize(440, 620); // the trend above, room for five figures and a few events

QTableWidget *MakeTable(int columns, const char *const *titles, QWidget *parent)
{
    auto *table = new QTableWidget(0, columns, parent);
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels << QLatin1String(titles[c]);
    table->setHorizontalHeaderLabels(labels);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum is lowered before the default height is set, so that the style's own minimum
    // cannot raise it.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + kRowPadding);
    return table;
}

// Existing items get new text rather than being replaced, so frequent refreshes do not create them
// anew; setItem hands a new item over to the table. The row must already exist.
void SetRow(QTableWidget &table, int row, std::initializer_list<QString> cells)
{
    int column = 0;
    for (const QString &text : cells) {
        if (QTableWidgetItem *item = table.item(row, column))
            item->setText(text);
        else
            table.setItem(row, column, new QTableWidgetItem(text));
        ++column;
    }
}

} // namespace

CLiveTrendPanel::CLiveTrendPanel(QWidget *parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    m_pState = new QLabel(QLatin1String(LiveTrendTexts::kNoSession), this);
    m_pState->setTextFormat(Qt::PlainText); // it names a file
    // A long file name is cut rather than widening the dock at every change of the line.
    m_pState->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pWindow = new QComboBox(this);
    for (const LiveTrendWindow &w : kLiveTrendWindows)
        m_pWindow->addItem(QLatin1String(w.text));
    m_pWindow->setCurrentIndex(kLiveTrendDefaultWindow);
    // activated comes from the user's choice alone, not from setCurrentIndex, which is why
    // SetWindow calls Refresh itself.
    connect(m_pWindow, &QComboBox::activated, this, &CLiveTrendPanel::Refresh);

    m_pChart = new CTrendWave(this);
    m_pChart->setMinimumHeight(180);
    SetUpRecordTrend(*m_pChart);

    m_pFigures = MakeTable(3, LiveTrendTexts::kFigureColumns, this);
    // Empty figures are enough to learn how many rows the table needs. ShowFigures fills the rows
    // without resizing the table, so their number must not depend on the figures.
    const std::vector<LiveFigureRow> rows = LiveFigureRows({});
    m_pFigures->setRowCount(int(rows.size()));
    // Tall enough for all rows without scrolling: five rows of 20 px under a header of 24 px give
    // 24 + 100 + 4 = 128.
    m_pFigures->setFixedHeight(m_pFigures->horizontalHeader()->sizeHint().height()
                               + int(rows.size()) * m_pFigures->verticalHeader()->defaultSectionSize() + 4);

    m_pEventPolls = new QSpinBox(this);
    m_pEventPolls->setRange(kMinEventPolls, kMaxEventPolls);
    connect(m_pEventPolls, &QSpinBox::valueChanged, this, &CLiveTrendPanel::eventPollsChanged);
    m_pEvents = MakeTable(3, LiveTrendTexts::kEventColumns, this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_pState, 1);
    top->addWidget(m_pWindow);
    auto *eventLine = new QHBoxLayout;
    eventLine->addWidget(new QLabel(QLatin1String(LiveTrendTexts::kEventPolls), this));
    eventLine->addWidget(m_pEventPolls);
    eventLine->addWidget(new QLabel(QLatin1String(LiveTrendTexts::kEventPollsUnit), this));
    eventLine->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_pChart, 3);
    layout->addWidget(m_pFigures);
    layout->addLayout(eventLine);
    layout->addWidget(m_pEvents, 1);
    // Comes last because it writes to the label, chart and tables made above.
    ClearSession();
}

CLiveTrendPanel::~CLiveTrendPanel() = default;

QSize CLiveTrendPanel::sizeHint() const { return kPanelSize; }

// Takes effect at the next Refresh; nothing is redrawn here.
void CLiveTrendPanel::SetClock(std::function<std::int64_t()> nowSeconds) { m_clock = std::move(nowSeconds); }

void CLiveTrendPanel::SetMonitor(const LiveMonitor *monitor)
{
    m_pMonitor = monitor;
    // With the count back at 0, ShowEvents fills the new session's rows from the top instead of
    // keeping rows of the old one. This is done even while hidden, when Refresh returns early.
    m_nEventRows = 0;
    m_pEvents->setRowCount(0);
    Refresh();
}

void CLiveTrendPanel::SetEventPolls(int polls)
{
    const QSignalBlocker quiet(m_pEventPolls); // the frame's own setting, not the user's change
    m_pEventPolls->setValue(polls);
}

int CLiveTrendPanel::EventPolls() const { return m_pEventPolls->value(); }

void CLiveTrendPanel::SetEventPollsEditable(bool editable) { m_pEventPolls->setEnabled(editable); }

int CLiveTrendPanel::Window() const { return m_pWindow->currentIndex(); }

void CLiveTrendPanel::SetWindow(int index)
{
    m_pWindow->setCurrentIndex(index);
    Refresh();
}

QString CLiveTrendPanel::StateText() const { return m_pState->text(); }

void CLiveTrendPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible here, so Refresh draws instead of setting the flag
    // again.
    if (m_bStale)
        Refresh();
}

void CLiveTrendPanel::Refresh()
{
    // A week of readings costs a few milliseconds to draw and sum up: not for a hidden dock.
    if (!isVisible()) {
        m_bStale = true;
        return;
    }
    m_bStale = false;
    ++m_nRefreshes;
    if (m_pMonitor == nullptr) {
        ClearSession();
        return;
    }
    m_pState->setText(LiveStateText(true, m_pMonitor->IsRunning(), QFileInfo(m_pMonitor->Path()).fileName(),
                                    m_pMonitor->ReadingCount()));
    // One reading of the clock for both, so that the trend and the figures end at the same moment.
    const std::int64_t now = m_clock();
    ShowTrend(now);
    ShowFigures(now);
    ShowEvents();
}

void CLiveTrendPanel::ClearSession()
{
    m_pState->setText(LiveStateText(false, false, QString(), 0));
    LoadRecordTrend(*m_pChart, {}, {}, 0, 0, {}, RecordTrendSpan::All);
    const std::vector<LiveFigureRow> rows = LiveFigureRows({});
    for (int r = 0; r < int(rows.size()); ++r)
        SetRow(*m_pFigures, r, {rows[std::size_t(r)].title, rows[std::size_t(r)].sinceStart, rows[std::size_t(r)].lastHour});
    m_pEvents->setRowCount(0);
    m_nEventRows = 0;
}

void CLiveTrendPanel::ShowTrend(std::int64_t now)
{
    const std::int64_t after = LiveWindowAfter(Window(), now);
    KeptReadings kept = m_pMonitor->Records().RecordsAfter(after);
    // Changes kept in place, before the cursor, limits and curve below are taken from it.
    PadLiveWindow(kept, after, m_pMonitor->StartInfo().pollInterval);
    // The read-out on the newest reading, unless the pointer reads one out.
    if (!m_pChart->underMouse())
        m_pChart->SetCursorRecord(int(kept.times.size()) - 1);
    // The whole window across the plot, the limit lines stepping where the limits changed. Before
    // any reading (no limits known yet) the lines stand at the programmed limits.
    const std::vector<RecordTrendLimits> limits =
        kept.limits.empty() ? std::vector<RecordTrendLimits>{{0, m_pMonitor->LowLimit(), m_pMonitor->HighLimit()}}
                            : TrendLimitsOf(kept.limits);
    LoadRecordTrend(*m_pChart, kept.levels, kept.times, limits, kept.gaps, RecordTrendSpan::All);
}

void CLiveTrendPanel::ShowFigures(std::int64_t now)
{
    const RollingFigures figures = ComputeRollingFigures(m_pMonitor->Records(), now, m_pMonitor->StartInfo().pollInterval);
    const std::vector<LiveFigureRow> rows = LiveFigureRows(figures);
    for (int r = 0; r < int(rows.size()); ++r)
        SetRow(*m_pFigures, r, {rows[std::size_t(r)].title, rows[std::size_t(r)].sinceStart, rows[std::size_t(r)].lastHour});
}

void CLiveTrendPanel::ShowEvents()
{
    // Events only grow at the end, and only the last one changes: the rows before it stay.
    const std::vector<HighLevelEvent> &events = m_pMonitor->Events().Events();
    const int count = int(events.size());
    // Starts at the last row already filled, since that event may have grown: with 3 rows filled
    // and 5 events, rows 2 to 4 are written; with none filled, max turns -1 into 0.
    const int first = std::max(0, std::min(m_nEventRows, count) - 1);
    const bool added = count > m_nEventRows;
    m_pEvents->setRowCount(count);
    for (int r = first; r < count; ++r) {
        const LiveEventRow row = LiveEventRowOf(events[std::size_t(r)]);
        SetRow(*m_pEvents, r, {row.start, row.duration, row.lmax});
    }
    m_nEventRows = count;
    // Widths and scroll position change only for a new event, so a user who has scrolled back is
    // not moved while the last one merely grows.
    if (added) {
        m_pEvents->resizeColumnsToContents();
        m_pEvents->scrollToBottom();
    }
}
