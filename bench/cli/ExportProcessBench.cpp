// orvelin-cli export as a whole process, from start to the file on disk: a full memory (32512
// readings) to each form, and a month and a year at 1 s (BenchLongSession's cache, outside the
// checkout; the year only with ORV_BENCH_YEAR=1) to .xlsx on several sheets and to .xls, which
// is refused before the readings are read. Counter: the largest peak resident memory of this
// benchmark's runs, each run's its own (BenchChildProcess).

#include "BenchChildProcess.h"
#include "BenchLongSession.h"
#include "CTestCtrl.h"
#include "RecordFile.h"
#include "RecordSet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kReadings = RecordLayout::kMaxFileRecords;

struct Files {
    QTemporaryDir dir;
    QString record = dir.filePath("full.WRec");
    Files()
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        b.startTime = 1797235200u;
        b.intervalValue = 5;
        b.intervalUnit = 0;
        b.testRecords = kReadings;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        for (int i = 0; i < kReadings; ++i) {
            const auto tenths = std::uint16_t(550 + 150 * std::sin(i / 40.0) + i % 7);
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i)] = std::uint8_t(tenths);
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i) + 1] = std::uint8_t(tenths >> 8);
        }
        WriteRecordFile(kNoiseLoggerType, record, buffer);
    }
};

Files &TheFiles()
{
    static Files files;
    return files;
}

void Run(benchmark::State &state, const QString &input, const QString &output, int status)
{
    const QTemporaryDir dir;
    double peak = 0.0;
    for (auto _ : state) {
        const BenchChild run =
            RunBenchChild(QStringLiteral(ORV_CLI_PATH), {"export", input, "-o", output}, dir.filePath("stdout"));
        if (!run.ended || run.status != status) {
            state.SkipWithError("the program did not end as it should");
            return;
        }
        peak = std::max(peak, run.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

// A full memory to .xls, .xlsx, .txt.
void BM_OrvelinExportFullMemory(benchmark::State &state)
{
    static const char *const kExtensions[] = {"xls", "xlsx", "txt"};
    Files &f = TheFiles();
    Run(state, f.record, f.dir.filePath(QStringLiteral("out.") + kExtensions[state.range(0)]), 0);
}
BENCHMARK(BM_OrvelinExportFullMemory)->ArgName("xls_xlsx_txt")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A month or a year to .xlsx (0), and to .xls (1): refused, with status 1.
void ExportSpan(benchmark::State &state, BenchLongSession::Span span)
{
    const QString session = BenchLongSession::Path(span);
    if (session.isEmpty()) {
        state.SkipWithError("the session could not be made");
        return;
    }
    QTemporaryDir dir;
    const bool xls = state.range(0) == 1;
    Run(state, session, dir.filePath(xls ? "out.xls" : "out.xlsx"), xls ? 1 : 0);
}

void BM_OrvelinExportMonth(benchmark::State &state) { ExportSpan(state, BenchLongSession::Span::Month); }
BENCHMARK(BM_OrvelinExportMonth)->ArgName("xls")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The year's .xlsx is about 650 MB and two and a half minutes: only when asked for.
void BM_OrvelinExportYear(benchmark::State &state)
{
    if (qgetenv("ORV_BENCH_YEAR") != "1") {
        state.SkipWithError("the year runs with ORV_BENCH_YEAR=1");
        return;
    }
    ExportSpan(state, BenchLongSession::Span::Year);
}
BENCHMARK(BM_OrvelinExportYear)->ArgName("xls")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
