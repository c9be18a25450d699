#pragma once
// Texts of the trend chart: numbers for the Y labels and the read-out, stamps
// formatted as local time, and the two-line split of time labels.

#include "TrendState.h"

#include <QString>
#include <cstdint>

// Fixed-point text with the given decimals; with trim, trailing zeros after the
// decimal point go, and then the point itself when it is last.
QString FormatNumber(double value, int decimals, bool trim);

// A stamp (seconds since 1970, 64 bits) on its clock in the strftime-style
// format, cut to the chart's text length: local time, or the wall-clock fields
// as they are.
QString FormatStamp(std::int64_t stamp, const QString& format, TrendStampClock clock = TrendStampClock::Local);

// Value with the read-out decimals, a blank and the unit.
QString FormatReadoutValue(double value, int decimals, const QString& unit);

// Text of the X label at record index: the first pass leaves the last record and
// anything beyond it empty, the second pass shows the last record's time there.
QString XLabelText(const TrendState& state, int index, bool secondPass);

// A label with a blank is split at its last blank: the part after it goes on the
// top line, the part before it on the bottom line.
struct TrendLabelLines {
    QString top;
    QString bottom;
    bool split = false;
    int chars = 0;           // characters of the longer line
};
TrendLabelLines SplitLabel(const QString& text);
