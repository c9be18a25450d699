/*
 * Reads one or several record files side by side and hands their records to a callback in one
 * order, keeping a queue of records read ahead for each file. Open or OpenSurvey opens the streams
 * and settles the clock, the bounds and the sources; Run then starts each stream anew, so it can
 * be called again for another pass. Within Run, Pull fetches one record, PullUntil repeats that as
 * far as needed, and CoveredBefore looks ahead in the files named earlier to find repeats. Merging
 * needs each file to run forward in time; otherwise Run gives Unordered, perhaps after records
 * were already handed out.
 */
#include "CliSurveyStream.h"

#include "CliCommand.h"
#include "DeviceTime.h"
#include "SurveyFile.h"
#include "SurveySources.h"

#include <algorithm>
#include <limits>

int CliSurveyStream::Open(const QStringList &paths, const BrowseRange &range)
{
    // A file alone keeps its own order and clock; m_merge turns on the order check, the clock
    // shift and the dropping of repeats in Pull and Run.
    m_merge = paths.size() > 1;
    return OpenFiles(paths, range);
}

int CliSurveyStream::OpenSurvey(const QString &path, const BrowseRange &range)
{
    m_surveyPath = path;
    // True even for a single source, which is thus set on the PC's clock and checked for order.
    m_merge = true;
    const auto fail = [&path](const QString &why) {
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be opened!\n%2").arg(path, why));
    };
    SurveyFile file;
    if (!file.Open(path))
        return fail(file.ErrorText());
    m_contents = file.Contents();
    // The copies live in a folder held by a member because Run reads them again on each pass; the
    // folder is deleted along with its QTemporaryDir.
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return fail(QStringLiteral("No room to read the survey's sources: %1").arg(m_folder->errorString()));
    // The hashing pass: every source whole and matching before the figures' pass reads one.
    QStringList copies;
    for (const SurveySourceInfo &source : m_contents->sources) {
        const QString copy = m_folder->filePath(QStringLiteral("source-%1").arg(source.n));
        if (const QString why = TakeOutSurveySource(file, source, copy); !why.isEmpty())
            return fail(why);
        copies << copy;
    }
    if (copies.isEmpty())
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1: the survey has no sources").arg(path));
    if (const int status = OpenFiles(copies, range))
        return status;
    // Copies were added in the order of the contents' sources and OpenFiles keeps that order, so
    // one index serves all three lists. source points into m_contents, which must therefore stay
    // as it is; the source's own name replaces the path of its copy.
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        m_files[i].source = &m_contents->sources[i];
        m_sources[i].path = m_contents->sources[i].name;
    }
    // Marks are times on the PC's clock: every source is set on it.
    m_base = TimeBase::Pc;
    return CliStatus::kOk;
}

// Needs at least one path, as the first file gives the parameters and the interval the others are
// compared with.
int CliSurveyStream::OpenFiles(const QStringList &paths, const BrowseRange &range)
{
    m_files = std::vector<File>(std::size_t(paths.size()));
    std::vector<RecordSet> headers;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        File &file = m_files[std::size_t(i)];
        file.path = paths.at(i);
        if (!file.stream.Open(file.path))
            return FailFile(file);
        if (!file.stream.Warning().isEmpty()) {
            Out().flush();
            Err() << PrintableText(QStringLiteral("File:%1: %2").arg(file.path, file.stream.Warning())) << Qt::endl;
        }
        headers.push_back(file.stream.HeaderSet());
    }
    if (const QString refusal = SurveyRefusal(headers); !refusal.isEmpty())
        return FailWith(CliStatus::kUsage, refusal);
    File &first = m_files.front();
    m_params = first.stream.Params();
    m_interval = first.stream.Interval();
    m_mixed = std::any_of(m_files.begin(), m_files.end(),
                          [this](const File &f) { return f.stream.Interval() != m_interval; });
    const bool anySession =
        std::any_of(m_files.begin(), m_files.end(), [](const File &f) { return f.stream.Base() == TimeBase::Pc; });
    // One file keeps its own clock; among several, one on the PC's clock is enough to choose it
    // for all.
    m_base = m_files.size() == 1 ? first.stream.Base() : anySession ? TimeBase::Pc : TimeBase::Instrument;
    for (File &file : m_files) {
        // Bounds are set on each file's own clock because Pull compares them before it shifts the
        // time.
        file.from = BoundOnClock(range.from, file.stream.Base());
        file.to = BoundOnClock(range.to, file.stream.Base());
        file.seconds = file.stream.Interval();
        SurveySource source;
        source.path = file.path;
        source.params = file.stream.Params();
        source.interval = file.stream.Interval();
        m_sources.push_back(source);
    }
    m_bounded = range.from >= 0 || range.to >= 0;
    return CliStatus::kOk;
}

std::optional<RecordsStream::Plan> CliSurveyStream::PlanHint()
{
    // A range or a merge can leave records out, so the stream's own count might not be what Run
    // gives.
    if (m_files.size() != 1 || m_bounded || m_merge)
        return std::nullopt;
    return m_files.front().stream.PlanHint();
}

int CliSurveyStream::FailFile(const File &file)
{
    if (file.source)
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be opened!\n%2")
                                                .arg(m_surveyPath, SurveySourceUnreadable(*file.source, file.stream.Reason())));
    QString message = QStringLiteral("File:%1\nCan not be opened!").arg(file.path);
    if (!file.stream.Reason().isEmpty())
        message += QLatin1Char('\n') + file.stream.Reason();
    return FailWith(CliStatus::kFailed, message);
}

bool CliSurveyStream::Pull(File &file, bool several)
{
    MonitorRecord record;
    for (;;) {
        const MonitorRecordStep step = file.stream.Next(record);
        if (step == MonitorRecordStep::Failed)
            return false;
        if (step == MonitorRecordStep::End) {
            file.ended = true;
            return true;
        }
        if (!InBrowseRange(record.time, file.from, file.to))
            continue;
        if (several && !file.stream.IsSession()) {
            // The instrument's wall clock set on the PC's by the zone's offset at the first kept
            // reading, as MergeSurvey sets it.
            if (m_base == TimeBase::Pc) {
                if (!file.offset) {
                    // Fixed at the first kept record and then used for the whole file: if
                    // TimeFromCount turns 90000 into 86400, offset is 3600 and a later 90010
                    // becomes 86410. A first time outside the tested range gives 0, so no time of
                    // that file moves.
                    const std::int64_t t = record.time;
                    file.offset = t > 0 && t <= kLastCountSecond ? t - TimeFromCount(std::uint32_t(t)) : 0;
                }
                record.time -= *file.offset;
            }
        }
        // Several files merge by time, readings before gaps at one time; one file alone keeps
        // its own order, whatever its clock did.
        if (several && file.pulled
            && (record.time < file.pulled->time || (record.time == file.pulled->time && file.pulled->gap && !record.gap)))
            file.unordered = true;
        file.pulled = record;
        file.ahead.push_back(record);
        return true;
    }
}

bool CliSurveyStream::PullUntil(File &file, std::int64_t time, bool several)
{
    // Reads until the newest record waiting is at time or later, or the file ends or goes back in
    // time. With the smallest int64 as time, as Run passes it, one waiting record is enough.
    while (!file.ended && !file.unordered && (file.ahead.empty() || file.ahead.back().time < time))
        if (!Pull(file, several))
            return false;
    return true;
}

bool CliSurveyStream::CoveredBefore(std::size_t at, const MonitorRecord &record, bool &failed)
{
    const int seconds = m_files[at].seconds;
    // At least one second is looked at: a reading at 100 with interval 5 gives 105, with interval
    // 0 it gives 101. Earlier files are read up to there, since a reading that starts after this
    // one may still meet its span.
    const std::int64_t end = record.time + std::max(seconds, 1);
    for (std::size_t q = 0; q < at; ++q) {
        File &file = m_files[q];
        // Its readings taken so far are no later than record; the last of them ends latest.
        if (file.lastReading && SurveySpansMeet(record.time, seconds, *file.lastReading, file.seconds))
            return true;
        if (!PullUntil(file, end, true)) {
            failed = true;
            FailFile(file);
            return false;
        }
        for (const MonitorRecord &next : file.ahead) {
            if (next.time >= end)
                break;
            if (!next.gap && SurveySpansMeet(record.time, seconds, next.time, file.seconds))
                return true;
        }
    }
    return false;
}

CliSurveyStream::Result CliSurveyStream::Run(const std::function<void(const MonitorRecord &)> &take)
{
    return Run([&take](const MonitorRecord &record, int) { take(record); });
}

CliSurveyStream::Result CliSurveyStream::Run(const std::function<void(const MonitorRecord &, int seconds)> &take)
{
    const bool several = m_merge;
    // A pass anew counts anew: plot and report pass over the records twice.
    for (SurveySource &source : m_sources) {
        source.keptCount = 0;
        source.firstTime = source.lastTime = -1;
    }
    m_repeated = 0;
    for (File &file : m_files) {
        file.ahead.clear();
        file.pulled.reset();
        file.ended = file.unordered = false;
        file.lastReading.reset();
        if (!file.stream.Start() || !PullUntil(file, std::numeric_limits<std::int64_t>::min(), several)) {
            FailFile(file);
            return Result::Failed;
        }
    }
    std::int64_t second = 0;
    std::size_t giver = 0;
    bool any = false;
    std::optional<std::size_t> lastGiver; // the file of the last record given, a reading
    for (;;) {
        // The next record by time, readings before gaps, then by the file's place.
        std::size_t at = m_files.size();
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            File &file = m_files[i];
            if (file.ahead.empty() && !PullUntil(file, std::numeric_limits<std::int64_t>::min(), several)) {
                FailFile(file);
                return Result::Failed;
            }
            // A file that goes back in time cannot be merged as it streams.
            if (several && file.unordered)
                return Result::Unordered;
            if (file.ahead.empty())
                continue;
            const MonitorRecord &h = file.ahead.front();
            const MonitorRecord *best = at < m_files.size() ? &m_files[at].ahead.front() : nullptr;
            // Strict comparisons leave a tie with the file named first. At time 100, though, a gap
            // in the first file gives way to a reading in the second.
            if (!best || h.time < best->time || (h.time == best->time && !h.gap && best->gap))
                at = i;
            if (!several)
                break;
        }
        if (at == m_files.size())
            break;
        File &file = m_files[at];
        m_giver = at;
        const MonitorRecord record = file.ahead.front();
        file.ahead.pop_front();
        SurveySource &source = m_sources[at];
        // Counted before the checks for repeats, so a dropped reading is in both keptCount and
        // m_repeated.
        source.keptCount += record.gap ? 0 : 1;
        source.firstTime = source.firstTime == -1 ? record.time : std::min(source.firstTime, record.time);
        source.lastTime = std::max(source.lastTime, record.time);
        if (several) {
            // Where a file named before covers it, a record goes (a reading counted so); else the
            // first record of a second names the file that gives it, and others' gaps at that
            // second go.
            bool failed = false;
            const bool covered = CoveredBefore(at, record, failed);
            if (failed)
                return Result::Failed;
            // Asked again because CoveredBefore may have read on in an earlier file and met a
            // record that goes back.
            if (m_files[at].unordered || std::any_of(m_files.begin(), m_files.begin() + std::ptrdiff_t(at),
                                                     [](const File &f) { return f.unordered; }))
                return Result::Unordered;
            // Set for a covered reading too: with files A, B and C, a reading of B dropped for A
            // can still cover one of C.
            if (!record.gap)
                file.lastReading = record.time;
            if (covered) {
                m_repeated += record.gap ? 0 : 1;
                continue;
            }
            // If the first file has a gap at 100 and the second an uncovered reading, the reading
            // comes first and makes the second file the giver; the gap then belongs to another
            // file and is dropped without being counted.
            if (!any || record.time != second) {
                second = record.time;
                giver = at;
                any = true;
            } else if (at != giver) {
                m_repeated += record.gap ? 0 : 1;
                continue;
            }
            // Passing to a file of another interval: a break first, as MergeSurvey puts one.
            if (!record.gap && lastGiver && m_files[*lastGiver].seconds != file.seconds) {
                // The break is a copy of the reading, so it stands at the same time and level.
                // lastGiver is empty after a gap, so no break is added where a gap was just given.
                MonitorRecord gap = record;
                gap.gap = true;
                gap.intervalBreak = true;
                take(gap, file.seconds);
            }
            lastGiver = record.gap ? std::nullopt : std::optional<std::size_t>(at);
        }
        take(record, file.seconds);
    }
    return Result::Done;
}
