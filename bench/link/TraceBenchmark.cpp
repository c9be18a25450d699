// What recording a cable trace costs a download: a full-memory download (32512 readings, 2501
// record blocks) from the simulated instrument with a free line, so that only the program's
// own work is timed and the trace's cost is as large a share of it as it can be, and on the
// 115200-baud line model (the download as a user waits for it), without and with a trace (every bridge call, and behind the simulated chip every HID
// report, into a file). Each iteration runs both, one after the other; "trace_ratio" is the
// traced time over the untraced.

#include "BridgeFactory.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "RecordFile.h"
#include "SimulatedBridge.h"
#include "TraceRecorder.h"
#include "TracingBridge.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

class SilentObserver : public DownloadObserver
{
public:
    void Notify(int, int) override {}
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return false; }
    void Warn(const QString &) override {}
};

// Seconds the download took; a negative value when it failed.
double TimedDownload(SimKind kind, bool line, const QString &tracePath)
{
    SimOptions options;
    options.records = RecordLayout::kMaxFileRecords;
    options.lineLatency = line;
    TracingBridge bridge(CreateSimulatedBridge(kind, options), QStringLiteral("bench"));
    if (!tracePath.isEmpty() && !bridge.StartTrace(tracePath, TraceRecorder::kMaxLimitBytes, nullptr))
        return -1;
    LiveValues live;
    InstrumentLink link(bridge, live);
    if (!link.ConnectAttempt())
        return -1;
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    DownloadProgress progress;
    SilentObserver observer;
    const auto start = std::chrono::steady_clock::now();
    const bool prepared = DownloadLoop::Prepare(link, buffer, 0);
    DownloadLoop loop(link, buffer, 10);
    loop.SetPacingWait([](ManualResetEvent &, int) {});
    const int result = prepared ? loop.Run(progress, observer) : 0;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (result != DownloadResult::kComplete || !bridge.StopTrace(nullptr))
        return -1;
    return elapsed.count();
}

void DownloadWithAndWithoutTrace(benchmark::State &state, SimKind kind, bool line)
{
    QTemporaryDir dir;
    double plain = 0;
    double traced = 0;
    for (auto _ : state) {
        const double a = TimedDownload(kind, line, QString());
        const double b = TimedDownload(kind, line, dir.filePath(QStringLiteral("bench.trace")));
        if (a < 0 || b < 0) {
            state.SkipWithError("download failed");
            return;
        }
        plain += a;
        traced += b;
        state.SetIterationTime(a + b);
    }
    state.counters["untraced_ms"] = benchmark::Counter(plain * 1000, benchmark::Counter::kAvgIterations);
    state.counters["traced_ms"] = benchmark::Counter(traced * 1000, benchmark::Counter::kAvgIterations);
    state.counters["trace_ratio"] = traced / plain;
}

void TraceCostInstrument(benchmark::State &state) { DownloadWithAndWithoutTrace(state, SimKind::Instrument, false); }
void TraceCostChip(benchmark::State &state) { DownloadWithAndWithoutTrace(state, SimKind::Chip, false); }
// On the 115200-baud line model: the download as a user waits for it.
void TraceCostOnTheLine(benchmark::State &state) { DownloadWithAndWithoutTrace(state, SimKind::Instrument, true); }
void TraceCostOnTheLineChip(benchmark::State &state) { DownloadWithAndWithoutTrace(state, SimKind::Chip, true); }

} // namespace

BENCHMARK(TraceCostInstrument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(TraceCostChip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(TraceCostOnTheLine)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(TraceCostOnTheLineChip)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
