#pragma once
// The record list's rows: the readings a date filter kept, each shown as its 1-based place among
// them, its time and its level. The rows are read from the record set itself (the frame's): the
// list keeps only which runs of its records a filter kept, so a year of readings costs the list
// nothing a reading, and texts are made when a row is looked at. A monitoring session's records
// without a reading (gaps) are rows of their own, at the time the gap began, with no place and no
// level: row i is record i of the chart beside the list.

#include "DeviceTime.h"
#include "TrendSource.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

struct RecordSet;

// Records firstRecord .. firstRecord + count - 1 of the set, kept in order as rows firstRow on.
struct RecordRowRun {
    int firstRecord = 0;
    int firstRow = 0;
    int count = 0;
};

// Also the chart's source of the same rows: series 0 is the level.
class RecordListModel : public QAbstractTableModel, public TrendSource
{
    Q_OBJECT

public:
    explicit RecordListModel(QObject *parent = nullptr);

    // Replaces the columns (and empties the rows).
    void SetColumns(const QStringList &titles);
    // Replaces the rows: the runs of set's records a filter kept (in order, rows counting on from
    // 0 without a hole), and the rows that hold no reading (ascending). The set must outlive the
    // rows (the next SetRows or Clear).
    void SetRows(const RecordSet *set, std::vector<RecordRowRun> runs, std::vector<int> gaps);
    void Clear();

    // The text of a cell as the list shows it; empty outside the rows and columns.
    QString CellText(int row, int column) const;
    QStringList ColumnTitles() const { return m_titles; }
    // Row 0 <= row < rowCount(): its record of the set, its time on the set's clock (a recording's
    // instrument wall clock, a session's PC time) and its level in dB.
    int Record(int row) const;
    std::int64_t Time(int row) const;
    float Level(int row) const;
    // The shown rows' times and levels all at once (12 bytes a row), for the figures and reports.
    std::vector<std::int64_t> Times() const;
    std::vector<float> Levels() const;
    std::span<const int> Gaps() const { return m_gaps; }
    TimeBase Base() const { return m_base; }
    bool IsGap(int row) const;
    // Rows that hold a reading.
    int ReadingCount() const { return rowCount() - int(m_gaps.size()); }

    // TrendSource: the rows as the chart reads them.
    float Value(int series, int record) const override;
    std::int64_t Stamp(int record) const override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_titles;
    const RecordSet *m_set = nullptr;
    std::vector<RecordRowRun> m_runs;
    int m_rows = 0;
    std::vector<int> m_gaps;
    TimeBase m_base = TimeBase::Pc;
};
