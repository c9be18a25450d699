/*
 * Builds the chip on the inherited cable and keeps its pointer before the backend takes ownership.
 */
#include "SimChipBridge.h"

SimChipBridge::SimChipBridge(const SimOptions &options, SimClock::HostMs host)
    : SimulatedBridge(options, std::move(host))
{
    auto chip = std::make_unique<SimChip>(m_cable);
    m_chip = chip.get();
    m_backend = std::make_unique<Ch9326Bridge>(std::move(chip));
}
