#include "TraceSummary.h"

#include "Protocol.h"

#include <algorithm>

namespace {

struct KindText {
    std::uint8_t command;
    const char *name;
};
constexpr KindText kKinds[] = {
    {Command::kIdentify, "identify"},       {Command::kLiveValues, "live"},
    {Command::kSetClock, "set-time"},       {Command::kControl, "control"},
    {Command::kWriteParams, "write-params"}, {Command::kReadParams, "read-params"},
    {Command::kReadRecParams, "read-recording-params"}, {Command::kReadRecords, "read-records"},
};

// The rule the program holds a reply to, from the request it answers; none for a request the
// program never sends.
std::optional<ReplyRule> RuleFor(const std::vector<std::uint8_t> &request)
{
    if (request.size() < 3)
        return std::nullopt;
    const CommandShape *shape = FindCommandShape(request[1]);
    if (shape == nullptr || request.size() != shape->requestLength)
        return std::nullopt;
    switch (request[1]) {
    case Command::kIdentify:
        return IdentifyRule();
    case Command::kLiveValues:
        return LiveValuesRule();
    case Command::kSetClock:
    case Command::kControl:
        return AckRule(request[1]);
    case Command::kWriteParams:
    case Command::kReadParams:
    case Command::kReadRecParams:
        return SegmentRule(request[1], request[2]);
    case Command::kReadRecords:
        return BlockRule(std::uint16_t(request[2] << 8 | request[3]));
    default:
        return std::nullopt;
    }
}

QString Hex(const std::vector<std::uint8_t> &bytes, std::size_t count)
{
    QByteArray raw(reinterpret_cast<const char *>(bytes.data()), qsizetype(std::min(count, bytes.size())));
    return QString::fromLatin1(raw.toHex(' ').toUpper());
}

} // namespace

QString TraceSummary::KindOf(std::uint8_t command)
{
    for (const KindText &k : kKinds)
        if (k.command == command)
            return QLatin1String(k.name);
    return QStringLiteral("unknown");
}

void TraceSummary::Reject(int line, const QString &what)
{
    ++m_rejectedCount;
    if (int(m_rejected.size()) < kMaxRejectionsKept)
        m_rejected.push_back({line, what});
}

void TraceSummary::Add(const TraceEvent &event, int line)
{
    ++m_events;
    if (event.IsHid())
        ++m_hidEvents;
    switch (event.kind) {
    case TraceKind::Open:
        m_checksum.Reset(); // the program learns the sums anew with every open
        m_awaitingReply = false;
        m_lastRequest.clear(); // a request after an open starts a call of its own
        break;
    case TraceKind::Write: {
        const std::vector<std::uint8_t> &r = event.bytes;
        const QString kind = r.size() >= 2 && r[0] == Frame::kRequestStart ? KindOf(r[1]) : QStringLiteral("unknown");
        ++m_exchanges[kind];
        // The program asks again only for a record block whose request or reply failed (twice a
        // call, and the download calls twice): the same request right after itself, unanswered.
        // Polls and connect attempts repeat a request too, but are not retries.
        if (r.size() >= 2 && r[1] == Command::kReadRecords && r == m_lastRequest && !m_lastAccepted)
            ++m_retries;
        if (r.size() < 2 || r[0] != Frame::kRequestStart || !RuleFor(r))
            Reject(line, QStringLiteral("a request the program does not send: %1").arg(Hex(r, 8)));
        else if (FrameChecksum({r.data(), r.size() - 1}) != r.back())
            Reject(line, QStringLiteral("the request's sum is wrong"));
        m_lastRequest = r;
        m_lastAccepted = false; // until a reply the program's rules accept is read
        m_awaitingReply = event.ok;
        if (!event.ok)
            ++m_failed;
        break;
    }
    case TraceKind::Read:
        AddRead(event, line);
        break;
    case TraceKind::Notice:
        ++m_notices;
        break;
    case TraceKind::HidRead:
        if (event.result > 0)
            ++m_reportSizes[event.bytes.empty() ? 0 : std::min<int>(event.bytes[0], int(event.bytes.size()))];
        break;
    default:
        break;
    }
}

void TraceSummary::AddRead(const TraceEvent &event, int line)
{
    const bool answers = m_awaitingReply;
    if (!answers)
        Reject(line, QStringLiteral("a read without a request written before it"));
    m_awaitingReply = false;
    if (!event.ok) {
        ++m_failed;
        return;
    }
    m_latencyUs.push_back(event.durationUs);
    const std::vector<std::uint8_t> &reply = event.bytes;
    if (event.expected > 0 && int(reply.size()) < event.expected)
        ++m_short;
    if (reply.size() >= 2) {
        if (FrameChecksum({reply.data(), reply.size() - 1}) == reply.back())
            ++m_sumsValid;
        else
            ++m_sumsInvalid;
    }
    const std::optional<ReplyRule> rule = RuleFor(m_lastRequest);
    if (!rule)
        return;
    if (!AcceptReply(reply, *rule)) {
        if (reply.size() != rule->length)
            Reject(line, QStringLiteral("%1 bytes where %2 are due").arg(reply.size()).arg(rule->length));
        else
            Reject(line, QStringLiteral("a reply the %1 rules refuse: %2").arg(KindOf(rule->command), Hex(reply, 12)));
    } else if (!m_checksum.Accept(reply)) {
        Reject(line, QStringLiteral("the reply's last byte is not its sum"));
    } else {
        m_lastAccepted = answers;
    }
}

std::optional<TraceSummary::Latency> TraceSummary::ReplyLatency() const
{
    if (m_latencyUs.empty())
        return std::nullopt;
    std::vector<std::int64_t> sorted = m_latencyUs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least p of the values at or below it.
    // In whole numbers: 0.99 * 100 in floating point is a hair above 99.
    const auto rank = [&sorted](std::size_t percent) {
        const std::size_t n = sorted.size();
        const std::size_t r = std::clamp<std::size_t>((percent * n + 99) / 100, 1, n);
        return double(sorted[r - 1]) / 1000.0;
    };
    Latency l;
    l.minMs = double(sorted.front()) / 1000.0;
    l.medianMs = rank(50);
    l.p99Ms = rank(99);
    l.maxMs = double(sorted.back()) / 1000.0;
    return l;
}
