// orvelin-cli plot --all of a full memory (32512 readings) at 1920 x 1080 as a whole process, from
// start to the PNG on disk, beside gnuplot drawing the same readings from a CSV file when it is
// installed (its aliased "png" terminal and its anti-aliased "pngcairo" terminal).

#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "RecordFile.h"
#include "RecordSet.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kReadings = RecordLayout::kMaxFileRecords;

struct Files {
    // Declared first because the two paths below are initialised from it; its destructor deletes
    // the folder with everything in it.
    QTemporaryDir dir;
    QString record = dir.filePath("full.WRec");
    QString csv = dir.filePath("full.csv");
    Files()
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        b.startTime = 1797235200u;
        b.intervalValue = 5;
        b.intervalUnit = 0;
        b.testRecords = kReadings;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        QByteArray text;
        for (int i = 0; i < kReadings; ++i) {
            // Tenths of a dB, stored low byte first: reading 0 is 550, so bytes 0x26 and 0x02 here
            // and 55.0 in the CSV.
            const auto tenths = std::uint16_t(550 + 150 * std::sin(i / 40.0) + i % 7);
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i)] = std::uint8_t(tenths);
            buffer[RecordLayout::kHeaderSize + 2 * std::size_t(i) + 1] = std::uint8_t(tenths >> 8);
            // The time comes from the same parameter block as the recording, so both programs plot
            // the same readings.
            text += QByteArray::number(qint64(TimeFromCount(ReadingTime(b, std::uint32_t(i))))) + ','
                    + QByteArray::number(tenths / 10.0, 'f', 1) + '\n';
        }
        WriteRecordFile(kNoiseLoggerType, record, buffer);
        QFile out(csv);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
};

Files &TheFiles()
{
    // Built on the first call and shared by the benchmarks, which call this before their timed
    // loop, so making the files is not measured.
    static Files files;
    return files;
}

void Run(benchmark::State &state, const QString &program, const QStringList &args)
{
    for (auto _ : state) {
        QProcess p;
        p.start(program, args);
        // False also when the program cannot start or runs longer than 60 s. A nonzero exit code
        // stops the run too, so a quick failure is not timed as a plot.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_OrvelinPlotAll(benchmark::State &state)
{
    Files &f = TheFiles();
    Run(state, QStringLiteral(ORV_CLI_PATH),
        {"plot", f.record, "-o", f.dir.filePath("orvelin.png"), "--size", "1920x1080", "--all"});
}
// The work is done in a child process, which this process's CPU time would leave out, so wall time
// is used.
BENCHMARK(BM_OrvelinPlotAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gnuplot(benchmark::State &state)
{
    const QString gnuplot = QStandardPaths::findExecutable(QStringLiteral("gnuplot"));
    // A machine without gnuplot reports this benchmark as skipped, and the others still run.
    if (gnuplot.isEmpty()) {
        state.SkipWithError("gnuplot is not installed");
        return;
    }
    Files &f = TheFiles();
    const QString terminal = state.range(0) == 0 ? "png" : "pngcairo";
    // The three-argument arg() fills all places in one pass, so a percent sign in a path is not
    // taken for a place marker.
    Run(state, gnuplot,
        {"-e", QString("set terminal %1 size 1920,1080; set output '%2'; set datafile separator ','; "
                       "plot '%3' using 1:2 with lines")
                   .arg(terminal, f.dir.filePath("gnuplot.png"), f.csv)});
}
BENCHMARK(BM_Gnuplot)->ArgName("cairo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
