/*
 * Decides at the write whether a reply is to be lost and carries that out at the next read, so
 * each request must be followed by its own read before the next request. The mutex guards the
 * counters and the flag, and is not held during calls into the wrapped simulator.
 */
#include "BlockFaultBridge.h"

#include "Protocol.h"

BlockFaultBridge::BlockFaultBridge(const SimOptions &options, SimKind kind)
    : m_sim(CreateSimulatedBridge(kind, options))
{
}

void BlockFaultBridge::LoseReplies(int block, int count)
{
    std::lock_guard lock(m_mutex);
    m_lose[block] = count;
}

int BlockFaultBridge::Requests(int block) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_requests.find(block);
    return found == m_requests.end() ? 0 : found->second;
}

bool BlockFaultBridge::WriteData(BridgeHandle handle, const std::uint8_t *data, int length, ManualResetEvent *event)
{
    {
        std::lock_guard lock(m_mutex);
        // Clears a mark whose reply was never read, so it cannot hit this request.
        m_loseNext = false;
        if (length >= 4 && data[0] == Frame::kRequestStart && data[1] == Command::kReadRecords) {
            const int block = GetBigEndian16(data + 2);
            ++m_requests[block];
            // The reference counts down the stored value: after LoseReplies(5, 2) the third
            // request of block 5 is answered.
            if (int &left = m_lose[block]; left > 0) {
                --left;
                m_loseNext = true;
            }
        }
    }
    return m_sim->WriteData(handle, data, length, event);
}

bool BlockFaultBridge::ReadData(BridgeHandle handle, std::uint8_t *buffer, int *length, int expectedLength,
                                ManualResetEvent *event)
{
    const bool ok = m_sim->ReadData(handle, buffer, length, expectedLength, event);
    std::lock_guard lock(m_mutex);
    // The simulator's read has already run here, and its result is thrown away.
    if (m_loseNext) {
        m_loseNext = false;
        *length = 0;
        return false;
    }
    return ok;
}
