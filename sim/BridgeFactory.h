#pragma once
// Picks the bridge a program talks through. The environment variable ORVELIN_BRIDGE selects:
//   unset or empty   the CH9326 bridge of a real instrument
//   sim              the simulated instrument with default options
//   sim:OPTIONS      the simulated instrument, OPTIONS as in SimOptions.h
// e.g. ORVELIN_BRIDGE=sim:records=5000,seed=7,latency=off

#include "Bridge.h"

#include <QString>
#include <memory>

inline constexpr char kBridgeVariable[] = "ORVELIN_BRIDGE";

// The bridge a selection names (the value of ORVELIN_BRIDGE, or what follows --sim= with "sim:"
// in front). Nullptr with a one-line reason when the selection or its options are wrong or the
// simulator's state file cannot be used.
std::unique_ptr<Bridge> CreateBridge(const QString &selection, QString *error);

// CreateBridge of the environment variable.
std::unique_ptr<Bridge> CreateBridgeFromEnvironment(QString *error);
