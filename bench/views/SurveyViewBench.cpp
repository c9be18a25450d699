// A survey in the record view at 1920 x 1080: the recompute after a mark (figures after
// exclusions, residual and specific figures, bands, the painted trend) for a full memory
// (32512 readings at 5 s) and a week at 1 s (604,800), and a survey of ten full recordings
// opened from its file to a painted trend (every source read back and checked against its
// SHA-256, merged, shown). Runs off screen unless a platform is chosen.

#include "BenchRecordViewHost.h"
#include "CDataView.h"
#include "CTrendWave.h"
#include "ParamBlock.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyDocument.h"
#include "SurveyWriter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

const QSize kScreen(1920, 1080);
constexpr std::int64_t kStart = 1'772'323'200; // 1 March 2026 00:00:00 UTC
constexpr int kFullMemory = RecordLayout::kMaxFileRecords;

// A survey's readings as the view shows them: count readings every interval seconds.
const RecordSet &Readings(int count, int interval)
{
    static std::map<std::pair<int, int>, RecordSet> made;
    auto [it, inserted] = made.try_emplace({count, interval});
    if (inserted) {
        SurveyReadings merged;
        merged.interval = interval;
        merged.times.resize(std::size_t(count));
        merged.levels.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            merged.times[std::size_t(i)] = kStart + std::int64_t(i) * interval;
            merged.levels[std::size_t(i)] = float(55.0 + 15.0 * std::sin(i / 40.0) + i % 7 / 10.0);
        }
        merged.limits = SteadyLimits({450, 850});
        RecordSet first;
        first.deviceType = 10;
        it->second = SurveyRecordSetOf(merged, first);
    }
    return it->second;
}

// A dozen marks of every kind across the readings, as a survey has them after a day's work.
SurveyContents Marks(int count, int interval)
{
    SurveyContents c;
    const std::int64_t span = std::int64_t(count) * interval * 1000;
    const SurveyMarkKind kinds[] = {SurveyMarkKind::Excluded, SurveyMarkKind::Residual, SurveyMarkKind::Note,
                                    SurveyMarkKind::Specific};
    for (int i = 0; i < 12; ++i) {
        SurveyMark m;
        m.n = i + 1;
        m.kind = kinds[i % 4];
        m.fromMs = kStart * 1000 + span * i / 12;
        m.toMs = m.fromMs + span / 30;
        c.marks.push_back(m);
    }
    return c;
}

struct ShownView {
    BenchRecordViewHost host;
    CDataView view{&host};
    ShownView()
    {
        view.resize(kScreen);
        view.show();
        QApplication::processEvents();
    }
};

void BM_RecomputeAfterMark(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int interval = int(state.range(1));
    ShownView shown;
    shown.view.LoadRecords(&Readings(count, interval));
    SurveyContents before = Marks(count, interval);
    SurveyContents after = before;
    SurveyMark added;
    added.n = 13;
    added.kind = SurveyMarkKind::Excluded;
    added.fromMs = kStart * 1000 + std::int64_t(count) * interval * 400; // 40 % of the way in
    added.toMs = added.fromMs + std::int64_t(count) * interval * 50;
    after.marks.push_back(added);
    shown.view.SetSurvey(before);
    bool marked = false;
    for (auto _ : state) {
        // Marked, then unmarked: every step is one recompute of a new set of marks.
        shown.view.SetSurvey(marked ? before : after);
        shown.view.Chart()->repaint();
        marked = !marked;
    }
    state.counters["readings"] = count;
    state.counters["counted"] = shown.view.Statistics() ? shown.view.Statistics()->count : 0;
}
BENCHMARK(BM_RecomputeAfterMark)->Args({kFullMemory, 5})->Args({604'800, 1})->Unit(benchmark::kMillisecond);

// Ten full recordings, two days apart, as record files, made into a survey once.
QString TenRecordingsSurvey(QTemporaryDir &dir)
{
    QStringList sources;
    for (int r = 0; r < 10; ++r) {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize);
        ParamBlock p{};
        p.intervalValue = 5;
        p.alarmLow = 450;
        p.alarmHigh = 850;
        p.startTime = std::uint32_t(kStart + r * 2 * 86400);
        p.testRecords = kFullMemory;
        p.totalRecords = kFullMemory;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &p, sizeof p);
        for (int i = 0; i < kFullMemory; ++i) {
            const auto tenths = std::uint16_t(std::lround(550.0 + 150.0 * std::sin((i + r * 77) / 40.0)));
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i)] = std::uint8_t(tenths & 0xFF);
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i) + 1] = std::uint8_t(tenths >> 8);
        }
        const QString path = dir.filePath(QStringLiteral("r%1.WRec").arg(r));
        if (!WriteRecordFile(10, path, buffer))
            return {};
        sources << path;
    }
    const QString path = dir.filePath(QStringLiteral("ten.WSur"));
    return SurveyWriter::Create(path, {}, sources).isEmpty() ? path : QString();
}

void BM_OpenTenRecordingsToPaintedTrend(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = TenRecordingsSurvey(dir);
    if (path.isEmpty()) {
        state.SkipWithError("the survey could not be made");
        return;
    }
    ShownView shown;
    RecordSet records;
    for (auto _ : state) {
        // As the frame opens one: read whole, its readings handed to the view, its marks after.
        SurveyDocument survey;
        QString why;
        if (!survey.Open(path, why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        records = std::move(survey.Records());
        shown.view.LoadRecords(&records);
        shown.view.SetSurvey(survey.Contents());
        shown.view.Chart()->repaint();
    }
    state.counters["readings"] = shown.view.ShownCount();
}
BENCHMARK(BM_OpenTenRecordingsToPaintedTrend)->Unit(benchmark::kMillisecond);

} // namespace
