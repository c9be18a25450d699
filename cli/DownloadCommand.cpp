// orvelin-cli download -o FILE.WRec: downloads the recording the instrument holds and saves it
// as a record file. Progress is a bar on a terminal and a line per percentage otherwise.
// Ctrl-C stops after the block in progress ("User Break!"); nothing is written then, nor after
// "Download Error!".

#include "CliCommand.h"
#include "CliConsole.h"
#include "CliLink.h"
#include "DownloadCommand.h"

#include "CTestCtrl.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "RecordFile.h"

#include <atomic>
#include <ctime>
#include <optional>
#include <vector>

namespace {

const QString kCommand = QStringLiteral("download");
constexpr int kBarWidth = 40;

// The download Ctrl-C cancels; only ever set while the loop runs.
std::atomic<DownloadProgress *> g_progress{nullptr};

// A request that finds no download published here does nothing; otherwise it only marks the
// download as cancelled, and DownloadLoop::Run ends by itself and reports kUserBreak.
void OnInterrupt()
{
    if (DownloadProgress *progress = g_progress.load())
        progress->RequestCancel(); // a lock-free atomic store
}

// Ties Ctrl-C to one download for the length of a scope. The DownloadProgress must outlive this
// object, since g_progress holds a bare pointer to it.
class ScopedInterrupt
{
public:
    explicit ScopedInterrupt(DownloadProgress &progress)
    {
        // The pointer is published before the handler is installed, so that an interrupt arriving
        // at once already finds the download to cancel.
        g_progress.store(&progress);
        m_requests.emplace(CliConsole::StopRequests::Scope::Interrupt, &OnInterrupt);
    }
    ~ScopedInterrupt()
    {
        // The reverse of the constructor: the handler goes first, then the pointer it reads.
        m_requests.reset();
        g_progress.store(nullptr);
    }

private:
    // Optional so that the constructor can fill it after the store and the destructor can empty it
    // before the pointer is cleared.
    std::optional<CliConsole::StopRequests> m_requests;
};

class ConsoleObserver : public DownloadObserver
{
public:
    explicit ConsoleObserver(bool terminal) : m_terminal(terminal) {}

    QString warning;

    void Notify(int code, int) override
    {
        // Off a terminal the position notice prints the text last kept by ProgressTextChanged. On
        // one, the end notice closes the bar's line, if a bar was drawn at all.
        if (code == DownloadNotify::kPosition && !m_terminal)
            Out() << m_text << Qt::endl;
        else if (code == DownloadNotify::kEnd && m_terminal && m_drawn)
            Out() << Qt::endl;
    }

    void ProgressTextChanged(const QString &text) override
    {
        m_text = text;
        if (!m_terminal)
            return;
        // The number before the first percent sign sets the bar: 45 gives 45 * 40 / 100 = 18 marks
        // and 22 dots. Text that does not start with a number counts as 0.
        const int percent = text.section(QLatin1Char('%'), 0, 0).toInt();
        const int filled = percent * kBarWidth / 100;
        // The carriage return draws each bar over the one before; with no line end written, the
        // flush is what makes it show.
        Out() << '\r' << '[' << QString(filled, QLatin1Char('#')) << QString(kBarWidth - filled, QLatin1Char('.'))
              << "] " << text << Qt::flush;
        m_drawn = true;
    }

    // Ctrl-C is the user's answer already.
    bool AskStop(const QString &) override { return true; }

    // Kept rather than printed, so that DownloadToFile can report it with the matching exit status
    // once the loop has ended.
    void Warn(const QString &message) override { warning = message; }

private:
    bool m_terminal;
    bool m_drawn = false;
    QString m_text;
};

} // namespace

int RunDownload(const QStringList &arguments)
{
    QStringList args = arguments;
    CliLink cli;
    cli.TakeOptions(args);
    QString path;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (IsOptionsEnd(args[i])) {
            if (i + 1 < args.size()) // it takes no operands
                return UnexpectedArgument(kCommand, args[i + 1]);
        } else if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
            path = args[++i];
        } else {
            return UnexpectedArgument(kCommand, args[i]);
        }
    }
    if (path.isEmpty())
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli download -o FILE.WRec"));
    return DownloadToFile(cli, path);
}

int DownloadToFile(CliLink &cli, const QString &path, const DownloadLoop::PacingWait &pacing)
{
    cli.AddCommandFile(QStringLiteral("-o"), path);
    if (const int status = cli.Connect())
        return status;
    if (!cli.ReadLive(kCommand))
        return CliStatus::kExchange;
    const LiveValues &live = cli.Live();
    // Both the status bit and a stored count above zero are required before any download request
    // is made.
    if (!(live.statusBits & LiveValues::kHasRecording) || live.storedCount == 0)
        return FailWith(CliStatus::kRefused, QStringLiteral("No data record,you cannot download!"));

    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    if (!DownloadLoop::Prepare(cli.Link(), buffer, static_cast<std::int64_t>(std::time(nullptr))))
        return ExchangeFailed(kCommand, QStringLiteral("the recording's parameters could not be read"));

    DownloadProgress progress(QStringLiteral("Downloading, please wait..."));
    ConsoleObserver observer(CliConsole::OutputIsTerminal());
    DownloadLoop loop(cli.Link(), buffer, kNoiseLoggerType);
    if (pacing)
        loop.SetPacingWait(pacing);
    int result;
    {
        // The inner block ends Ctrl-C's hold on the download before the result is looked at and
        // the file written.
        ScopedInterrupt interrupt(progress);
        result = loop.Run(progress, observer);
    }
    if (result == DownloadResult::kUserBreak)
        return FailWith(CliStatus::kUserBreak, observer.warning);
    if (result != DownloadResult::kComplete)
        return FailWith(CliStatus::kDownloadError, observer.warning);

    QString why;
    if (!WriteRecordFile(kNoiseLoggerType, path, buffer, &why))
        return FailWith(CliStatus::kFailed, OneLine(QStringLiteral("File:%1\nCan not be saved! %2").arg(path, why)));
    Out() << "Saved " << BufferTestRecords(buffer) << " readings to " << PrintableText(path) << '\n';
    Out().flush();
    return CliStatus::kOk;
}
