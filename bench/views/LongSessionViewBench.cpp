// A month and a year of monitoring at one reading a second opened in the record view at
// 1920 x 1080, as File > Open opens them: the session's read into the frame's record set, the
// view's filter, list and chart, one paint. The sessions come from the benchmark cache
// (BenchLongSession, outside the checkout); the year's, about a gigabyte, only when
// ORV_BENCH_YEAR=1 asks for it, so CI runs the month alone. Counters: the records shown, the
// seconds the read took, the seconds the statistics took after the paint (summed between the
// window's events), the milliseconds the list takes from its first row to its last, painted,
// the record set's bytes a record, and the process's peak resident memory. The records shown and
// the time of the last are printed as the list shows them.

#include "BenchLongSession.h"
#include "BenchPeakMemory.h"
#include "BenchRecordViewHost.h"
#include "CDataView.h"
#include "RecordListModel.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>


namespace {

const QSize kScreen(1920, 1080);

void BM_OpenLongSessionToPaintedView(benchmark::State &state)
{
    const auto span = state.range(0) == 0 ? BenchLongSession::Span::Month : BenchLongSession::Span::Year;
    if (span == BenchLongSession::Span::Year && qgetenv("ORV_BENCH_YEAR") != "1") {
        state.SkipWithError("the year's session is made only with ORV_BENCH_YEAR=1");
        return;
    }
    const QString path = BenchLongSession::Path(span);
    BenchRecordViewHost host;
    CDataView view(&host);
    view.resize(kScreen);
    view.show();
    QApplication::processEvents();
    RecordSet records;
    double readSeconds = 0.0;
    double statsSeconds = 0.0;
    double scrollSeconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer read;
        read.start();
        if (!LoadRecordsFile(path, records))
            state.SkipWithError("the session was not read");
        readSeconds += double(read.nsecsElapsed()) / 1e9;
        view.LoadRecords(&records);
        view.repaint();
        // The statistics of many readings are summed after, between the window's events.
        state.PauseTiming();
        QElapsedTimer stats;
        stats.start();
        while (!view.Statistics())
            QApplication::processEvents();
        statsSeconds += double(stats.nsecsElapsed()) / 1e9;
        // The list from its first row to its last, painted.
        if (QTableView *list = view.RecordList()) {
            list->scrollToTop();
            list->viewport()->repaint();
            QElapsedTimer scroll;
            scroll.start();
            list->scrollToBottom();
            list->viewport()->repaint();
            scrollSeconds += double(scroll.nsecsElapsed()) / 1e9;
        }
        state.ResumeTiming();
    }
    // The read's share of the time; the rest is the view's.
    state.counters["read_s"] = readSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["stats_after_s"] = statsSeconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["scroll_last_ms"] =
        scrollSeconds * 1e3 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["records"] = view.ShownCount();
    state.counters["set_bytes_a_record"] = double(records.Bytes()) / double(std::max(records.Count(), 1));
    state.counters["peak_MiB"] = PeakResidentMiB();
    // What the list shows at its end: every record read, up to the span's last time.
    const RecordListModel &rows = view.RecordRows();
    const int last = rows.rowCount() - 1;
    std::fprintf(stderr, "%s: %d records, the last at %s\n", span == BenchLongSession::Span::Month ? "month" : "year",
                 view.ShownCount(), last >= 0 ? qPrintable(rows.CellText(last, 1)) : "none");
}
BENCHMARK(BM_OpenLongSessionToPaintedView)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
