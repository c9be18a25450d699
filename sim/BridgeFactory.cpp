#include "BridgeFactory.h"

#include "Ch9326Bridge.h"
#include "SimBridge.h"
#include "SimOptions.h"

#include <QtGlobal>

namespace {

const QLatin1String kSim("sim");

} // namespace

std::unique_ptr<Bridge> CreateBridge(const QString &selection, QString *error)
{
    const QString text = selection.trimmed();
    if (text.isEmpty())
        return std::make_unique<Ch9326Bridge>();
    if (text != kSim && !text.startsWith(kSim + QLatin1Char(':'))) {
        if (error != nullptr)
            *error = QStringLiteral("%1=%2: unknown bridge (use sim or sim:OPTIONS)")
                         .arg(QLatin1String(kBridgeVariable), text);
        return nullptr;
    }
    SimOptions options;
    if (!ParseSimOptions(text.mid(kSim.size() + 1), options, error))
        return nullptr;
    auto bridge = std::make_unique<SimBridge>(options);
    if (!bridge->LoadState(error))
        return nullptr;
    return bridge;
}

std::unique_ptr<Bridge> CreateBridgeFromEnvironment(QString *error)
{
    return CreateBridge(qEnvironmentVariable(kBridgeVariable), error);
}
