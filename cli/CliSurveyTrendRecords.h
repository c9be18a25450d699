#pragma once
// A survey file's records as its trend draws them, one at a time as its sources stream: what
// SurveyWithoutExcluded(SurveyWithSourceBreaks(...)) gives over the survey read whole, without
// holding it. A gap goes before the first reading of each source that follows another's (the
// curve does not join two sources), and each run of excluded readings becomes one gap at its
// first reading (the curve breaks where they were). Pure.

#include "MonitorFile.h"
#include "TimeSpans.h"

#include <cstddef>
#include <functional>
#include <optional>

class CliSurveyTrendRecords
{
public:
    // interval: the survey's (its first source's), the length a source's last reading stands
    // for before the break; excluded: the times the survey's exclusions leave out. Without
    // sourceBreaks the sources join (as the report's trend takes them: SurveyWithoutExcluded
    // alone).
    CliSurveyTrendRecords(int interval, TimeSpanSet excluded, bool sourceBreaks = true);

    using Put = std::function<void(const MonitorRecord &)>;
    // The next record of the stream, given by source (its file's place), handing put what the
    // trend draws of it: none, one or two records. A run's break is an intervalBreak (no time
    // without readings), as SurveyWithoutExcluded lists it among its breaks.
    void Add(const MonitorRecord &record, std::size_t source, const Put &put);
    // Starts a pass over the stream anew.
    void Restart();

private:
    void PutOut(const MonitorRecord &record, const Put &put);

    int m_interval = 0;
    bool m_sourceBreaks = true;
    TimeSpanSet m_excluded;
    std::optional<MonitorRecord> m_last;    // the stream's last record
    std::optional<std::size_t> m_lastSource; // the source of its last reading
    bool m_inRun = false; // the last record put out is the break of a run of excluded readings
};
