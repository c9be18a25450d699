#pragma once
// The write and read time-outs of a bridge, one rule for every bridge: they are kept by the
// bridge, not by a handle, so a handle opened lazily after an error works with the time-outs
// set at connect time; before any are set, the program's own values.

#include "BridgeSettings.h"

#include <algorithm>

struct BridgeTimeOuts {
    int writeMs = BridgeSettings::kWriteTimeoutMs;
    int readMs = BridgeSettings::kReadTimeoutMs;

    void Set(int write, int read)
    {
        writeMs = std::max(write, 0);
        readMs = std::max(read, 0);
    }
};
