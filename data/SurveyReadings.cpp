#include "SurveyReadings.h"

#include "CTestCtrl.h"
#include "ParamTexts.h"
#include "RecordSet.h"

#include <algorithm>
#include <optional>

namespace {

// Builds the full set of parameter texts and takes one row, so a refusal words the weighting as
// that builder does.
QString WeightingText(const ParamBlock &params)
{
    ParamTexts texts;
    BuildParamTexts(texts, &params, kNoiseLoggerType);
    return texts[RowNoiseLevel];
}

SurveySource SourceOf(const QString &path, const ParamBlock &params, int interval, const KeptReadings &kept)
{
    SurveySource source;
    source.path = path;
    source.params = params;
    source.interval = interval;
    source.keptCount = int(kept.times.size() - kept.gaps.size());
    if (!kept.times.empty()) {
        const auto [first, last] = std::minmax_element(kept.times.begin(), kept.times.end());
        source.firstTime = *first;
        source.lastTime = *last;
    }
    return source;
}

// A recording's wall-clock times moved onto the PC's clock by the zone's offset at its first
// kept reading, the same for all (see MergeSurvey).
void SetOnPcClock(KeptReadings &kept)
{
    if (!kept.times.empty()) {
        const std::int64_t first = kept.times.front();
        const std::int64_t offset = first > 0 && first <= kLastCountSecond
                                        ? first - TimeFromCount(std::uint32_t(first))
                                        : 0;
        for (std::int64_t &t : kept.times)
            t -= offset;
    }
    kept.base = TimeBase::Pc;
}

} // namespace

SurveyReadings SurveyOfRecording(const QString &path, const ParamBlock &params, int interval, KeptReadings kept)
{
    SurveyReadings survey;
    survey.params = params;
    survey.interval = interval;
    survey.base = kept.base;
    survey.sources.push_back(SourceOf(path, params, interval, kept));
    survey.times = std::move(kept.times);
    survey.levels = std::move(kept.levels);
    survey.gaps = std::move(kept.gaps);
    survey.limits = std::move(kept.limits);
    return survey;
}

KeptReadings SurveyReadingsOnly(const SurveyReadings &survey)
{
    KeptReadings readings{survey.times, survey.levels, survey.gaps, survey.limits, survey.base, survey.intervals};
    DropGaps(readings);
    return readings;
}

QString SurveyIntervalText(int seconds)
{
    // The largest unit that divides evenly wins: 7200 gives "2 Hour", 5400 "90 Min" and 90 "90
    // Sec". Zero would pass the remainder tests, so the sign test sends it on to "0 Sec".
    if (seconds > 0 && seconds % 3600 == 0)
        return QStringLiteral("%1 Hour").arg(seconds / 3600);
    if (seconds > 0 && seconds % 60 == 0)
        return QStringLiteral("%1 Min").arg(seconds / 60);
    return QStringLiteral("%1 Sec").arg(seconds);
}

QString SurveyRefusal(std::span<const RecordSet> recordings)
{
    if (recordings.empty())
        return QString();
    const RecordSet &first = recordings.front();
    for (const RecordSet &r : recordings.subspan(1)) {
        if ((r.Params().weighting == 0) != (first.Params().weighting == 0))
            return QStringLiteral("Recordings differ in weighting: %1 and %2")
                .arg(WeightingText(first.Params()), WeightingText(r.Params()));
    }
    return QString();
}

SurveyReadings MergeSurvey(std::span<const RecordSet> recordings, std::span<const QString> paths,
                           std::int64_t from, std::int64_t to, bool onPcClock)
{
    if (recordings.empty())
        return {};
    const auto pathOf = [&paths](std::size_t i) { return i < paths.size() ? paths[i] : QString(); };
    if (recordings.size() == 1 && !onPcClock) {
        return SurveyOfRecording(pathOf(0), recordings.front().Params(), recordings.front().Interval(),
                                 KeepReadings(recordings.front(), from, to));
    }
    SurveyReadings survey;
    survey.params = recordings.front().Params();
    survey.interval = recordings.front().Interval();
    std::vector<KeptReadings> kept;
    kept.reserve(recordings.size());
    const bool anySession = std::any_of(recordings.begin(), recordings.end(),
                                        [](const RecordSet &r) { return r.Base() == TimeBase::Pc; });
    survey.base = anySession || onPcClock ? TimeBase::Pc : TimeBase::Instrument;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        // Each file's readings keep the limits they were taken under (a recording's from its
        // parameters): time above them, episodes and the trend's limit lines follow each file.
        kept.push_back(KeepReadings(recordings[i], from, to));
        if (kept.back().base != survey.base)
            SetOnPcClock(kept.back());
        survey.sources.push_back(SourceOf(pathOf(i), recordings[i].Params(), recordings[i].Interval(), kept.back()));
    }

    // Where files named earlier cover a record's time, it goes: a reading counted as left out.
    std::vector<std::vector<std::int64_t>> readingTimes(kept.size()); // each file's, in order
    for (std::size_t r = 0; r < kept.size(); ++r) {
        KeptReadings only = kept[r];
        DropGaps(only);
        readingTimes[r] = std::move(only.times);
        std::sort(readingTimes[r].begin(), readingTimes[r].end());
    }
    const auto coveredBefore = [&](std::size_t r, std::int64_t t) {
        const int seconds = recordings[r].Interval();
        for (std::size_t q = 0; q < r; ++q) {
            // The earliest reading of file q that ends after t is the only one that may meet t's span.
            const int other = recordings[q].Interval();
            const std::int64_t length = other > 1 ? other : 1;
            const auto u = std::upper_bound(readingTimes[q].begin(), readingTimes[q].end(), t - length);
            if (u != readingTimes[q].end() && SurveySpansMeet(t, seconds, *u, other))
                return true;
        }
        return false;
    };
    const bool mixed = std::any_of(recordings.begin(), recordings.end(), [&](const RecordSet &r) {
        return r.Interval() != survey.interval;
    });

    // Every kept record by time, readings before gaps, then by the file's place: the first
    // entry of a second is a reading whenever some file has one then, from the first file
    // named that has.
    struct Entry {
        std::int64_t time;
        bool gap;
        std::uint32_t recording;
        std::uint32_t index;
    };
    std::vector<Entry> entries;
    std::size_t total = 0;
    for (const KeptReadings &k : kept)
        total += k.times.size();
    entries.reserve(total);
    for (std::size_t r = 0; r < kept.size(); ++r) {
        auto gap = kept[r].gaps.begin();
        for (std::size_t i = 0; i < kept[r].times.size(); ++i) {
            const bool isGap = gap != kept[r].gaps.end() && std::size_t(*gap) == i;
            if (isGap)
                ++gap;
            if (r > 0 && coveredBefore(r, kept[r].times[i])) {
                survey.repeated += isGap ? 0 : 1;
                continue;
            }
            entries.push_back({kept[r].times[i], isGap, std::uint32_t(r), std::uint32_t(i)});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.gap != b.gap ? !a.gap : a.recording < b.recording;
    });

    // The first entry of a second names the file that gives it; a file may hold one second
    // twice (its clock set back) and keeps both. Others' entries at that second are left out.
    survey.times.reserve(entries.size());
    survey.levels.reserve(entries.size());
    std::int64_t second = 0;
    std::uint32_t giver = 0;
    std::optional<std::uint32_t> lastGiver; // the file of the last record put out, a reading
    const auto put = [&](const Entry &entry, bool gap) {
        if (gap)
            survey.gaps.push_back(int(survey.times.size()));
        // The files' records come interleaved: each is looked up, not walked.
        AppendLimits(survey.limits, int(survey.times.size()), LimitsAt(kept[entry.recording].limits, int(entry.index)));
        survey.times.push_back(entry.time);
        survey.levels.push_back(kept[entry.recording].levels[entry.index]);
        if (mixed)
            survey.intervals.push_back(recordings[entry.recording].Interval());
    };
    std::optional<std::uint32_t> lastReadingOf; // the source of the last reading put out
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry &entry = entries[e];
        if (e == 0 || entry.time != second) {
            second = entry.time;
            giver = entry.recording;
        } else if (entry.recording != giver) {
            survey.repeated += entry.gap ? 0 : 1;
            continue;
        }
        // Where the readings pass to a file of another interval, the places of the trend stand
        // for other lengths of time from there on: the curve breaks, at a break of its own (a gap
        // that is no time without readings) before the reading.
        if (!entry.gap && lastGiver && recordings[*lastGiver].Interval() != recordings[entry.recording].Interval()) {
            survey.breaks.push_back(int(survey.times.size()));
            put(entry, true);
        }
        if (!entry.gap) {
            if (lastReadingOf && *lastReadingOf != entry.recording)
                survey.sourceStarts.push_back(int(survey.times.size()));
            lastReadingOf = entry.recording;
        }
        put(entry, entry.gap);
        lastGiver = entry.gap ? std::nullopt : std::optional<std::uint32_t>(entry.recording);
    }
    return survey;
}
