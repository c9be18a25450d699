#pragma once
// Picks the bridge a program talks through. The environment variable ORVELIN_BRIDGE selects:
//   unset or empty   the CH9326 bridge of a real instrument
//   sim              the simulated instrument with default options
//   sim:OPTIONS      the simulated instrument, OPTIONS as in SimOptions.h
//   sim-chip         the simulated instrument behind a simulated CH9326 chip, driven by the
//   sim-chip:OPTIONS real CH9326 backend (same options)
//   sim:replay=FILE  the instrument played from a cable trace (sim-chip:replay=FILE: at the
//                    level of HID reports, under the real CH9326 backend)
// e.g. ORVELIN_BRIDGE=sim:records=5000,seed=7,latency=off

#include "Bridge.h"
#include "SimClock.h"
#include "SimOptions.h"

#include <QString>
#include <memory>
#include <vector>

inline constexpr char kBridgeVariable[] = "ORVELIN_BRIDGE";

// The bridge a selection names (the value of ORVELIN_BRIDGE, or what follows --sim= with "sim:"
// in front). Nullptr with a one-line reason when the selection or its options are wrong or the
// simulator's state file cannot be used.
std::unique_ptr<Bridge> CreateBridge(const QString &selection, QString *error);

// The two simulated bridges: the instrument alone, or behind the simulated chip.
enum class SimKind { Instrument, Chip };
class SimulatedBridge;
std::unique_ptr<SimulatedBridge> CreateSimulatedBridge(SimKind kind, const SimOptions &options,
                                                       SimClock::HostMs host = {});

// The instrument played from the cable trace options.replayFile names: at the level of the
// bridge's calls (Instrument) or of HID reports under the real CH9326 backend (Chip). Nullptr
// with a reason (naming the trace's line) when the trace cannot be replayed so.
std::unique_ptr<Bridge> CreateReplayBridge(SimKind kind, const SimOptions &options, QString *error);

// The files a selection's bridge reads or writes (the replay's trace, the simulator's state),
// each with the option that names it ("replay=", "state="); none for the real bridge or a
// selection that cannot be read.
struct SelectionFile {
    QString option;
    QString path;
};
std::vector<SelectionFile> SelectionFiles(const QString &selection);

// The selection CreateBridgeFromEnvironment uses.
QString SelectionFromEnvironment();

// CreateBridge of the environment variable.
std::unique_ptr<Bridge> CreateBridgeFromEnvironment(QString *error);
