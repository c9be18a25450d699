#pragma once
// One or several record files or sessions taken as one survey, a record at a time: the records
// LoadSurvey and MergeSurvey keep, in their order, with the same limits and clock, without
// holding them. Several files merge in time order as they stream: each must come in time order
// (a PC's clock set back breaks that), and Run says so when one does not, for the caller to
// take the survey whole instead (LoadSurvey).

#include "RecordBrowse.h"
#include "RecordsStream.h"
#include "SurveyReadings.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class CliSurveyStream
{
public:
    // Opens every file. CliStatus::kOk; kFailed or kUsage after the lines LoadSurvey shows.
    int Open(const QStringList &paths, const BrowseRange &range);

    enum class Result { Done, Failed, Unordered };
    // Gives every kept record to take in turn; may be run again, for another pass. Failed after "File:<path>" / "Can not be opened!"
    // and the reason, at a session's first bad row.
    Result Run(const std::function<void(const MonitorRecord &)> &take);

    // What Run will give, told before reading the records (RecordsStream::PlanHint): one file
    // read whole; none otherwise (a range, or files merged). A hint that Run confirms.
    std::optional<RecordsStream::Plan> PlanHint();

    // The survey's settings (the first file's parameters) and, after Run, what each file gave.
    const ParamBlock &Params() const { return m_params; }
    int Interval() const { return m_interval; }
    TimeBase Base() const { return m_base; }
    const std::vector<SurveySource> &Sources() const { return m_sources; }
    int Repeated() const { return m_repeated; }
    // The first file's stream: dump and export read one file.
    RecordsStream &First() { return m_files.front().stream; }

private:
    struct File {
        QString path;
        RecordsStream stream;
        std::int64_t from = -1, to = -1; // the range on the file's clock
        std::optional<MonitorRecord> head;
        bool ended = false;
        std::optional<std::int64_t> offset; // a recording set on the PC's clock
    };
    // The file's next kept record into head; false at a bad row.
    bool Advance(File &file, bool several);
    int FailFile(const File &file);

    std::vector<File> m_files;
    bool m_bounded = false; // a range keeps part of the records
    ParamBlock m_params{};
    int m_interval = 0;
    TimeBase m_base = TimeBase::Pc;
    AlarmLimits m_firstLimits; // a recording's readings of several files take these
    std::vector<SurveySource> m_sources;
    int m_repeated = 0;
};
