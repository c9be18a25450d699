/*
 * Connects a command to the instrument and keeps the link, with an optional cable trace, for as
 * long as the CliLink object lives. TakeOptions notes what the arguments ask for; Connect then
 * reports an option error kept from there, tests the trace's name, creates the bridge, wraps it in
 * a TracingBridge if a trace is wanted and builds the InstrumentLink on the result. Files the
 * command uses must be given to AddCommandFile before Connect, which compares the trace with them.
 * The destructor closes the link and then ends the trace, whose failure outlives the object in
 * g_traceFailed.
 */
#include "CliLink.h"

#include "BridgeFactory.h"
#include "BridgeSettings.h"
#include "CliCommand.h"
#include "TraceRecorder.h"
#include "TracingBridge.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

#include <chrono>
#include <thread>

namespace {

// Process-wide, because StopTrace runs from the destructor, where no status can be returned: a
// command can ask TraceFailed() after its CliLink is gone.
std::atomic<bool> g_traceFailed{false};
// 64 bits wide so that mb * kMegabyte in TakeOptions is too: in a 32-bit int, 2048 * 1048576 =
// 2147483648 would already overflow.
constexpr std::int64_t kMegabyte = std::int64_t(1) << 20;

// A name as a file made under it would be named: absolute, its folder's links resolved.
QString MadeName(const QFileInfo &file)
{
    // canonicalFilePath() is empty for a folder that does not exist; the name is then cleaned as
    // text, its links unresolved. With /a a link to an existing /b, /a/t.txt becomes /b/t.txt.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : folder + QLatin1Char('/') + file.fileName();
}

// Whether two names reach the same file: where both exist, by where their links end (the same
// file under two hard links is left to the writing rule's input check); where neither does,
// by the names files made under them would have.
bool NameTheSameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() != fb.exists())
        return false;
    if (fa.exists())
        return fa.canonicalFilePath().compare(fb.canonicalFilePath(), kCase) == 0;
    return MadeName(fa).compare(MadeName(fb), kCase) == 0;
}

} // namespace

CliLink::CliLink() : m_traceLimit(TraceRecorder::kDefaultLimitBytes) {}

CliLink::~CliLink()
{
    // Closing comes first so that whatever it exchanges still passes through the bridge while the
    // trace is open; m_tracing points at the object m_bridge owns, which is destroyed after this
    // body.
    if (m_link)
        m_link->Close();
    StopTrace();
}

bool CliLink::TraceFailed() { return g_traceFailed; }

QString CliLink::Selection() const { return m_selectionGiven ? m_selection : SelectionFromEnvironment(); }

void CliLink::AddCommandFile(const QString &option, const QString &path) { m_commandFiles.emplace_back(option, path); }

QString CliLink::TraceClash() const
{
    std::vector<std::pair<QString, QString>> files = m_commandFiles;
    for (const SelectionFile &f : SelectionFiles(Selection()))
        files.emplace_back(f.option, f.path);
    for (const auto &[option, path] : files)
        if (NameTheSameFile(m_tracePath, path))
            return QStringLiteral("--trace: '%1' is the file %2 names; a trace needs a file of its own")
                .arg(m_tracePath, option == QLatin1String("-o") ? option : option + path);
    return {};
}

// The TracingBridge takes over the plain bridge. If the trace cannot start, both go on return and
// m_bridge is left null, so Connect must stop there.
bool CliLink::StartTrace()
{
    auto tracing = std::make_unique<TracingBridge>(std::move(m_bridge), Selection());
    QStringList others;
    for (const auto &file : m_commandFiles)
        others << file.second;
    for (const SelectionFile &f : SelectionFiles(Selection()))
        others << f.path;
    QString error;
    // The writing rule's check sees what names do not: the same file reached by a hard link.
    if (!tracing->StartTrace(m_tracePath, m_traceLimit, &error, others)) {
        FailWith(CliStatus::kFailed, QStringLiteral("trace: %1").arg(error));
        return false;
    }
    m_tracing = tracing.get();
    m_bridge = std::move(tracing);
    return true;
}

void CliLink::StopTrace()
{
    if (m_tracing == nullptr)
        return;
    QString error;
    if (!m_tracing->StopTrace(&error)) {
        g_traceFailed = true;
        FailWith(CliStatus::kFailed, QStringLiteral("trace: could not be written: %1").arg(error));
    }
    m_tracing = nullptr;
}

void CliLink::TakeOptions(QStringList &args)
{
    // erase returns the place of the next argument, so ++it is needed just where one is left in
    // args. An error is kept for Connect to report, and the scan goes on.
    for (auto it = args.begin(); it != args.end() && !IsOptionsEnd(*it);) {
        if (*it == QLatin1String("--sim") || *it == QLatin1String("--demo")) {
            m_selection = QStringLiteral("sim");
            m_selectionGiven = true;
            it = args.erase(it);
        } else if (*it == QLatin1String("--trace") || *it == QLatin1String("--trace-limit")) {
            const bool limit = *it == QLatin1String("--trace-limit");
            const QString option = *it;
            it = args.erase(it);
            // The options' end is not accepted as a value: "--trace --" is an error, and the "--"
            // stays in args for the caller.
            if (it == args.end() || IsOptionsEnd(*it)) {
                m_optionError = QStringLiteral("%1 needs a value").arg(option);
                continue;
            }
            if (limit) {
                bool ok = false;
                const int mb = it->toInt(&ok);
                if (!ok || mb < 1 || mb > TraceRecorder::kMaxLimitBytes / kMegabyte)
                    m_optionError = QStringLiteral("--trace-limit: '%1' is not a number of megabytes from 1 to %2")
                                        .arg(*it)
                                        .arg(TraceRecorder::kMaxLimitBytes / kMegabyte);
                else
                    m_traceLimit = mb * kMegabyte;
            } else {
                m_tracePath = *it;
            }
            it = args.erase(it);
        } else if (it->startsWith(QLatin1String("--trace="))) {
            m_tracePath = it->mid(8);
            it = args.erase(it);
        } else if (it->startsWith(QLatin1String("--sim="))) {
            m_selection = QStringLiteral("sim:") + it->mid(6);
            m_selectionGiven = true;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
}

int CliLink::Connect()
{
    if (!m_optionError.isEmpty())
        return FailWith(CliStatus::kUsage, m_optionError);
    if (!m_tracePath.isEmpty())
        if (const QString clash = TraceClash(); !clash.isEmpty())
            return FailWith(CliStatus::kUsage, clash);
    QString error;
    m_bridge = CreateBridge(Selection(), &error);
    if (!m_bridge)
        return FailWith(CliStatus::kUsage, error);
    // Done before Init and before the link is built: m_link works on *m_bridge, so the bridge may
    // not be replaced once the link exists.
    if (!m_tracePath.isEmpty() && !StartTrace())
        return CliStatus::kFailed;
    m_bridge->Init();
    m_link = std::make_unique<InstrumentLink>(*m_bridge, m_live);

    // A bridge that is not open ends the loop at once; one that is open but not identified is
    // tried again. Six failed attempts hold five pauses of 500 ms, 2.5 s in all, with none after
    // the last.
    for (int attempt = 1; attempt <= kConnectAttempts; ++attempt) {
        if (m_link->ConnectAttempt())
            return CliStatus::kOk;
        if (!m_link->IsOpen())
            return FailWith(CliStatus::kNoDevice,
                            QString::asprintf("no device: no CH9326 bridge (USB %04X:%04X) found",
                                              BridgeSettings::kVendorId, BridgeSettings::kProductId));
        if (attempt < kConnectAttempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(kAttemptPauseMs));
    }
    return FailWith(CliStatus::kNotIdentified,
                    QStringLiteral("identification failed: the device does not answer as a ZN-504"));
}

bool CliLink::ReadLive(const QString &command)
{
    // m_link is null until Connect has created the bridge, so this needs a successful Connect or
    // Start first.
    if (m_link->ReadLiveValues())
        return true;
    ExchangeFailed(command, QStringLiteral("the live values could not be read"));
    return false;
}

int ExchangeFailed(const QString &command, const QString &what)
{
    return FailWith(CliStatus::kExchange, QStringLiteral("%1: exchange failed: %2").arg(command, what));
}

int CliLink::Start(const QString &command, QStringList args)
{
    TakeOptions(args);
    if (!args.isEmpty() && IsOptionsEnd(args.first()))
        args.removeFirst(); // these commands take no operands
    if (!args.isEmpty())
        return UnexpectedArgument(command, args.first());
    return Connect();
}

int UnexpectedArgument(const QString &command, const QString &arg)
{
    return FailWith(CliStatus::kUsage, QStringLiteral("%1: unexpected argument '%2'").arg(command, arg));
}

QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
