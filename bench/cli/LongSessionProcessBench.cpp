// The companion's file commands on a week, a month and a year of monitoring at 1 s (stats and
// the report also with every assessment), each as a whole process from start to its output on
// disk: the time, the time per reading and the peak resident memory (the process's own: from
// wait4, on Windows its peak working set), and what each command says of the session's readings
// and its last time (stats and the report their lines, dump and the text export their last
// reading; plot draws them). The year runs only when ORV_BENCH_YEAR=1 (its file is about a
// gigabyte; see BenchLongSession).

#include "BenchChildProcess.h"
#include "BenchLongSession.h"
#include "BenchWeekSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using BenchLongSession::Span;

struct Run {
    bool ok = false;
    double peakMiB = 0.0;
};

// Runs the companion with args, its standard output into outPath.
Run RunCli(const QStringList &args, const QString &outPath)
{
    const BenchChild child = RunBenchChild(QStringLiteral(ORV_CLI_PATH), args, outPath);
    return {child.ended && child.status == 0, child.peakMiB};
}

// Every limit the assessment takes: verdicts per day and period, the span's levels and the
// night's readings above a maximum.
const QString kLimits = QStringLiteral("day=55,evening=50,night=45,lden=55,lnight=45,nightmax=60");

QStringList Command(int which, const QString &session, const QString &dir)
{
    switch (which) {
    case 0: return {"stats", session};
    case 1: return {"plot", session, "-o", dir + "/plot.png", "--size", "1920x1080", "--all"};
    case 2: return {"report", session, "-o", dir + "/report.pdf"};
    case 3: return {"dump", session};
    case 4: return {"export", session, "-o", dir + "/export.txt"};
    case 5: return {"stats", session, "--limits", kLimits, "--occupational"};
    default: return {"report", session, "-o", dir + "/report.pdf", "--limits", kLimits, "--occupational"};
    }
}

constexpr const char *kNames[] = {"stats",         "plot --all", "report", "dump", "export -o .txt", "stats --limits --occupational",
                                  "report --limits --occupational"};
constexpr const char *kSpans[] = {"week", "month", "year"};

// The last line of a text file that is not empty, read from its end; the text export's is in
// UTF-16 (little-endian, as the recording list's export has always been).
QByteArray LastLine(const QString &path, bool utf16)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 tail = std::min<qint64>(file.size(), 4096);
    file.seek(file.size() - tail);
    const QByteArray bytes = file.read(tail);
    const QByteArray text =
        utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).toUtf8() : bytes;
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? QByteArray() : lines.last().trimmed();
}

// What the command said of the readings and the last time: the lines that tell them.
QList<QByteArray> Said(int which, const QString &out, const QString &dir)
{
    QList<QByteArray> said;
    const auto keep = [&said](const QByteArray &text, std::initializer_list<const char *> starts) {
        for (const QByteArray &line : text.split('\n'))
            for (const char *start : starts)
                if (line.startsWith(start))
                    said << line.simplified();
    };
    if (which == 0 || which == 5) {
        QFile text(out);
        if (text.open(QIODevice::ReadOnly))
            keep(text.readAll(), {"Readings:", "Last Time:"});
    } else if (which == 2 || which == 6) {
        QProcess pdf;
        pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir + QStringLiteral("/report.pdf"), QStringLiteral("-")});
        if (pdf.waitForFinished(-1))
            keep(pdf.readAllStandardOutput(), {"Readings ", "Last Reading "});
    } else if (which == 3) {
        said << "last line: " + LastLine(out, false);
    } else if (which == 4) {
        said << "last line: " + LastLine(dir + QStringLiteral("/export.txt"), true);
    }
    return said;
}

void BM_LongSession(benchmark::State &state)
{
    const int span = int(state.range(0));
    if (span == 2 && qgetenv("ORV_BENCH_YEAR") != "1") {
        state.SkipWithError("the year runs with ORV_BENCH_YEAR=1");
        return;
    }
    const QString session = span == 0 ? BenchWeekSession::Path()
                                      : BenchLongSession::Path(span == 1 ? Span::Month : Span::Year);
    QTemporaryDir dir;
    const int which = int(state.range(1));
    const QString out = dir.filePath("stdout.txt");
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunCli(Command(which, session, dir.path()), out);
        if (!run.ok) {
            state.SkipWithError("the command failed");
            return;
        }
        peak = std::max(peak, run.peakMiB);
    }
    const double readings = span == 0 ? double(BenchWeekSession::kReadings)
                                      : double(BenchLongSession::Readings(span == 1 ? Span::Month : Span::Year));
    state.counters["peak_MiB"] = peak;
    state.counters["ns_per_reading"] = benchmark::Counter(
        readings * double(state.iterations()) / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(kNames[which]);
    for (const QByteArray &line : Said(which, out, dir.path()))
        std::fprintf(stderr, "%s %s: %s\n", kSpans[span], kNames[which], line.constData());
}
BENCHMARK(BM_LongSession)
    ->ArgNames({"span", "command"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
