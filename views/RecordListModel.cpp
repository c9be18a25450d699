/*
 * Serves a filtered record set to both the table view and the chart without copying readings.
 * SetRows stores a borrowed set, the runs that map rows to its records, and the gap rows; Record
 * resolves a row through the runs, and Time, Level and the cell texts build on it. Runs and gaps
 * must both be ascending, because lookups are binary searches.
 */
#include "RecordListModel.h"

#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <algorithm>

namespace {
enum Column { kNumberColumn = 0, kTimeColumn = 1, kLevelColumn = 2 };
}

RecordListModel::RecordListModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordListModel::SetColumns(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    m_set = nullptr;
    m_runs.clear();
    m_rows = 0;
    m_gaps.clear();
    endResetModel();
}

void RecordListModel::SetRows(const RecordSet *set, std::vector<RecordRowRun> runs, std::vector<int> gaps)
{
    // The reset brackets every member change, so attached views drop their old indexes and ask for
    // the row count again.
    beginResetModel();
    m_set = set;
    m_base = set != nullptr ? set->Base() : TimeBase::Pc;
    m_runs = std::move(runs);
    // Without a set no run may remain: the row count becomes 0 and no valid row leads to the null
    // pointer.
    if (set == nullptr)
        m_runs.clear();
    // The last run's end is the total, which holds because runs count on from row 0 without a
    // hole.
    m_rows = m_runs.empty() ? 0 : m_runs.back().firstRow + m_runs.back().count;
    m_gaps = std::move(gaps);
    const int rows = m_rows;
    // Gaps outside the rows would make ReadingCount too small. remove_if keeps the order of the
    // rest, which the binary searches rely on.
    m_gaps.erase(std::remove_if(m_gaps.begin(), m_gaps.end(), [rows](int g) { return g < 0 || g >= rows; }),
                 m_gaps.end());
    endResetModel();
}

bool RecordListModel::IsGap(int row) const { return std::binary_search(m_gaps.begin(), m_gaps.end(), row); }

void RecordListModel::Clear() { SetRows(nullptr, {}, {}); }

// The row must lie in 0 .. m_rows - 1, as nothing is checked here. With runs of records 10-12 at
// row 0 and 20-23 at row 3, row 4 falls in the second run and gives 20 + (4 - 3) = 21.
int RecordListModel::Record(int row) const
{
    // The last run that starts at or before the row.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), row,
                                        [](int r, const RecordRowRun &run) { return r < run.firstRow; });
    const RecordRowRun &run = *(after - 1);
    return run.firstRecord + (row - run.firstRow);
}

std::int64_t RecordListModel::Time(int row) const { return m_set->RecordTime(Record(row)); }

float RecordListModel::Level(int row) const { return m_set->readings[std::size_t(Record(row))].Level(); }

// Walking the runs in order gives row order without a search for each row. Gap rows are included,
// so entry i here and in Levels belongs to row i.
std::vector<std::int64_t> RecordListModel::Times() const
{
    std::vector<std::int64_t> times;
    times.reserve(std::size_t(m_rows));
    for (const RecordRowRun &run : m_runs)
        for (int k = 0; k < run.count; ++k)
            times.push_back(m_set->RecordTime(run.firstRecord + k));
    return times;
}

std::vector<float> RecordListModel::Levels() const
{
    std::vector<float> levels;
    levels.reserve(std::size_t(m_rows));
    for (const RecordRowRun &run : m_runs)
        for (int k = 0; k < run.count; ++k)
            levels.push_back(m_set->readings[std::size_t(run.firstRecord + k)].Level());
    return levels;
}

// The chart's record number is a row of this list, not an index into the set, so Level still maps
// it through the runs.
float RecordListModel::Value(int, int record) const { return Level(record); }

std::int64_t RecordListModel::Stamp(int record) const { return Time(record); }

QString RecordListModel::CellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    // Finds the first gap at or after the row; its index is also the number of gaps before the
    // row. With gaps at 2 and 5, row 6 shows place 6 + 1 - 2 = 5.
    const auto gapsBefore = std::lower_bound(m_gaps.begin(), m_gaps.end(), row);
    const bool gap = gapsBefore != m_gaps.end() && *gapsBefore == row;
    switch (column) {
    case kNumberColumn:
        // The place among the readings: the gaps before the row do not count.
        return gap ? QLatin1String(RecordListTexts::kGapPlace)
                   : RecordPlaceText(row + 1 - int(gapsBefore - m_gaps.begin()));
    case kTimeColumn: return RecordTimeText(Time(row), m_base);
    case kLevelColumn: return gap ? QLatin1String(RecordListTexts::kGapLevel) : RecordLevelText(Level(row));
    default: return QString();
    }
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}
