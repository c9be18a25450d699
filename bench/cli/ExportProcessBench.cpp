// orvelin-cli export as a whole process, from start to the file on disk: a full memory (32512
// readings) to each form, and a month at 1 s (BenchLongSession's cache, outside the checkout)
// to .xlsx on several sheets and to .xls, which is refused before anything is made. Counter: the
// largest peak resident memory of the runs (the children's, as the system keeps it).

#include "BenchLongSession.h"
#include "CTestCtrl.h"
#include "RecordFile.h"
#include "RecordSet.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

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

// The largest peak of the finished children; -1 on Windows, which keeps none for them.
double ChildrenPeakMiB()
{
#ifdef _WIN32
    return -1;
#else
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_maxrss) / 1024.0;
#endif
}

void Run(benchmark::State &state, const QString &input, const QString &output, int status)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(ORV_CLI_PATH), {"export", input, "-o", output});
        if (!p.waitForFinished(600000) || p.exitCode() != status) {
            state.SkipWithError("the program did not end as it should");
            return;
        }
    }
    state.counters["peak_MiB"] = ChildrenPeakMiB();
}

// A full memory to .xls, .xlsx, .txt.
void BM_OrvelinExportFullMemory(benchmark::State &state)
{
    static const char *const kExtensions[] = {"xls", "xlsx", "txt"};
    Files &f = TheFiles();
    Run(state, f.record, f.dir.filePath(QStringLiteral("out.") + kExtensions[state.range(0)]), 0);
}
BENCHMARK(BM_OrvelinExportFullMemory)->ArgName("xls_xlsx_txt")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A month to .xlsx (0), and to .xls (1): refused, with status 1.
void BM_OrvelinExportMonth(benchmark::State &state)
{
    const QString session = BenchLongSession::Path(BenchLongSession::Span::Month);
    if (session.isEmpty()) {
        state.SkipWithError("the month's session could not be made");
        return;
    }
    QTemporaryDir dir;
    const bool xls = state.range(0) == 1;
    Run(state, session, dir.filePath(xls ? "month.xls" : "month.xlsx"), xls ? 1 : 0);
}
BENCHMARK(BM_OrvelinExportMonth)->ArgName("xls")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
