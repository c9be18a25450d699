/*
 * Sets up and fills report lists. SetListColumns must come before any rows, because AppendListRow
 * refuses a list without columns. Both FillParamList overloads empty the rows, keep the columns
 * and append through AppendListRow, with a RedrawOff object holding back repaints until they
 * return.
 */
#include "ListHelpers.h"

#include <QAbstractItemView>
#include <QTableWidget>
#include <algorithm>

namespace {

// Rows of a settings list stop at this row id; a recording list shows it and the rest.
constexpr int kFirstRecordRow = RowStartTime;

// Redraw held off while a list is rebuilt, restored on every way out.
class RedrawOff
{
public:
    // Remembers the earlier state rather than assuming it was on, so a list whose updates the
    // caller had already switched off stays off afterwards.
    explicit RedrawOff(QTableWidget &list) : m_list(list), m_was(list.updatesEnabled()) { list.setUpdatesEnabled(false); }
    ~RedrawOff() { m_list.setUpdatesEnabled(m_was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    QTableWidget &m_list;
    bool m_was;
};

} // namespace

void PrepareList(QTableView &list)
{
    list.setFrameShape(QFrame::StyledPanel);
    list.setFrameShadow(QFrame::Sunken);
    list.setShowGrid(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
}

void SetListColumns(QTableWidget &list, int count, std::span<const int> widths, std::span<const QString> titles)
{
    list.setRowCount(0);
    list.setColumnCount(0);
    // Limits the count to the widths given, since widths[at] is read for every column: 3 columns
    // with 2 widths make 2, and a negative count makes 0.
    count = std::max(0, std::min<int>(count, static_cast<int>(widths.size())));
    list.setColumnCount(count);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto *header = new QTableWidgetItem(at < titles.size() ? titles[at] : QString());
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list.setHorizontalHeaderItem(i, header);
        list.setColumnWidth(i, widths[at]);
    }
}

int AppendListRow(QTableWidget &list, int count, std::span<const QString> texts)
{
    // Checked before the insert, so a refused call leaves no blank row behind.
    if (count <= 0 || texts.empty() || list.columnCount() == 0)
        return -1;
    const int row = list.rowCount();
    list.insertRow(row);
    // The smallest of the three bounds the cells. One text in a two-column list fills the first
    // cell and leaves the second without an item.
    const int cells = std::min({count, static_cast<int>(texts.size()), list.columnCount()});
    for (int i = 0; i < cells; ++i)
        list.setItem(row, i, new QTableWidgetItem(texts[static_cast<std::size_t>(i)]));
    return row;
}

void FillParamList(QTableWidget &list, int deviceType, int recordRows, const ParamTexts *texts)
{
    RedrawOff hold(list);
    list.setRowCount(0);
    if (deviceType == 0)
        return;
    const std::span<const int> rows = ParamRowsOf(deviceType);
    // Caps the loop at kParamRowCount, however many rows the device type lists.
    const std::size_t limit = std::min<std::size_t>(rows.size(), kParamRowCount);
    for (std::size_t i = 0; i < limit; ++i) {
        const int row = rows[i];
        // Compares the row id, not the position, and ends the loop: if that id comes fifth for a
        // device, a settings list shows the four before it and nothing after.
        if (recordRows == 0 && row == kFirstRecordRow)
            break;
        if (texts != nullptr) {
            const QString cells[2] = {ParamRowTitle(row), (*texts)[row]};
            AppendListRow(list, 2, cells);
        } else {
            const QString cells[1] = {ParamRowTitle(row)};
            AppendListRow(list, 1, cells);
        }
    }
}

void FillParamList(QTableWidget &list, std::span<const ParamListRow> rows)
{
    RedrawOff hold(list);
    list.setRowCount(0);
    for (const ParamListRow &row : rows) {
        const QString cells[2] = {row.title, row.text};
        AppendListRow(list, 2, cells);
    }
}
