#pragma once
// What an export writes: the record list and the parameter list of the record view, as the
// lists show them (titles and cell texts, rows in list order). Every writer takes this one
// table, so the workbook, the text file and the companion's export hold the same texts.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ExportTable {
    QStringList titles;
    std::vector<QStringList> rows; // each row has at most titles.size() cells
};

struct ExportTables {
    ExportTable records;    // "Record", "Time", "Noise(dB)"
    ExportTable parameters; // "Record Parameters", "Content"
};

namespace ExportSheets {
inline constexpr char kRecords[] = "Data Record";
inline constexpr char kParameters[] = "Parameters";
// Columns of the record sheet: column 1 (the time) is text, every other column a number.
inline constexpr int kTextColumn = 1;
} // namespace ExportSheets

// The number a numeric cell's text stands for: plain C-locale decimals only ("52.4", "-3",
// "1e3"; no blanks, separators, "inf" or "nan"). Nothing for any other text, which no workbook
// takes as a number.
std::optional<double> ExportNumber(const QString &text);
