// Every exchange with the instrument, with the replies taken from the input (see FuzzBridge):
// connect and identify, live values, set time, the parameter block in its four modes, writing
// it back, and record blocks; then the texts the meter and the parameter list build from what
// was accepted; last a whole download into the download buffer, decoded as the program
// decodes it.
//
// Input: the PC's clock (4 bytes), the block number of the record reads (2 bytes), then the
// replies in the order of the exchanges, then a byte (CC: the user stops the download) and the
// replies of the download.

#include "FuzzBridge.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "CTestCtrl.h"
#include "DownloadLoop.h"
#include "DownloadObserver.h"
#include "DownloadProgress.h"
#include "InstrumentLink.h"
#include "LiveTexts.h"
#include "ManualResetEvent.h"
#include "ParamTexts.h"
#include "Protocol.h"
#include "RecordFile.h"
#include "RecordSet.h"

#include <cstring>

namespace {

bool SameBlock(const ParamBlock &a, const ParamBlock &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every request the link wrote has its command's length and a right checksum.
void CheckRequests(const std::vector<std::vector<std::uint8_t>> &requests)
{
    for (const std::vector<std::uint8_t> &r : requests) {
        FUZZ_CHECK(r.size() >= 3 && r[0] == Frame::kRequestStart);
        const CommandShape *shape = FindCommandShape(r[1]);
        FUZZ_CHECK(shape != nullptr && shape->requestLength == r.size());
        FUZZ_CHECK(FrameChecksum(std::span(r).first(r.size() - 1)) == r.back());
    }
}

void ShowLive(const LiveValues &live)
{
    LiveTexts texts;
    BuildLiveTexts(&live, &texts, kNoiseLoggerType);
    FUZZ_CHECK(!texts.readingText.isEmpty() && !texts.dateTimeText.isEmpty());
}

void ShowParams(const ParamBlock &block)
{
    ParamTexts texts;
    BuildParamTexts(texts, &block, kNoiseLoggerType);
    FUZZ_CHECK(!texts[RowTotalRecords].isEmpty());
}

// The user lets the download run; a user break comes from the input.
class QuietObserver : public DownloadObserver
{
public:
    explicit QuietObserver(bool stop) : m_stop(stop) {}
    int end = 0;
    void Notify(int code, int value) override
    {
        if (code == DownloadNotify::kEnd)
            end = value;
    }
    void ProgressTextChanged(const QString &) override {}
    bool AskStop(const QString &) override { return m_stop; }
    void Warn(const QString &) override {}

private:
    bool m_stop;
};

void Download(InstrumentLink &link, FuzzInput &in, std::int64_t now)
{
    const bool cancel = in.Byte() == 0xCC;
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    if (!DownloadLoop::Prepare(link, buffer, now))
        return;
    DownloadLoop loop(link, buffer, kNoiseLoggerType);
    loop.SetPacingWait([](ManualResetEvent &, int) {});
    DownloadProgress progress;
    if (cancel)
        progress.RequestCancel();
    QuietObserver observer(cancel);
    const int result = loop.Run(progress, observer);
    FUZZ_CHECK(result == observer.end);
    FUZZ_CHECK(result == DownloadResult::kComplete || result == DownloadResult::kError
               || result == DownloadResult::kUserBreak);
    if (result != DownloadResult::kComplete)
        return;
    RecordSet set;
    DecodeRecords(buffer, set, kNoiseLoggerType);
    FUZZ_CHECK(set.Count() == BufferTestRecords(buffer));
}

} // namespace

void FuzzInstrumentLink(FuzzInputBytes data)
{
    FuzzInput in(data);
    const auto now = static_cast<std::int32_t>(in.U32());
    const std::uint16_t recordBlock = in.U16();

    FuzzBridge bridge(in);
    LiveValues live;
    InstrumentLink link(bridge, live);
    link.SetClock([now] { return now; });

    if (!link.ConnectAttempt())
        return;
    FUZZ_CHECK(link.IsOpen());

    const LiveValues before = live;
    if (link.ReadLiveValues()) {
        FUZZ_CHECK(live.valid == 1);
        ShowLive(live);
    } else {
        FUZZ_CHECK(std::memcmp(&before, &live, sizeof live) == 0);
    }
    link.SetDeviceClock();

    using Mode = InstrumentLink::ParamMode;
    ParamBlock block = ZeroParamBlock();
    for (Mode mode : {Mode::Programmed, Mode::Recording, Mode::Stop, Mode::Download}) {
        ParamBlock read = DefaultParamBlock();
        const ParamBlock untouched = read;
        if (link.ReadParamBlock(mode, read)) {
            ShowParams(read);
            block = read;
        } else {
            FUZZ_CHECK(SameBlock(read, untouched)); // a block changes only when all three came
        }
    }
    link.WriteParamBlock(block);

    ManualResetEvent event(true);
    for (int i = 0; i < 3 && !in.Empty(); ++i) {
        std::array<std::uint8_t, Frame::kRecordBytes> dest;
        dest.fill(0xA5);
        if (!link.ReadRecordBlock(static_cast<std::uint16_t>(recordBlock + i), dest, 2, &event))
            FUZZ_CHECK(std::all_of(dest.begin(), dest.end(), [](std::uint8_t b) { return b == 0xA5; }));
    }
    Download(link, in, now);
    CheckRequests(bridge.requests);
    link.Close();
    FUZZ_CHECK(!link.IsOpen());
}
