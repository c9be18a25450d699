/*
 * Downloads the instrument's readings block by block into a buffer the caller owns. Prepare puts
 * the download time and the parameter block into such a buffer and sets the line rate; Run takes
 * the count of readings from its buffer and stores the blocks behind the header. Run tells the
 * observer of the start first, and each way out of it sends one kEnd notice with the same result
 * it returns.
 */
#include "DownloadLoop.h"

#include "DownloadObserver.h"
#include "DownloadPlan.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "RecordFile.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace DownloadPlan;

DownloadLoop::DownloadLoop(InstrumentLink &link, std::span<std::uint8_t> buffer, int deviceType)
    : m_link(link), m_buffer(buffer), m_deviceType(deviceType),
      m_wait([](ManualResetEvent &event, int ms) { event.WaitFor(std::chrono::milliseconds(ms)); })
{
}

void DownloadLoop::SetPacingWait(PacingWait wait) { m_wait = std::move(wait); }

// The parameter block is read before the buffer is touched, so a failed read leaves the buffer as
// it was.
bool DownloadLoop::Prepare(InstrumentLink &link, std::span<std::uint8_t> buffer, std::int64_t now)
{
    if (buffer.size() < RecordLayout::kHeaderSize)
        return false;
    ParamBlock block;
    if (!link.ReadParamBlock(InstrumentLink::ParamMode::Download, block))
        return false;
    SetBufferDownloadTime(buffer, static_cast<std::uint32_t>(now));
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &block, sizeof block);
    link.SetLineRate();
    return true;
}

// The link is closed before the observer hears of the error, so it is already closed while the
// observer handles the warning.
int DownloadLoop::Fail(DownloadObserver &observer)
{
    m_link.Close();
    observer.Warn(QString::fromLatin1(DownloadTexts::kDownloadError));
    observer.Notify(DownloadNotify::kEnd, DownloadResult::kError);
    return DownloadResult::kError;
}

int DownloadLoop::Run(DownloadProgress &progress, DownloadObserver &observer)
{
    observer.Notify(DownloadNotify::kStarted, 1);
    const int size = RecordSize(m_deviceType);
    const int per = ReadingsPerBlock(size);
    if (per == 0 || m_buffer.size() < RecordLayout::kHeaderSize)
        return Fail(observer); // a device whose readings this program cannot hold

    // The instrument may claim up to 65535 readings; never request more than the buffer holds.
    int count = BufferTestRecords(m_buffer);
    // The cut count is also written back, so that the buffer never claims more readings than it
    // has room for.
    const int capacity = BufferCapacity(m_buffer.size(), size);
    if (count > capacity) {
        count = capacity;
        SetBufferTestRecords(m_buffer, static_cast<std::uint16_t>(count));
    }
    const int blocks = BlockCount(count, per);
    observer.Notify(DownloadNotify::kRange, blocks);

    int lastPercent = -1;
    int done = 0; // readings before the current block
    bool stop = false;
    std::array<std::uint8_t, kBlockBytes> scratch{};
    for (int i = 0; i < blocks && !stop; ++i) {
        const int k = BlockReadings(i, blocks, count, per);
        const int upTo = done + k;
        const int percent = Percentage(upTo, count);
        const QString text = ProgressText(percent, upTo, count);
        progress.SetText(text);
        observer.ProgressTextChanged(text);

        const bool last = i == blocks - 1;
        // Blocks that leave the percentage unchanged pass without a notice or a pause, so the
        // pacing does not add a wait to each block of a long download.
        if (percent != lastPercent || last) {
            observer.Notify(DownloadNotify::kPosition, i + 1);
            lastPercent = percent;
            m_wait(m_event, PacingWaitMs(i, blocks));
        }

        const auto number = static_cast<std::uint16_t>(i);
        // A failed block is asked for once more under the same number; a second failure ends the
        // download.
        if (!m_link.ReadRecordBlock(number, scratch, size, &m_event)
            && !m_link.ReadRecordBlock(number, scratch, size, &m_event))
            return Fail(observer);
        // Block i starts i * per * size bytes behind the header. Only k readings are copied out of
        // scratch, which keeps a short last block from writing past the readings counted.
        std::memcpy(m_buffer.data() + RecordLayout::kHeaderSize + static_cast<std::size_t>(done) * size,
                    scratch.data(), static_cast<std::size_t>(k) * size);

        // Asked only after the block is stored, so a refusal carries on with the next one and
        // loses nothing. A yes during the last block still ends as a user break.
        if (progress.CancelRequested()) {
            if (observer.AskStop(QString::fromLatin1(DownloadTexts::kAskStop)))
                stop = true;
            else
                progress.ClearCancel();
        }
        // Adding per even after a short last block does no harm, as done is not read again.
        done += per;
    }

    // Unlike Fail, this leaves the link open.
    if (stop) {
        observer.Warn(QString::fromLatin1(DownloadTexts::kUserBreak));
        observer.Notify(DownloadNotify::kEnd, DownloadResult::kUserBreak);
        return DownloadResult::kUserBreak;
    }
    // A reply taken before the connection had shown that the instrument sends sums, whose last
    // byte has turned out not to be its sum, was spoilt on the line: the buffer holds it.
    if (m_link.DownloadHadSpoiltReply())
        return Fail(observer);
    observer.Notify(DownloadNotify::kEnd, DownloadResult::kComplete);
    return DownloadResult::kComplete;
}
