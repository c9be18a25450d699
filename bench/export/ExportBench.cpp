// Export figures for a full instrument memory (32512 readings): the legacy workbook built to the
// bytes that go to disk; each form written to a file, from the lists' texts and, as the
// companion and the record view export, from a record set; the .xlsx library alone writing the
// same cells (its floor: its deflate level is fixed); and the tables made from a record set
// (every time text formatted). A month of readings at 1 s (BenchLongSession's cache, outside the
// checkout) exported to .xlsx on several sheets, with the process's peak memory.

#include "BenchLongSession.h"
#include "BenchPeakMemory.h"
#include "BenchZone.h"
#include "Biff8Workbook.h"
#include "ExportFile.h"
#include "ExportTables.h"
#include "RecordExport.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <xlsxwriter.h>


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

// A full memory's recording: kReadings readings 5 s apart.
const RecordSet &FullMemory()
{
    static const RecordSet set = [] {
        ParamBlock p{};
        p.intervalValue = 5;
        p.startTime = 1772323200u;
        p.testRecords = kReadings;
        RecordSet s;
        s.deviceType = 10;
        std::memcpy(s.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
        s.readings.resize(kReadings);
        for (int i = 0; i < kReadings; ++i)
            s.readings[std::size_t(i)] = RecordEntry{std::uint16_t(400 + i % 600)};
        return s;
    }();
    return set;
}

// Each form from a record set, as the companion's export makes it: the readings as values, the
// forms of texts making the list's texts of them.
void BM_ExportRecordSet(benchmark::State &state)
{
    SetBenchZone("Asia/Shanghai", "CST-8");
    const ExportKind kind = static_cast<ExportKind>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(kind == ExportKind::Workbook ? "out.xls" : kind == ExportKind::Xlsx ? "out.xlsx" : "out.txt");
    for (auto _ : state)
        if (!WriteExport(path, kind, RecordExportReadings(FullMemory(), -1, -1)))
            state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportRecordSet)
    ->ArgName("kind")
    ->Arg(int(ExportKind::Workbook))
    ->Arg(int(ExportKind::Xlsx))
    ->Unit(benchmark::kMillisecond);

// libxlsxwriter alone, in constant-memory mode, writing the cells the export writes: a number,
// a date-time and a number a row under three titles, a small second sheet; no read-back.
void BM_XlsxLibraryFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("floor.xlsx"));
    const QByteArray folder = QFile::encodeName(dir.path());
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(folder.constData());
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_format *timeFormat = workbook_add_format(book);
        format_set_num_format(timeFormat, "dd/mm/yy hh:mm:ss");
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Data Record");
        worksheet_write_string(sheet, 0, 0, "Record", nullptr);
        worksheet_write_string(sheet, 0, 1, "Time", nullptr);
        worksheet_write_string(sheet, 0, 2, "Noise(dB)", nullptr);
        for (int i = 0; i < kReadings; ++i) {
            const int s = i * 5;
            lxw_datetime t{2026, 3, 1 + s / 86400, s / 3600 % 24, s / 60 % 60, double(s % 60)};
            worksheet_write_number(sheet, lxw_row_t(i + 1), 0, i + 1, nullptr);
            worksheet_write_datetime(sheet, lxw_row_t(i + 1), 1, &t, timeFormat);
            worksheet_write_number(sheet, lxw_row_t(i + 1), 2, double(400 + i % 600) / 10.0, nullptr);
        }
        worksheet_set_column(sheet, 0, 2, 19, nullptr);
        lxw_worksheet *parameters = workbook_add_worksheet(book, "Parameters");
        for (int r = 0; r < 13; ++r) {
            worksheet_write_string(parameters, lxw_row_t(r), 0, "Start Time", nullptr);
            worksheet_write_string(parameters, lxw_row_t(r), 1, "01/03/26 08:00:00", nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("the library failed");
    }
}
BENCHMARK(BM_XlsxLibraryFloor)->Unit(benchmark::kMillisecond);

// A month at 1 s (2,678,400 readings) to .xlsx: three record sheets and the parameters.
void BM_ExportMonthXlsx(benchmark::State &state)
{
    const QString session = BenchLongSession::Path(BenchLongSession::Span::Month);
    RecordSet set;
    if (session.isEmpty() || !LoadRecordsFile(session, set)) {
        state.SkipWithError("the month's session could not be made or read");
        return;
    }
    const double loaded = PeakResidentMiB();
    QTemporaryDir dir;
    const QString path = dir.filePath("month.xlsx");
    QString why;
    for (auto _ : state)
        if (!WriteExport(path, ExportKind::Xlsx, RecordExportReadings(set, -1, -1), {}, &why))
            state.SkipWithError(why.toStdString().c_str());
    state.counters["readings"] = double(RecordExportReadingCount(set, -1, -1));
    state.counters["peak_MiB"] = PeakResidentMiB();
    state.counters["peak_after_load_MiB"] = PeakResidentMiB() - loaded;
}
BENCHMARK(BM_ExportMonthXlsx)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tables of a record set with every reading kept: the times formatted on the local clock.
void BM_RecordExportTables(benchmark::State &state)
{
    SetBenchZone("Asia/Shanghai", "CST-8");
    const RecordSet &set = FullMemory();
    for (auto _ : state) {
        const ExportTables tables = RecordExportTables(set, -1, -1);
        benchmark::DoNotOptimize(tables.records.rows.data());
    }
}
BENCHMARK(BM_RecordExportTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
