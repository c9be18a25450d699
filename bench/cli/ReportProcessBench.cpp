// orvelin-cli report of a full memory (32512 readings) as a whole process, from start to the PDF
// on disk, with the file's size: at 5 s a reading (45 hours, two days) and at 1 min (22 days,
// 542 hourly rows over several pages).

#include "CTestCtrl.h"
#include "RecordFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kReadings = RecordLayout::kMaxFileRecords;

// A full memory at the given interval: a slow swing around 55 dB with a little noise and loud
// events above the high limit now and then.
QString MakeRecording(const QTemporaryDir &dir, int intervalValue, int intervalUnit)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = 1797235200u;
    b.intervalValue = std::uint8_t(intervalValue);
    b.intervalUnit = std::uint8_t(intervalUnit);
    b.testRecords = kReadings;
    b.alarmLow = 450;
    b.alarmHigh = 750;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    for (int i = 0; i < kReadings; ++i) {
        auto tenths = std::uint16_t(550 + 150 * std::sin(i / 40.0) + i % 7);
        if (i % 997 < 5)
            tenths = std::uint16_t(800 + i % 50);
        buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i)] = std::uint8_t(tenths);
        buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i) + 1] = std::uint8_t(tenths >> 8);
    }
    const QString path = dir.filePath(QStringLiteral("full-%1-%2.WRec").arg(intervalValue).arg(intervalUnit));
    WriteRecordFile(kNoiseLoggerType, path, buffer);
    return path;
}

void BM_OrvelinReport(benchmark::State &state)
{
    QTemporaryDir dir;
    const bool minutes = state.range(0) == 60;
    const QString record = MakeRecording(dir, minutes ? 1 : 5, minutes ? 1 : 0);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(ORV_CLI_PATH), {"report", record, "-o", pdf, "--paper", "a4"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    state.counters["pdf_kB"] = double(QFileInfo(pdf).size()) / 1000.0;
}
BENCHMARK(BM_OrvelinReport)->ArgName("interval_s")->Arg(5)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
