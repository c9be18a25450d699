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

SurveySource SourceOf(const QString &path, const ParamBlock &params, const KeptReadings &kept)
{
    SurveySource source;
    source.path = path;
    source.params = params;
    source.keptCount = int(kept.times.size());
    if (!kept.times.empty()) {
        const auto [first, last] = std::minmax_element(kept.times.begin(), kept.times.end());
        source.firstTime = *first;
        source.lastTime = *last;
    }
    return source;
}

} // namespace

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
    survey.params = recordings.front().Params();
    std::vector<KeptReadings> kept;
    kept.reserve(recordings.size());
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        kept.push_back(KeepReadings(recordings[i], from, to));
        survey.sources.push_back(
            SourceOf(i < paths.size() ? paths[i] : QString(), recordings[i].Params(), kept.back()));
    }
    if (kept.size() == 1) {
        survey.times = std::move(kept.front().times);
        survey.levels = std::move(kept.front().levels);
        return survey;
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
