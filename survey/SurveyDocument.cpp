#include "SurveyDocument.h"

#include "SafeFileWriter.h"
#include "SurveyFile.h"
#include "SurveySources.h"
#include "SurveyWriter.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr qint64 kCopyChunk = 1 << 20;
}

bool SurveyDocument::Open(const QString &path, QString &why, bool *refused)
{
    if (refused != nullptr)
        *refused = false;
    SurveyFile file;
    std::vector<RecordSet> sets;
    std::vector<QString> names;
    why.clear();
    if (!file.Open(path))
        why = file.ErrorText();
    else
        why = ReadSurveySources(file, sets, names);
    if (!why.isEmpty())
        return false;
    if (sets.empty()) {
        why = QStringLiteral("The survey has no sources");
        return false;
    }
    if (const QString refusal = SurveyRefusal(sets); !refusal.isEmpty()) {
        why = refusal;
        if (refused != nullptr)
            *refused = true;
        return false;
    }
    // Marks are times on the PC's clock: every source is set on it, as the companion does.
    SurveyReadings merged = MergeSurvey(sets, names, -1, -1, true);
    m_records = SurveyRecordSetOf(merged, sets.front());
    m_merged = std::move(merged);
    m_contents = file.Contents();
    m_path = path;
    return true;
}

bool SurveyDocument::ReloadContents(QString &why)
{
    SurveyFile file;
    if (!file.Open(m_path)) {
        why = file.ErrorText();
        return false;
    }
    m_contents = file.Contents();
    why.clear();
    return true;
}

const SurveyMark *SurveyDocument::Mark(std::int64_t n) const
{
    for (const SurveyMark &mark : m_contents.marks)
        if (mark.n == n)
            return &mark;
    return nullptr;
}

std::optional<std::int64_t> SurveyDocument::AddMark(const SurveyMark &mark, QString &why)
{
    SurveyWriter writer;
    if (!writer.Open(m_path)) {
        why = writer.ErrorText();
        return std::nullopt;
    }
    const std::optional<std::int64_t> n = writer.AddMark(mark);
    if (!n) {
        why = writer.ErrorText();
        return std::nullopt;
    }
    writer.Close();
    if (!ReloadContents(why))
        return std::nullopt;
    return n;
}

bool SurveyDocument::RemoveMark(std::int64_t n, QString &why)
{
    SurveyWriter writer;
    if (!writer.Open(m_path) || !writer.RemoveMark(n)) {
        why = writer.ErrorText();
        return false;
    }
    writer.Close();
    return ReloadContents(why);
}

QString SurveyDocument::SaveCopyAs(const QString &path) const
{
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    SafeFileWriter out(path, {m_path});
    if (!out.Open())
        return out.ErrorText();
    QByteArray chunk;
    for (;;) {
        chunk = in.read(kCopyChunk);
        if (chunk.isEmpty())
            break;
        if (!out.Write(chunk))
            return out.ErrorText();
    }
    // A read that failed part way is no end of the file: nothing is put in place.
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        const QString why = in.errorString();
        out.Cancel();
        return why;
    }
    if (!out.Commit())
        return out.ErrorText();
    return {};
}

RecordSet SurveyRecordSetOf(const SurveyReadings &merged, const RecordSet &first)
{
    RecordSet set;
    set.header = first.header;
    set.deviceType = first.deviceType;
    set.pollInterval = std::max(merged.interval, 1);
    const std::size_t count = merged.times.size();
    set.readings.reserve(count);
    set.times.Reset(set.pollInterval);
    set.times.Reserve(count);
    AlarmLimitCursor limit(merged.limits);
    auto gap = merged.gaps.begin();
    bool previousReading = false; // the record before is a reading (not a gap)
    // Sources at different intervals: each record keeps its own seconds.
    const bool mixed = !merged.intervals.empty();
    if (mixed)
        set.intervals.reserve(count);
    const auto secondsOf = [&](std::size_t i) {
        return mixed && i < merged.intervals.size() ? std::max(merged.intervals[i], 1) : set.pollInterval;
    };
    int previousSeconds = set.pollInterval; // of the record before
    auto brk = merged.breaks.begin();
    auto sourceStart = merged.sourceStarts.begin();
    for (std::size_t i = 0; i < count; ++i) {
        while (gap != merged.gaps.end() && *gap < int(i))
            ++gap;
        while (brk != merged.breaks.end() && *brk < int(i))
            ++brk;
        while (sourceStart != merged.sourceStarts.end() && *sourceStart < int(i))
            ++sourceStart;
        const bool isGap = gap != merged.gaps.end() && *gap == int(i);
        const std::int64_t t = merged.times[i];
        const AlarmLimits limits = limit.At(int(i));
        // A pause longer than the last reading's interval breaks the curve: a gap record stands in it.
        if (!isGap && previousReading && t - set.times.At(set.times.Size() - 1) > previousSeconds) {
            set.gaps.push_back(set.Count());
            set.times.Append(set.times.At(set.times.Size() - 1) + previousSeconds);
            set.readings.push_back(set.readings.back());
            if (mixed)
                set.intervals.push_back(previousSeconds);
        } else if (!isGap && previousReading && sourceStart != merged.sourceStarts.end() && *sourceStart == int(i)) {
            // Two sources back to back: the curve does not join them either, at a break (no
            // time without readings) at the next source's first reading.
            set.breaks.push_back(set.Count());
            set.gaps.push_back(set.Count());
            AppendLimits(set.limitSteps, set.Count(), limits);
            set.times.Append(t);
            set.readings.push_back(RecordEntry::OfLevel(merged.levels[i]));
            if (mixed)
                set.intervals.push_back(secondsOf(i));
        }
        if (isGap && brk != merged.breaks.end() && *brk == int(i))
            set.breaks.push_back(set.Count());
        if (isGap)
            set.gaps.push_back(set.Count());
        AppendLimits(set.limitSteps, set.Count(), limits);
        set.times.Append(t);
        set.readings.push_back(RecordEntry::OfLevel(merged.levels[i]));
        previousSeconds = secondsOf(i);
        if (mixed)
            set.intervals.push_back(previousSeconds);
        previousReading = !isGap;
    }
    return set;
}
