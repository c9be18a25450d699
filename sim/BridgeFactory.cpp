/*
 * Turns a selection text into a bridge. The text is trimmed, its kind and options are split apart,
 * and the parsed options decide between a replay and a simulation; empty text means the real
 * device. SelectionFiles repeats the same split and parse without building anything, so both must
 * accept the same texts. Failures come back as nullptr, with the reason in error where the caller
 * gave one.
 */
#include "BridgeFactory.h"

#include "Ch9326Bridge.h"
#include "HidReplayBridge.h"
#include "ReplayBridge.h"
#include "SimBridge.h"
#include "SimChipBridge.h"

#include <QtGlobal>

namespace {

const QLatin1String kSim("sim");
const QLatin1String kSimChip("sim-chip");

// The options after NAME or NAME:, or nothing when the selection is not NAME.
std::optional<QString> OptionsOf(const QString &selection, QLatin1String name)
{
    if (selection == name)
        return QString();
    // The colon belongs to the match, so "sim-chip:seed=7" is no match for sim, while "sim:seed=7"
    // yields "seed=7".
    if (selection.startsWith(name + QLatin1Char(':')))
        return selection.mid(name.size() + 1);
    return std::nullopt;
}

} // namespace

std::unique_ptr<SimulatedBridge> CreateSimulatedBridge(SimKind kind, const SimOptions &options, SimClock::HostMs host)
{
    if (kind == SimKind::Chip)
        return std::make_unique<SimChipBridge>(options, std::move(host));
    return std::make_unique<SimBridge>(options, std::move(host));
}

std::unique_ptr<Bridge> CreateReplayBridge(SimKind kind, const SimOptions &options, QString *error)
{
    // Load puts its reason here so that the prefix can be added before it reaches the caller,
    // whose error may be null.
    QString why;
    if (kind == SimKind::Chip) {
        auto system = std::make_unique<HidReplaySystem>(options.replaySpeed);
        if (!system->Load(options.replayFile, &why)) {
            if (error != nullptr)
                *error = QStringLiteral("replay: %1").arg(why);
            return nullptr;
        }
        return std::make_unique<HidReplayBridge>(std::move(system));
    }
    auto bridge = std::make_unique<ReplayBridge>(options.replaySpeed);
    if (!bridge->Load(options.replayFile, &why)) {
        if (error != nullptr)
            *error = QStringLiteral("replay: %1").arg(why);
        return nullptr;
    }
    return bridge;
}

std::vector<SelectionFile> SelectionFiles(const QString &selection)
{
    const QString text = selection.trimmed();
    std::optional<QString> optionText = OptionsOf(text, kSimChip);
    if (!optionText)
        optionText = OptionsOf(text, kSim);
    SimOptions options;
    // A selection that is unknown or fails to parse names no files, and the reason is dropped.
    if (!optionText || !ParseSimOptions(*optionText, options, nullptr))
        return {};
    std::vector<SelectionFile> files;
    if (!options.replayFile.isEmpty())
        files.push_back({QStringLiteral("replay="), options.replayFile});
    if (!options.stateFile.isEmpty())
        files.push_back({QStringLiteral("state="), options.stateFile});
    return files;
}

std::unique_ptr<Bridge> CreateBridge(const QString &selection, QString *error)
{
    const QString text = selection.trimmed();
    if (text.isEmpty())
        return std::make_unique<Ch9326Bridge>();
    std::optional<QString> optionText = OptionsOf(text, kSimChip);
    // Must be settled before the fallback below fills optionText, or a plain sim would count as a
    // chip too.
    const SimKind kind = optionText ? SimKind::Chip : SimKind::Instrument;
    if (!optionText)
        optionText = OptionsOf(text, kSim);
    if (!optionText) {
        if (error != nullptr)
            *error = QStringLiteral("%1=%2: unknown bridge (use sim, sim:OPTIONS, sim-chip or sim-chip:OPTIONS)")
                         .arg(QLatin1String(kBridgeVariable), text);
        return nullptr;
    }
    SimOptions options;
    if (!ParseSimOptions(*optionText, options, error))
        return nullptr;
    // A replay returns here, so LoadState is called for simulations only.
    if (!options.replayFile.isEmpty())
        return CreateReplayBridge(kind, options, error);
    std::unique_ptr<SimulatedBridge> bridge = CreateSimulatedBridge(kind, options);
    if (!bridge->LoadState(error))
        return nullptr;
    return bridge;
}

// An unset variable reads as an empty string, which CreateBridge answers with the real bridge.
QString SelectionFromEnvironment() { return qEnvironmentVariable(kBridgeVariable); }

std::unique_ptr<Bridge> CreateBridgeFromEnvironment(QString *error)
{
    return CreateBridge(SelectionFromEnvironment(), error);
}
