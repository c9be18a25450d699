#pragma once
// How the simulated instrument is set up, from the text after "sim:" in ORVELIN_BRIDGE or
// --sim=...: comma-separated key=value pairs.
//   records=N     readings of the recording a fresh instrument holds (0..32512; default 1000)
//   seed=S        seed of the fault draws and of the fresh instrument's levels (default 1)
//   latency=line  the line costs what 115200-baud 8N1 framing would take (default); off: free
//   accel=X       the instrument's clock runs X times as fast as the PC's (default 1)
//   state=FILE    keep memory, blocks and clock in FILE between runs
//   sums=on|off   the last byte of a reply is the sum of the others, as a ZN-504 sends it
//                 (default); off: another byte, as from an instrument that sends no sum
//   drop, short, long, corrupt, echo, ident = rate 0..1: faults per exchange (corrupt: a burst
//                 of line noise flips bits somewhere in the reply, see SimFaults.h)
//   clean=N       the first N exchanges are free of faults (connect cleanly, then fail)
//   unplug=N      pull the cable after N exchanges (0: never)
//   replug=N      after the cable was pulled, refuse N opens, then plug it back (0: stay out)
//   replay=FILE   play the instrument from a cable trace instead (sim:replay at the level of the
//                 bridge's calls, sim-chip:replay at the level of HID reports; see TraceReplay.h);
//                 the other options but speed do not apply then
//   speed=X       replay the trace's delays X times as fast (default 1; 0: without delays)
// Of the simulated CH9326 chip only (sim-chip, see SimChip.h):
//   usb=MS        polling interval of the chip's interrupt pipes (0..100 ms; default 1)
//   gap=rate      0..1: the instrument pauses in the middle of a reply, which then comes in pieces

#include <QString>
#include <cstdint>

struct SimFaultRates {
    double drop = 0;       // no reply
    double shortReply = 0; // reply cut short
    double longReply = 0;  // bytes added to the reply
    double corrupt = 0;    // a burst of flipped bits
    double echo = 0;       // wrong command echo, segment or block number
    double ident = 0;      // another model in the identification

    bool Any() const { return drop + shortReply + longReply + corrupt + echo + ident > 0; }
};

struct SimOptions {
    int records = 1000;
    std::uint64_t seed = 1;
    bool lineLatency = true;
    bool replySums = true;
    double accel = 1.0;
    QString stateFile;
    SimFaultRates faults;
    int cleanExchanges = 0;
    int unplugAfter = 0;
    int replugAfter = 0;
    int usbPollMs = 1;
    double gap = 0;
    QString replayFile;
    double replaySpeed = 1.0;
};

namespace SimLimits {
inline constexpr int kMaxRecords = 32512;
inline constexpr double kMaxAccel = 1e6;
inline constexpr int kMaxUsbPollMs = 100;
inline constexpr double kMaxReplaySpeed = 1000;
} // namespace SimLimits

// Parses "key=value,..." (an empty text gives the defaults). On error returns false with a
// message naming the option, and leaves options as they were.
bool ParseSimOptions(const QString &text, SimOptions &options, QString *error);
