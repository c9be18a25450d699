/*
 * Turns a request into the key under which ReplayQueues finds its recorded answers.
 */
#include "ReplayKey.h"

#include "ParamBlock.h"
#include "Protocol.h"

#include <cstddef>

namespace {

// The segment whose bytes hold the setting time (block offset 64..67).
constexpr std::uint8_t kClockSegment = offsetof(ParamBlock, settingTime) / Frame::kSegmentBytes;

} // namespace

QByteArray ReplayKey(std::span<const std::uint8_t> request)
{
    const QByteArray exact(reinterpret_cast<const char *>(request.data()), qsizetype(request.size()));
    // Shorter requests leave here, before bytes 1 and 2 are read.
    if (request.size() < 3 || request[0] != Frame::kRequestStart)
        return exact;
    const QByteArray length = QByteArray::number(qulonglong(request.size()));
    if (request[1] == Command::kSetClock)
        return "clock/" + length;
    // A 20-byte write of segment 2 gives params/2/20; other segments keep their exact bytes.
    if (request[1] == Command::kWriteParams && request[2] == kClockSegment)
        return "params/" + QByteArray::number(request[2]) + '/' + length;
    return exact;
}
