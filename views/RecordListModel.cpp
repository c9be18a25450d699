#include "RecordListModel.h"

#include "RecordRowTexts.h"

#include <algorithm>

namespace {
enum Column { kNumberColumn = 0, kTimeColumn = 1, kLevelColumn = 2 };
}

RecordListModel::RecordListModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordListModel::SetColumns(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    m_times.clear();
    m_levels.clear();
    m_gaps.clear();
    endResetModel();
}

void RecordListModel::SetRows(std::vector<std::int64_t> times, std::vector<float> levels, std::vector<int> gaps,
                              TimeBase base)
{
    beginResetModel();
    m_base = base;
    m_times = std::move(times);
    m_levels = std::move(levels);
    m_levels.resize(m_times.size());
    m_gaps = std::move(gaps);
    const int rows = int(m_times.size());
    m_gaps.erase(std::remove_if(m_gaps.begin(), m_gaps.end(), [rows](int g) { return g < 0 || g >= rows; }),
                 m_gaps.end());
    endResetModel();
}

bool RecordListModel::IsGap(int row) const { return std::binary_search(m_gaps.begin(), m_gaps.end(), row); }

void RecordListModel::Clear() { SetRows({}, {}); }

QString RecordListModel::CellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    const auto at = static_cast<std::size_t>(row);
    const auto gapsBefore = std::lower_bound(m_gaps.begin(), m_gaps.end(), row);
    const bool gap = gapsBefore != m_gaps.end() && *gapsBefore == row;
    switch (column) {
    case kNumberColumn:
        // The place among the readings: the gaps before the row do not count.
        return gap ? QLatin1String(RecordListTexts::kGapPlace)
                   : RecordPlaceText(row + 1 - int(gapsBefore - m_gaps.begin()));
    case kTimeColumn: return RecordTimeText(m_times[at], m_base);
    case kLevelColumn: return gap ? QLatin1String(RecordListTexts::kGapLevel) : RecordLevelText(m_levels[at]);
    default: return QString();
    }
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_times.size());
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
