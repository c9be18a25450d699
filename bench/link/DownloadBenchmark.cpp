// A full-memory download (32512 readings, 2501 record blocks) from the simulated instrument.
//
// FullMemoryOnTheLine: the simulator's line costs what 115200-baud 8N1 framing takes; the
// figure is "ratio", the program's total time (preparation and loop, pacing waits left out)
// over the line's own minimum time for the same bytes. 1.0 would mean the program adds nothing
// to the wire.
// FullMemoryNoLine: the same with a free line, so only the program's own work is timed.
// The Chip variants run the program's CH9326 backend over the simulated chip instead
// (ORVELIN_BRIDGE=sim-chip): report framing, reply assembly, the chip's receive interval and,
// in ChipUsb1ms, USB's 1 ms polling of the interrupt pipes, which the line's minimum leaves out.
// Their "chip_ratio" is the program's total time over what the chip's side of the exchanges
// took (SimChip::ExchangeTime: polls, line, receive interval), the figure the program answers
// for: 1.0 would mean every request is handed over the moment the last reply is readable.

#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "RecordFile.h"
#include "BridgeFactory.h"
#include "SimChipBridge.h"
#include "SimulatedBridge.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

class SilentObserver : public DownloadObserver
{
public:
    void Notify(int, int) override {}
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return false; }
    void Warn(const QString &) override {}
};

void RunDownload(benchmark::State &state, SimKind kind, bool line, int usbPollMs = 0)
{
    using Clock = std::chrono::steady_clock;
    double totalSeconds = 0;
    double lineSeconds = 0;
    double chipSeconds = 0;
    for (auto _ : state) {
        SimOptions options;
        options.records = RecordLayout::kMaxFileRecords;
        options.lineLatency = line;
        options.usbPollMs = usbPollMs;
        const std::unique_ptr<SimulatedBridge> sim = CreateSimulatedBridge(kind, options);
        SimulatedBridge &bridge = *sim;
        LiveValues live;
        InstrumentLink link(bridge, live);
        if (!link.ConnectAttempt()) {
            state.SkipWithError("no connection to the simulator");
            return;
        }
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        DownloadProgress progress;
        SilentObserver observer;

        auto *chipBridge = dynamic_cast<SimChipBridge *>(sim.get());
        const auto chipBefore = chipBridge ? chipBridge->Chip().ExchangeTime() : std::chrono::nanoseconds(0);
        const auto lineBefore = bridge.LineTime();
        const auto start = Clock::now();
        const bool prepared = DownloadLoop::Prepare(link, buffer, 0);
        DownloadLoop loop(link, buffer, 10);
        loop.SetPacingWait([](ManualResetEvent &, int) {}); // pacing waits are not the program's cost
        const int result = prepared ? loop.Run(progress, observer) : 0;
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        const std::chrono::duration<double> lineTime = bridge.LineTime() - lineBefore;
        const std::chrono::duration<double> chipTime =
            (chipBridge ? chipBridge->Chip().ExchangeTime() : std::chrono::nanoseconds(0)) - chipBefore;
        if (result != DownloadResult::kComplete || BufferTestRecords(buffer) != RecordLayout::kMaxFileRecords) {
            state.SkipWithError("download failed");
            return;
        }
        state.SetIterationTime(elapsed.count());
        totalSeconds += elapsed.count();
        lineSeconds += lineTime.count();
        chipSeconds += chipTime.count();
    }
    state.counters["total_s"] = benchmark::Counter(totalSeconds, benchmark::Counter::kAvgIterations);
    state.counters["line_s"] = benchmark::Counter(lineSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = totalSeconds / lineSeconds;
    if (kind == SimKind::Chip && line)
        state.counters["chip_ratio"] = totalSeconds / chipSeconds;
    state.counters["us_per_block"] = benchmark::Counter(totalSeconds * 1e6 / 2501, benchmark::Counter::kAvgIterations);
}

void FullMemoryOnTheLine(benchmark::State &state) { RunDownload(state, SimKind::Instrument, true); }
void FullMemoryNoLine(benchmark::State &state) { RunDownload(state, SimKind::Instrument, false); }
void FullMemoryOnTheLineChip(benchmark::State &state) { RunDownload(state, SimKind::Chip, true, 0); }
void FullMemoryOnTheLineChipUsb1ms(benchmark::State &state) { RunDownload(state, SimKind::Chip, true, 1); }
void FullMemoryNoLineChip(benchmark::State &state) { RunDownload(state, SimKind::Chip, false); }

} // namespace

BENCHMARK(FullMemoryOnTheLine)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(FullMemoryNoLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FullMemoryOnTheLineChip)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(FullMemoryOnTheLineChipUsb1ms)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(FullMemoryNoLineChip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
