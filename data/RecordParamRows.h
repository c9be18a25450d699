#pragma once
// The rows of a record set's parameter list, as the record view, the export's Parameters sheet
// and `dump` show them. A recording lists the parameters the instrument was programmed with. A
// session was kept by the PC, not by a programmed recording: its list tells the session (when it
// started, how often it polled, how many readings it holds and how many polls brought none) and
// the alarm limits its readings were counted against, at its start and, where they changed,
// at its end; the instrument's programmed interval and record counts do not describe it.

#include <QString>
#include <vector>

struct RecordSet;

struct ParamListRow {
    QString title;
    QString text;
};

std::vector<ParamListRow> RecordParamRows(const RecordSet &set);
