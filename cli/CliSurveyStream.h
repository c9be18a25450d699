#pragma once
// One or several record files or sessions taken as one survey, a record at a time: the records
// LoadSurvey and MergeSurvey keep, in their order, with the same limits and clock, without
// holding them. Several files merge in time order as they stream: each must come in time order
// (a PC's clock set back breaks that), and Run says so when one does not, for the caller to
// take the survey whole instead (LoadSurvey). Each reading stands for its own file's interval,
// and one whose span meets a reading of a file named before its own is left out, as MergeSurvey
// leaves it out: the files named before are read ahead by the longest interval at most, so the
// memory stays that of a few readings a file. Where the readings pass to a file of another
// interval, Run gives a gap at the next reading's time and level before it (a break, no time
// without readings), as MergeSurvey puts one: the trend breaks there.

#include "RecordBrowse.h"
#include "RecordsStream.h"
#include "SurveyContents.h"
#include "SurveyReadings.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CliSurveyStream
{
public:
    // Opens every file. CliStatus::kOk; kFailed or kUsage after the lines LoadSurvey shows.
    int Open(const QStringList &paths, const BrowseRange &range);
    // Opens a survey file's sources as LoadSurvey reads them: every source is taken out of it
    // into a private folder and checked against its SHA-256 before any is read (a source that
    // does not match refuses the survey before a figure is made), then they stream merged on the
    // PC's clock, as MergeSurvey merges a survey's. Contents() holds its marks and settings.
    int OpenSurvey(const QString &path, const BrowseRange &range);
    const std::optional<SurveyContents> &Contents() const { return m_contents; }

    enum class Result { Done, Failed, Unordered };
    // Gives every kept record to take in turn; may be run again, for another pass. Failed after "File:<path>" / "Can not be opened!"
    // and the reason, at a session's first bad row.
    Result Run(const std::function<void(const MonitorRecord &)> &take);
    // The same with the seconds each record stands for: its file's interval.
    Result Run(const std::function<void(const MonitorRecord &, int seconds)> &take);

    // What Run will give, told before reading the records (RecordsStream::PlanHint): one file
    // read whole; none otherwise (a range, or files merged). A hint that Run confirms.
    std::optional<RecordsStream::Plan> PlanHint();

    // The survey's settings (the first file's parameters and interval) and, after Run, what each
    // file gave; Repeated counts the readings left out where a file named before covers them.
    const ParamBlock &Params() const { return m_params; }
    int Interval() const { return m_interval; }
    // Whether the files' intervals differ.
    bool Mixed() const { return m_mixed; }
    TimeBase Base() const { return m_base; }
    const std::vector<SurveySource> &Sources() const { return m_sources; }
    int Repeated() const { return m_repeated; }
    // The place among the files of the one that gave the record being taken (within Run).
    std::size_t Giver() const { return m_giver; }
    // The first file's stream: dump and export read one file.
    RecordsStream &First() { return m_files.front().stream; }

private:
    struct File {
        QString path;
        const SurveySourceInfo *source = nullptr; // a survey's source, whose copy path is
        RecordsStream stream;
        std::int64_t from = -1, to = -1; // the range on the file's clock
        int seconds = 0;                  // its interval
        std::deque<MonitorRecord> ahead;  // its next kept records, read ahead
        bool ended = false;
        std::optional<std::int64_t> offset; // a recording set on the PC's clock
        std::optional<std::int64_t> lastReading; // the time of its last reading taken
        std::optional<MonitorRecord> pulled;     // the last record read
        bool unordered = false;                  // a record came before the one read before it
    };
    // The file's next kept record onto ahead (or ended); false at a bad row.
    bool Pull(File &file, bool several);
    // Reads ahead until a record at or after time is held or the file ends; false at a bad row.
    bool PullUntil(File &file, std::int64_t time, bool several);
    // Whether a file named before at's covers the span of record (see SurveySpansMeet); reads
    // those files ahead as far as needed.
    bool CoveredBefore(std::size_t at, const MonitorRecord &record, bool &failed);
    int FailFile(const File &file);
    int OpenFiles(const QStringList &paths, const BrowseRange &range);

    std::vector<File> m_files;
    bool m_bounded = false; // a range keeps part of the records
    ParamBlock m_params{};
    int m_interval = 0;
    TimeBase m_base = TimeBase::Pc;
    std::vector<SurveySource> m_sources;
    int m_repeated = 0;
    bool m_mixed = false;
    // Files merge as several do (each on the PC's clock, a recording's readings with the first
    // file's limits, in time order): several files, or a survey's sources, even one.
    bool m_merge = false;
    std::size_t m_giver = 0;
    std::optional<SurveyContents> m_contents;
    QString m_surveyPath;
    std::unique_ptr<QTemporaryDir> m_folder; // the survey's sources taken out
};
