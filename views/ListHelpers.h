#pragma once
// Operations both views use on their report lists.

#include "ParamTexts.h"
#include "RecordParamRows.h"

#include <QString>
#include <span>

class QTableView;
class QTableWidget;

// The common look: sunken edge, grid lines, whole rows selected.
void PrepareList(QTableView &list);

// Replaces all rows and columns by count empty, left-aligned columns of the given widths in
// pixels, titled when titles are given (at least count entries each).
void SetListColumns(QTableWidget &list, int count, std::span<const int> widths,
                    std::span<const QString> titles = {});

// Appends a row of count texts (texts[0] in the first column); its index, or -1 when count is
// 0 or less or the list has no column to hold it.
int AppendListRow(QTableWidget &list, int count, std::span<const QString> texts);

// Fills a two-column parameter list with the rows of a device type: the titles, and when texts
// are given their values. Device type 0 only empties the list. With recordRows 0 the rows stop
// before "Start Time" (a block of settings); with 1 they run to the end (a recording).
void FillParamList(QTableWidget &list, int deviceType, int recordRows, const ParamTexts *texts);

// Refills a two-column parameter list with the given rows (a session's, see RecordParamRows).
void FillParamList(QTableWidget &list, std::span<const ParamListRow> rows);
