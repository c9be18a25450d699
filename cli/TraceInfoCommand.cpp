// orvelin-cli trace-info FILE [--json]: what a cable trace holds. The trace is someone else's
// file: TraceReader bounds it and names the line of anything it refuses.

#include "CliCommand.h"

#include "TraceReader.h"
#include "TraceSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reads one trace file in a single pass, handing each event to a running summary as it is parsed,
// then prints the totals as indented JSON or as lines of text. Both printers draw on two objects:
// the reader supplies the header and how the trace ended, the summary supplies the counts,
// latencies and rejections. Neither object is complete until Read has returned, so printing comes
// last and a failed read prints no totals.
const QString kCommand = QStringLiteral("trace-info");

QJsonObject ToJson(const QString &path, const TraceReader &reader, const TraceSummary &s)
{
    QJsonObject o;
    o[QStringLiteral("file")] = path;
    o[QStringLiteral("program")] = reader.Header().program;
    o[QStringLiteral("platform")] = reader.Header().platform;
    o[QStringLiteral("bridge")] = reader.Header().bridge;
    o[QStringLiteral("started")] = reader.Header().started;
    o[QStringLiteral("ended")] = reader.Ended();
    o[QStringLiteral("endReason")] = reader.EndReason();
    o[QStringLiteral("cut")] = reader.Cut();
    // Stored as a double, which is exact for whole counts up to 2^53.
    o[QStringLiteral("events")] = double(s.Events());
    QJsonObject exchanges;
    for (const auto &[kind, count] : s.Exchanges())
        exchanges[kind] = count;
    // The assignment stores the object by value, so it has to be filled first; a kind added to the
    // local object after this line would not reach the output.
    o[QStringLiteral("exchanges")] = exchanges;
    o[QStringLiteral("retries")] = s.Retries();
    o[QStringLiteral("failed")] = s.Failed();
    o[QStringLiteral("short")] = s.Short();
    o[QStringLiteral("checksums")] = QJsonObject{{QStringLiteral("valid"), s.SumsValid()}, {QStringLiteral("invalid"), s.SumsInvalid()}};
    // Without a latency the key is still written, as null, so a consumer can tell "no replies"
    // from a latency of 0.
    if (const auto l = s.ReplyLatency())
        o[QStringLiteral("latencyMs")] = QJsonObject{{QStringLiteral("min"), l->minMs}, {QStringLiteral("median"), l->medianMs},
                                                     {QStringLiteral("p99"), l->p99Ms}, {QStringLiteral("max"), l->maxMs}};
    else
        o[QStringLiteral("latencyMs")] = QJsonValue::Null;
    // JSON keys are strings and QJsonObject keeps them sorted as text, so size 128 is written
    // ahead of size 64. A consumer that wants numeric order must sort the keys itself.
    QJsonObject sizes;
    for (const auto &[size, count] : s.ReportSizes())
        sizes[QString::number(size)] = count;
    o[QStringLiteral("reportSizes")] = sizes;
    QJsonArray rejected;
    for (const TraceSummary::Rejection &r : s.Rejected())
        rejected.append(QJsonObject{{QStringLiteral("line"), r.line}, {QStringLiteral("what"), r.what}});
    o[QStringLiteral("rejected")] = rejected;
    o[QStringLiteral("rejectedCount")] = s.RejectedCount();
    return o;
}

void PrintText(const QString &path, const TraceReader &reader, const TraceSummary &s)
{
    QTextStream &out = Out();
    const TraceHeader &h = reader.Header();
    out << "trace: " << PrintableText(path) << '\n';
    out << "program: " << PrintableText(h.program) << '\n';
    out << "platform: " << PrintableText(h.platform) << '\n';
    out << "bridge: " << PrintableText(h.bridge) << '\n';
    out << "started: " << PrintableText(h.started) << '\n';
    out << "holds: " << PrintableText(h.holds) << '\n';
    out << "events: " << s.Events();
    // Three outcomes: an end line was read and its reason is shown, the last line itself is
    // incomplete, or the file stops after a whole line with no end line. Cut() is consulted only
    // when Ended() is false.
    if (reader.Ended())
        out << " (ended: " << PrintableText(reader.EndReason()) << ")\n";
    else
        out << (reader.Cut() ? " (no end line: cut short in its last line)\n" : " (no end line: cut short)\n");
    out << "exchanges:";
    if (s.Exchanges().empty())
        out << " none";
    for (const auto &[kind, count] : s.Exchanges())
        out << ' ' << kind << ' ' << count;
    out << '\n';
    out << "retries: " << s.Retries() << '\n';
    out << "failed: " << s.Failed() << '\n';
    out << "short: " << s.Short() << '\n';
    out << "checksums: " << s.SumsValid() << " valid, " << s.SumsInvalid() << " invalid\n";
    if (const auto l = s.ReplyLatency())
        out << "latency ms: min " << l->minMs << ", median " << l->medianMs << ", p99 " << l->p99Ms << ", max " << l->maxMs
            << '\n';
    else
        out << "latency ms: no replies\n";
    out << "report sizes:";
    if (s.ReportSizes().empty())
        out << " none";
    for (const auto &[size, count] : s.ReportSizes())
        out << ' ' << size << ':' << count;
    out << '\n';
    out << "notices: " << s.Notices() << '\n';
    out << "rejected: " << s.RejectedCount() << '\n';
    for (const TraceSummary::Rejection &r : s.Rejected())
        out << "  line " << r.line << ": " << PrintableText(r.what) << '\n';
    // QTextStream buffers what it is given; the flush pushes the whole summary out before the
    // command returns.
    out.flush();
}

} // namespace

int RunTraceInfo(const QStringList &arguments)
{
    // A working copy, because the flag and the options-end marker are taken out of the list; what
    // remains must be exactly the file name.
    QStringList args = arguments;
    const bool json = TakeFlag(args, QStringLiteral("--json"));
    // Lets a file name that starts with a dash through: "-- -x" leaves just "-x". The isEmpty test
    // comes first because first() may not be called on an empty list.
    if (!args.isEmpty() && IsOptionsEnd(args.first()))
        args.removeFirst();
    if (args.size() != 1)
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli trace-info FILE [--json]"));
    const QString path = args.first();
    TraceReader reader;
    TraceSummary summary;
    QString error;
    const bool read = reader.Read(
        path,
        [&summary](const TraceEvent &event, int line, QString *) {
            // The summary takes events one at a time, so no list of them is built here. Returning
            // true accepts every event, so this callback never sets the error text it is offered.
            summary.Add(event, line);
            return true;
        },
        &error);
    // The three-argument arg() replaces all the markers in one pass, so a "%3" inside the path
    // stays as it is instead of being swapped for the error.
    if (!read)
        return FailWith(CliStatus::kFailed, QStringLiteral("%1: %2: %3").arg(kCommand, path, error));
    if (json) {
        Out() << QJsonDocument(ToJson(path, reader, summary)).toJson(QJsonDocument::Indented);
        Out().flush();
    } else {
        PrintText(path, reader, summary);
    }
    // A trace that was cut short or holds rejections still counts as success; only wrong arguments
    // or a failed Read give another status.
    return CliStatus::kOk;
}
