#pragma once
// The record download: requests the stored readings block by block and fills the download
// buffer (laid out as a record file). No user interface in here: progress, questions and
// warnings go to a DownloadObserver, the cancel flag and progress text live in a shared
// DownloadProgress. Run it on a worker thread; while it runs nobody else uses the link.
//
// Usage:
//   if (DownloadLoop::Prepare(link, buffer, std::time(nullptr))) {   // on the UI thread
//       DownloadLoop loop(link, buffer, g_nDevType);
//       int result = loop.Run(progress, observer);                      // on the worker
//   }

#include "ManualResetEvent.h"

#include <cstdint>
#include <functional>
#include <span>

class DownloadObserver;
class DownloadProgress;
class InstrumentLink;

class DownloadLoop
{
public:
    // A pacing wait before a request: by default a timed wait on the download event. Tests and
    // benchmarks put in one that records or skips the wait.
    using PacingWait = std::function<void(ManualResetEvent &event, int milliseconds)>;

    DownloadLoop(InstrumentLink &link, std::span<std::uint8_t> buffer, int deviceType);

    void SetPacingWait(PacingWait wait);

    // Readies the instrument and the buffer: reads the recording's parameter block with the
    // download preparation, stores the PC time (seconds since 1970 UTC) in bytes 4-7 and the
    // block in bytes 8-87, then sets the line rate and time-outs. False when the block could
    // not be read; the buffer is then untouched.
    static bool Prepare(InstrumentLink &link, std::span<std::uint8_t> buffer, std::int64_t now);

    // Runs the loop on the calling thread and returns the DownloadResult (1 complete, 2 error,
    // 3 stopped by the user). The reading count is first lowered to what the buffer holds
    // (and written back to the buffer's header). On error the bridge is closed. A download
    // that read every block but took a reply that, as the connection learnt afterwards, did not
    // carry its sum (InstrumentLink::DownloadHadSpoiltReply) ends as an error too.
    int Run(DownloadProgress &progress, DownloadObserver &observer);

private:
    int Fail(DownloadObserver &observer);

    InstrumentLink &m_link;
    std::span<std::uint8_t> m_buffer;
    int m_deviceType;
    PacingWait m_wait;
    ManualResetEvent m_event; // the download event: created unsignalled, never set here
};
