#pragma once
// Helpers of the simulator tests: a PC clock the test moves by hand, and one-call exchanges.

#include "Protocol.h"
#include "SimClock.h"
#include "SimInstrument.h"

#include <atomic>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// 14 December 2026 10:00:00 in Shanghai (02:00 UTC).
inline constexpr std::int64_t kStartHostMs = 1'797'213'600'000;

struct ManualHost {
    std::atomic<std::int64_t> ms{kStartHostMs};
    SimClock::HostMs Fn() { return [this] { return ms.load(); }; }
    void Advance(std::int64_t seconds) { ms += seconds * 1000; }
};

inline Bytes Ask(SimInstrument &sim, const Request &request) { return sim.Handle(request.View()); }
