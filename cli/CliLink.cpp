/*
 * Brings a command from its arguments to a connected instrument. Start strips the bridge options,
 * refuses leftovers and calls Connect, while a command with arguments of its own calls TakeOptions
 * and Connect itself. Connect must have returned kOk before ReadLive or Link is used, because the
 * link object does not exist earlier.
 */
#include "CliLink.h"

#include "BridgeFactory.h"
#include "BridgeSettings.h"
#include "CliCommand.h"

#include <chrono>
#include <thread>

CliLink::CliLink() = default;

CliLink::~CliLink()
{
    // Closed here, while the bridge and the live values the link was built on still exist. The
    // link is null when Connect never got as far as making it.
    if (m_link)
        m_link->Close();
}

void CliLink::TakeOptions(QStringList &args)
{
    // erase returns the element after the removed one, so only the last branch advances.
    for (auto it = args.begin(); it != args.end() && !IsOptionsEnd(*it);) {
        if (*it == QLatin1String("--sim") || *it == QLatin1String("--demo")) {
            m_selection = QStringLiteral("sim");
            m_selectionGiven = true;
            it = args.erase(it);
        } else if (it->startsWith(QLatin1String("--sim="))) {
            // mid(6) skips "--sim=": "--sim=abc" selects "sim:abc".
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
    QString error;
    m_bridge = m_selectionGiven ? CreateBridge(m_selection, &error) : CreateBridgeFromEnvironment(&error);
    if (!m_bridge)
        return FailWith(CliStatus::kUsage, error);
    m_bridge->Init();
    m_link = std::make_unique<InstrumentLink>(*m_bridge, m_live);

    for (int attempt = 1; attempt <= kConnectAttempts; ++attempt) {
        if (m_link->ConnectAttempt())
            return CliStatus::kOk;
        // A link that is not open means no bridge was found, which ends the loop at once; only an
        // open bridge without an answer is tried again.
        if (!m_link->IsOpen())
            return FailWith(CliStatus::kNoDevice,
                            QString::asprintf("no device: no CH9326 bridge (USB %04X:%04X) found",
                                              BridgeSettings::kVendorId, BridgeSettings::kProductId));
        // No pause follows the last attempt: six attempts have five pauses, 2.5 seconds in all.
        if (attempt < kConnectAttempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(kAttemptPauseMs));
    }
    return FailWith(CliStatus::kNotIdentified,
                    QStringLiteral("identification failed: the device does not answer as a ZN-504"));
}

bool CliLink::ReadLive(const QString &command)
{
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
    // Only the first "--" goes. TakeOptions stopped there, so "-- --sim" leaves "--sim" to be
    // refused below.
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
