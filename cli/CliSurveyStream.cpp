#include "CliSurveyStream.h"

#include "CliCommand.h"
#include "DeviceTime.h"

#include <algorithm>

int CliSurveyStream::Open(const QStringList &paths, const BrowseRange &range)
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
    const bool anySession =
        std::any_of(m_files.begin(), m_files.end(), [](const File &f) { return f.stream.Base() == TimeBase::Pc; });
    m_base = m_files.size() == 1 ? first.stream.Base() : anySession ? TimeBase::Pc : TimeBase::Instrument;
    if (m_files.size() > 1 && !first.stream.FirstLimits(m_firstLimits))
        return FailFile(first);
    for (File &file : m_files) {
        file.from = BoundOnClock(range.from, file.stream.Base());
        file.to = BoundOnClock(range.to, file.stream.Base());
        SurveySource source;
        source.path = file.path;
        source.params = file.stream.Params();
        m_sources.push_back(source);
    }
    m_bounded = range.from >= 0 || range.to >= 0;
    return CliStatus::kOk;
}

std::optional<RecordsStream::Plan> CliSurveyStream::PlanHint()
{
    if (m_files.size() != 1 || m_bounded)
        return std::nullopt;
    return m_files.front().stream.PlanHint();
}

int CliSurveyStream::FailFile(const File &file)
{
    QString message = QStringLiteral("File:%1\nCan not be opened!").arg(file.path);
    if (!file.stream.Reason().isEmpty())
        message += QLatin1Char('\n') + file.stream.Reason();
    return FailWith(CliStatus::kFailed, message);
}

bool CliSurveyStream::Advance(File &file, bool several)
{
    file.head.reset();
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
            record.limits = m_firstLimits;
            // The instrument's wall clock set on the PC's by the zone's offset at the first kept
            // reading, as MergeSurvey sets it.
            if (m_base == TimeBase::Pc) {
                if (!file.offset) {
                    const std::int64_t t = record.time;
                    file.offset = t > 0 && t <= kLastCountSecond ? t - TimeFromCount(std::uint32_t(t)) : 0;
                }
                record.time -= *file.offset;
            }
        }
        file.head = record;
        return true;
    }
}

CliSurveyStream::Result CliSurveyStream::Run(const std::function<void(const MonitorRecord &)> &take)
{
    const bool several = m_files.size() > 1;
    // A pass anew counts anew: plot and report pass over the records twice.
    for (SurveySource &source : m_sources) {
        source.keptCount = 0;
        source.firstTime = source.lastTime = -1;
    }
    m_repeated = 0;
    for (File &file : m_files)
        if (!file.stream.Start() || !Advance(file, several)) {
            FailFile(file);
            return Result::Failed;
        }
    std::int64_t second = 0;
    std::size_t giver = 0;
    bool any = false;
    for (;;) {
        // The next record by time, readings before gaps, then by the file's place.
        std::size_t at = m_files.size();
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const std::optional<MonitorRecord> &h = m_files[i].head;
            if (!h)
                continue;
            const std::optional<MonitorRecord> &best = at < m_files.size() ? m_files[at].head : std::nullopt;
            if (!best || h->time < best->time || (h->time == best->time && !h->gap && best->gap))
                at = i;
            if (!several)
                break;
        }
        if (at == m_files.size())
            break;
        File &file = m_files[at];
        const MonitorRecord record = *file.head;
        if (!Advance(file, several)) {
            FailFile(file);
            return Result::Failed;
        }
        // A file that goes back in time cannot be merged as it streams.
        if (several && file.head
            && (file.head->time < record.time || (file.head->time == record.time && record.gap && !file.head->gap)))
            return Result::Unordered;
        SurveySource &source = m_sources[at];
        source.keptCount += record.gap ? 0 : 1;
        source.firstTime = source.firstTime == -1 ? record.time : std::min(source.firstTime, record.time);
        source.lastTime = std::max(source.lastTime, record.time);
        // The first record of a second names the file that gives it; others' at that second are left out.
        if (several) {
            if (!any || record.time != second) {
                second = record.time;
                giver = at;
                any = true;
            } else if (at != giver) {
                m_repeated += record.gap ? 0 : 1;
                continue;
            }
        }
        take(record);
    }
    return Result::Done;
}
