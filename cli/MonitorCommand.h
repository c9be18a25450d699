#pragma once
// The monitor command after its arguments were taken: connects over cli, starts a session file
// and polls the live values into it until the seconds are over or a stop is asked (Ctrl-C,
// SIGTERM, SIGHUP). Returns the command's exit status. The clock is the PC's unless a test gives
// its own.

#include <QString>
#include <cstdint>
#include <functional>

class CliLink;

struct MonitorArgs {
    QString path;
    int seconds = 0;  // 0: until stopped
    int interval = 1; // seconds between polls
    bool json = false;
    bool replace = false; // an existing file may be replaced
};

struct MonitorClock {
    std::function<std::int64_t()> wallMs;   // the PC's clock, ms since 1970 UTC
    std::function<std::int64_t()> steadyMs; // a clock that never jumps, for the schedule
    // Waits until steadyMs() reaches the moment, or less when a stop is asked.
    std::function<void(std::int64_t)> waitUntil;
};

int MonitorToFile(CliLink &cli, const MonitorArgs &args, const MonitorClock &clock = {});

// Asks a running monitor to end its session and return (what Ctrl-C, SIGTERM and SIGHUP do).
void RequestMonitorStop();
