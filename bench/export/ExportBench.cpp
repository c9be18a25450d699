// Export figures for a full instrument memory (32512 readings): the legacy workbook built to the
// bytes that go to disk; each form written to a file; and the tables made from a record set
// (every time text formatted), which every export starts with.

#include "BenchZone.h"
#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "ExportTables.h"
#include "RecordExport.h"
#include "RecordSet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kReadings = 32512; // a full instrument memory

// The record view's lists for kReadings readings a minute apart.
const ExportTables &Tables()
{
    static const ExportTables tables = [] {
        ExportTables t;
        t.records.titles = {"Record", "Time", "Noise(dB)"};
        t.parameters.titles = {"Record Parameters", "Content"};
        t.parameters.rows = {{"Start Time", "01/03/26 08:00:00"}, {"Interval", "60 s"}, {"Records", "32512"}};
        t.records.rows.reserve(kReadings);
        for (int i = 0; i < kReadings; ++i) {
            const int minutes = 8 * 60 + i;
            const QString time = QStringLiteral("%1/03/26 %2:%3:00")
                                     .arg(1 + minutes / 1440, 2, 10, QChar('0'))
                                     .arg(minutes / 60 % 24, 2, 10, QChar('0'))
                                     .arg(minutes % 60, 2, 10, QChar('0'));
            t.records.rows.push_back(
                {QString::number(i + 1), time, QStringLiteral("%1.%2").arg(40 + i % 60).arg(i % 10)});
        }
        return t;
    }();
    return tables;
}

void BM_XlsWorkbook(benchmark::State &state)
{
    const ExportTables &tables = Tables();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray file = BuildXlsFile(tables).value();
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_XlsWorkbook)->Unit(benchmark::kMillisecond);

// Each form written to a file, as the record view's Export and the companion do.
void BM_WriteExport(benchmark::State &state)
{
    const ExportKind kind = static_cast<ExportKind>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(kind == ExportKind::Workbook ? "out.xls" : kind == ExportKind::Xlsx ? "out.xlsx" : "out.txt");
    for (auto _ : state)
        if (!WriteExport(path, kind, Tables()))
            state.SkipWithError("export failed");
}
BENCHMARK(BM_WriteExport)
    ->ArgName("kind")
    ->Arg(int(ExportKind::Workbook))
    ->Arg(int(ExportKind::Xlsx))
    ->Arg(int(ExportKind::Text))
    ->Unit(benchmark::kMillisecond);

// The tables of a record set with every reading kept: the times formatted on the local clock.
void BM_RecordExportTables(benchmark::State &state)
{
    SetBenchZone("Asia/Shanghai", "CST-8");
    ParamBlock p{};
    p.intervalValue = 5;
    p.startTime = 1772323200u;
    p.testRecords = kReadings;
    RecordSet set;
    set.deviceType = 10;
    std::memcpy(set.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
    set.readings.resize(kReadings);
    for (auto _ : state) {
        const ExportTables tables = RecordExportTables(set, -1, -1);
        benchmark::DoNotOptimize(tables.records.rows.data());
    }
}
BENCHMARK(BM_RecordExportTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
