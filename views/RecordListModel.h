#pragma once
// The record list's rows: the readings a date filter kept, each shown as its 1-based place among
// them, its time and its level. Texts are made when a row is looked at, so a full memory of
// readings costs two numbers per reading, not a widget item per cell.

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
    // Replaces the rows: kept readings' times (seconds since 1970 UTC) and levels in dB.
    void SetRows(std::vector<std::int64_t> times, std::vector<float> levels);
    void Clear();

    // The text of a cell as the list shows it; empty outside the rows and columns.
    QString CellText(int row, int column) const;
    QStringList ColumnTitles() const { return m_titles; }
    std::span<const std::int64_t> Times() const { return m_times; }
    std::span<const float> Levels() const { return m_levels; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_titles;
    std::vector<std::int64_t> m_times;
    std::vector<float> m_levels;
};
