#pragma once
// The record list's rows: the readings a date filter kept, each shown as its 1-based place among
// them, its time and its level. Texts are made when a row is looked at, so a full memory of
// readings costs two numbers per reading, not a widget item per cell. A monitoring session's
// records without a reading (gaps) are rows of their own, at the time the gap began, with no
// place and no level: row i is record i of the chart beside the list.

#include "DeviceTime.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordListModel(QObject *parent = nullptr);

    // Replaces the columns (and empties the rows).
    void SetColumns(const QStringList &titles);
    // Replaces the rows: kept records' times on their clock (a recording's instrument wall clock, a
    // session's PC time) and levels in dB, and the rows that hold no reading (ascending).
    void SetRows(std::vector<std::int64_t> times, std::vector<float> levels, std::vector<int> gaps = {},
                 TimeBase base = TimeBase::Pc);
    void Clear();

    // The text of a cell as the list shows it; empty outside the rows and columns.
    QString CellText(int row, int column) const;
    QStringList ColumnTitles() const { return m_titles; }
    std::span<const std::int64_t> Times() const { return m_times; }
    std::span<const float> Levels() const { return m_levels; }
    std::span<const int> Gaps() const { return m_gaps; }
    TimeBase Base() const { return m_base; }
    bool IsGap(int row) const;
    // Rows that hold a reading.
    int ReadingCount() const { return rowCount() - int(m_gaps.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_titles;
    std::vector<std::int64_t> m_times;
    std::vector<float> m_levels;
    std::vector<int> m_gaps;
    TimeBase m_base = TimeBase::Pc;
};
