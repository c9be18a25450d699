#pragma once
// Where the tracing layers find the trace being recorded, if any: the bridge decorator and the
// HID recorder below the CH9326 backend share one tap, so a trace started or stopped at any
// time (Help > Record a Cable Trace) holds both levels. A call in progress keeps the recorder
// it found until it has written its event, so stopping never pulls it from under a call.
//
// Thread-safe.

#include "TraceEvent.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

class TraceRecorder;

class TraceTap
{
public:
    void Attach(std::shared_ptr<TraceRecorder> recorder);
    std::shared_ptr<TraceRecorder> Detach();
    std::shared_ptr<TraceRecorder> Current() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<TraceRecorder> m_recorder;
};

// Times one call for its event: started where the call begins, Record at its end. Every
// recording layer (the bridge's calls, the HID reports, the notices) writes its events so.
class TraceCall
{
public:
    explicit TraceCall(const TraceTap &tap) : m_recorder(tap.Current())
    {
        if (m_recorder)
            m_start = std::chrono::steady_clock::now();
    }
    explicit operator bool() const { return m_recorder != nullptr; }
    // Writes the event with the call's duration.
    void Record(TraceEvent event);
    // While a trace is recorded, writes an event of this kind that `fill` completes from the
    // call's arguments and result; without one, nothing is built.
    template <typename Fill>
    void Record(TraceKind kind, Fill &&fill)
    {
        if (!m_recorder)
            return;
        TraceEvent event;
        event.kind = kind;
        fill(event);
        Record(std::move(event));
    }
    // The first `count` bytes of data (none for a negative count), at most what a trace line
    // holds.
    static std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> data, std::ptrdiff_t count);

private:
    std::shared_ptr<TraceRecorder> m_recorder;
    std::chrono::steady_clock::time_point m_start;
};
