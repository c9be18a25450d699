#pragma once
// What a cable trace shows, event by event (orvelin-cli trace-info): the exchanges by kind,
// retries, failed and short replies, whether the replies carried their sum, reply latency,
// the HID report sizes seen, and every reply or request the program's rules would reject,
// with its line. Pure: fed the events a TraceReader reads.

#include "ReplyChecksum.h"
#include "TraceEvent.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class TraceSummary
{
public:
    struct Rejection {
        int line;
        QString what;
    };
    struct Latency {
        double minMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
    };

    void Add(const TraceEvent &event, int line);

    std::int64_t Events() const { return m_events; }
    // Exchanges by kind ("identify", "live", ..., "unknown"): requests written.
    const std::map<QString, int> &Exchanges() const { return m_exchanges; }
    // Record-block requests written again after their exchange failed (the write, the read or
    // the reply's checks), as the program and the download ask again; a poll or connect
    // attempt that repeats a request is not one.
    int Retries() const { return m_retries; }
    int Failed() const { return m_failed; }
    int Short() const { return m_short; }
    int SumsValid() const { return m_sumsValid; }
    int SumsInvalid() const { return m_sumsInvalid; }
    // Over the replies received; none when no reply came.
    std::optional<Latency> ReplyLatency() const;
    // Input reports seen at the HID port, by their count byte (the data bytes they carried).
    const std::map<int, int> &ReportSizes() const { return m_reportSizes; }
    int Notices() const { return m_notices; }
    bool HasHidReports() const { return m_hidEvents > 0; }
    const std::vector<Rejection> &Rejected() const { return m_rejected; }
    int RejectedCount() const { return m_rejectedCount; }

    // The rejections kept one by one; more are counted only.
    static constexpr int kMaxRejectionsKept = 1000;

    // The name of a request's kind, by its command code.
    static QString KindOf(std::uint8_t command);

private:
    void Reject(int line, const QString &what);
    void AddRead(const TraceEvent &event, int line);

    std::int64_t m_events = 0;
    std::map<QString, int> m_exchanges;
    int m_retries = 0;
    int m_failed = 0;
    int m_short = 0;
    int m_sumsValid = 0;
    int m_sumsInvalid = 0;
    std::vector<std::int64_t> m_latencyUs;
    std::map<int, int> m_reportSizes;
    int m_notices = 0;
    int m_hidEvents = 0;
    std::vector<Rejection> m_rejected;
    int m_rejectedCount = 0;
    std::vector<std::uint8_t> m_lastRequest; // the request the next read answers
    bool m_awaitingReply = false;
    bool m_lastAccepted = false; // the last request's reply was accepted
    ReplyChecksum m_checksum;
};
