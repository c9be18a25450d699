#pragma once
// The rows of a record set's parameter list, as the record view, the export's Parameters sheet
// and `dump` show them. A recording lists the parameters the instrument was programmed with. A
// session was kept by the PC, not by a programmed recording: its list tells the session (when it
// started, how often it polled, how many readings it holds and how many polls brought none) and
// the alarm limits its readings were counted against, at its start and, where they changed,
// at its end; the instrument's programmed interval and record counts do not describe it.

#include "AlarmLimits.h"
#include "ParamBlock.h"

#include <QString>
#include <cstdint>
#include <vector>

struct RecordSet;

struct ParamListRow {
    QString title;
    QString text;
};

std::vector<ParamListRow> RecordParamRows(const RecordSet &set);

// What a session's list tells, known without its readings: when it started (its header's
// download time), how often it polled, the limits of its first and last readings and whether
// any other pair came between, how many readings and gaps it holds.
struct SessionListFacts {
    ParamBlock params{};
    std::uint32_t startTime = 0;
    int pollInterval = 0;
    AlarmLimits firstLimits;
    AlarmLimits lastLimits;
    bool limitsChange = false;
    std::int64_t readings = 0;
    std::int64_t gaps = 0;
};
std::vector<ParamListRow> SessionParamRows(const SessionListFacts &facts);
