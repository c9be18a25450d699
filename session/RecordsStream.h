#pragma once
// A record file or a monitoring session read a record at a time, for the companion's commands
// that go through every reading once: a session is never held whole (a year at 1 s is 31.5
// million readings), with every check LoadRecordsFile makes; a recording, one instrument's
// memory, is read whole as LoadRecordsFile reads it. The records come as the record view keeps
// them: a recording's readings at its start and interval on the instrument's clock, a session's
// readings and gaps in the order they were written, on the PC's.

#include "MonitorFile.h"
#include "RecordParamRows.h"
#include "RecordSet.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class RecordsStream
{
public:
    // Opens the file as LoadRecordsFile reads it; false when it cannot be read, with Reason()
    // (empty, or why a session was refused). Warning() tells of a record file cut short.
    bool Open(const QString &path);
    QString Reason() const { return m_reason; }
    QString Warning() const { return m_warning; }

    bool IsSession() const { return m_session != nullptr; }
    ParamBlock Params() const { return m_set.Params(); }
    int DeviceType() const { return m_set.deviceType; }
    // Seconds each reading stands for, and the clock of the times.
    int Interval() const { return m_set.Interval(); }
    TimeBase Base() const { return m_set.Base(); }
    // The file's header as a record set without its records (for SurveyRefusal).
    RecordSet HeaderSet() const;
    // A recording's download time; a session's start.
    std::uint32_t DownloadTime() const { return m_set.DownloadTime(); }

    // The parameter list as RecordParamRows shows it; a session's is read from it (false,
    // Reason() set, when that fails).
    bool ParamRows(std::vector<ParamListRow> &rows);
    // The readings and the records without one (a session's gaps) it holds.
    bool Counts(std::int64_t &readings, std::int64_t &gaps);

    // What a pass will give, told without reading the records: how many, and the places of
    // those without a reading (a session's rows as SQLite counts them and its gaps placed after
    // the readings they follow, where the rows' ids run without a hole). What a reader may
    // prepare for, which the pass itself confirms; none when it cannot be told.
    struct Plan {
        std::int64_t records = 0;
        std::int64_t readings = 0;      // of them, those with a reading
        std::vector<std::int64_t> gaps; // in order
    };
    std::optional<Plan> PlanHint();

    // Start, then Next until End; Failed (Reason() set) at a session's first bad row. A session's
    // pass that reaches End tells what its parameter list needs (ParamRows, Counts, FirstLimits
    // after it read no row again).
    bool Start();
    MonitorRecordStep Next(MonitorRecord &record);

private:
    bool Summary();
    void Tally(const MonitorRecord &record);
    bool Fail();

    RecordSet m_set; // a recording's readings; a session's header alone
    std::unique_ptr<MonitorFile> m_session;
    std::optional<MonitorSummary> m_summary;
    MonitorSummary m_tally; // of the records a session's pass has given so far
    std::vector<std::int64_t> m_times; // a recording's
    AlarmLimits m_limits;              // a recording's
    std::size_t m_next = 0;
    QString m_reason;
    QString m_warning;
};
