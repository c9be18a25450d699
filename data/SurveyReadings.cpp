#include "SurveyReadings.h"

#include "CTestCtrl.h"
#include "ParamTexts.h"
#include "RecordSet.h"

#include <algorithm>

namespace {

QString RowText(const ParamBlock &params, int row)
{
    ParamTexts texts;
    BuildParamTexts(texts, &params, kNoiseLoggerType);
    return texts[row];
}

QString Differ(const char *what, const ParamBlock &a, const ParamBlock &b, int row)
{
    return QStringLiteral("Recordings differ in %1: %2 and %3")
        .arg(QLatin1String(what), RowText(a, row), RowText(b, row));
}

SurveySource SourceOf(const QString &path, const ParamBlock &params, const std::vector<std::int64_t> &times)
{
    SurveySource source;
    source.path = path;
    source.params = params;
    source.keptCount = int(times.size());
    if (!times.empty()) {
        const auto [first, last] = std::minmax_element(times.begin(), times.end());
        source.firstTime = *first;
        source.lastTime = *last;
    }
    return source;
}

} // namespace

SurveyReadings SurveyOfRecording(const QString &path, const ParamBlock &params, std::vector<std::int64_t> times,
                                 std::vector<float> levels)
{
    SurveyReadings survey;
    survey.params = params;
    survey.sources.push_back(SourceOf(path, params, times));
    survey.times = std::move(times);
    survey.levels = std::move(levels);
    return survey;
}

QString SurveyRefusal(std::span<const RecordSet> recordings)
{
    if (recordings.empty())
        return QString();
    const ParamBlock first = recordings.front().Params();
    for (const RecordSet &r : recordings.subspan(1)) {
        const ParamBlock p = r.Params();
        if ((p.weighting == 0) != (first.weighting == 0))
            return Differ("weighting", first, p, RowNoiseLevel);
        if (IntervalSeconds(p) != IntervalSeconds(first))
            return Differ("interval", first, p, RowRecordInterval);
    }
    return QString();
}

SurveyReadings MergeSurvey(std::span<const RecordSet> recordings, std::span<const QString> paths,
                           std::int64_t from, std::int64_t to)
{
    SurveyReadings survey;
    if (recordings.empty())
        return survey;
    const auto pathOf = [&paths](std::size_t i) { return i < paths.size() ? paths[i] : QString(); };
    if (recordings.size() == 1) {
        KeptReadings kept = KeepReadings(recordings.front(), from, to);
        return SurveyOfRecording(pathOf(0), recordings.front().Params(), std::move(kept.times), std::move(kept.levels));
    }
    survey.params = recordings.front().Params();
    std::vector<KeptReadings> kept;
    kept.reserve(recordings.size());
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        kept.push_back(KeepReadings(recordings[i], from, to));
        survey.sources.push_back(SourceOf(pathOf(i), recordings[i].Params(), kept.back().times));
    }

    // Every kept reading by time, then by the recording's place: within one second the first
    // recording named comes first, and the others' readings at that second are repeats.
    struct Entry {
        std::int64_t time;
        std::uint32_t recording;
        std::uint32_t index;
    };
    std::vector<Entry> entries;
    std::size_t total = 0;
    for (const KeptReadings &k : kept)
        total += k.times.size();
    entries.reserve(total);
    for (std::size_t r = 0; r < kept.size(); ++r)
        for (std::size_t i = 0; i < kept[r].times.size(); ++i)
            entries.push_back({kept[r].times[i], std::uint32_t(r), std::uint32_t(i)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.time != b.time ? a.time < b.time : a.recording < b.recording;
    });

    survey.times.reserve(entries.size());
    survey.levels.reserve(entries.size());
    // The first entry of a second names the recording that gives it; a recording may hold one
    // second twice (its clock set back) and keeps both.
    std::int64_t second = 0;
    std::uint32_t giver = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry &entry = entries[e];
        if (e == 0 || entry.time != second) {
            second = entry.time;
            giver = entry.recording;
        } else if (entry.recording != giver) {
            ++survey.repeated;
            continue;
        }
        survey.times.push_back(entry.time);
        survey.levels.push_back(kept[entry.recording].levels[entry.index]);
    }
    return survey;
}
