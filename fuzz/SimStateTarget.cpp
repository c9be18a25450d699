// The simulator's state file (DecodeSimMemory) and the instrument it restores, answering every
// request the program sends; and its option text (ParseSimOptions).
//
// Input: a length byte and the option text, the PC's clock (8 bytes), then the state file.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include "Protocol.h"
#include "SimInstrument.h"
#include "SimOptions.h"
#include "SimStateFile.h"

#include <cstring>

namespace {

bool SameOptions(const SimOptions &a, const SimOptions &b)
{
    return a.records == b.records && a.seed == b.seed && a.lineLatency == b.lineLatency
        && a.replySums == b.replySums && a.accel == b.accel
        && a.stateFile == b.stateFile && a.faults.drop == b.faults.drop && a.faults.shortReply == b.faults.shortReply
        && a.faults.longReply == b.faults.longReply && a.faults.corrupt == b.faults.corrupt
        && a.faults.echo == b.faults.echo && a.faults.ident == b.faults.ident && a.cleanExchanges == b.cleanExchanges
        && a.unplugAfter == b.unplugAfter && a.replugAfter == b.replugAfter && a.usbPollMs == b.usbPollMs
        && a.gap == b.gap;
}

SimOptions ParseOptions(const QString &text)
{
    SimOptions options;
    options.records = 7; // not a default, so a refused text shows if it changed anything
    const SimOptions before = options;
    QString error;
    if (!ParseSimOptions(text, options, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(SameOptions(options, before));
        return SimOptions();
    }
    FUZZ_CHECK(options.records >= 0 && options.records <= SimLimits::kMaxRecords);
    FUZZ_CHECK(options.accel > 0 && options.accel <= SimLimits::kMaxAccel);
    FUZZ_CHECK(options.usbPollMs >= 0 && options.usbPollMs <= SimLimits::kMaxUsbPollMs);
    FUZZ_CHECK(options.gap >= 0 && options.gap <= 1);
    for (double rate : {options.faults.drop, options.faults.shortReply, options.faults.longReply,
                        options.faults.corrupt, options.faults.echo, options.faults.ident})
        FUZZ_CHECK(rate >= 0 && rate <= 1);
    FUZZ_CHECK(options.cleanExchanges >= 0 && options.unplugAfter >= 0 && options.replugAfter >= 0);
    return options;
}

// The requests the program sends, as a restored instrument answers them.
void Exchange(SimInstrument &sim)
{
    std::vector<Request> requests = {BuildIdentifyRequest(), BuildLiveValuesRequest()};
    for (std::uint8_t command : {Command::kReadParams, Command::kReadRecParams})
        for (std::uint8_t s = 0; s < Frame::kSegmentCount; ++s)
            requests.push_back(BuildParamReadRequest(command, s));
    for (std::uint16_t block : {0, 1, 2500, 65535})
        requests.push_back(BuildRecordRequest(block));
    requests.push_back(BuildControlRequest(ControlOp::kPrepareDownload));
    requests.push_back(BuildControlRequest(ControlOp::kStop));
    for (const Request &request : requests) {
        const std::vector<std::uint8_t> reply = sim.Handle(request.View());
        const CommandShape *shape = FindCommandShape(request.bytes[1]);
        FUZZ_CHECK(reply.size() == shape->replyLength);
        FUZZ_CHECK(reply[0] == Frame::kReplyStart && reply[1] == request.bytes[1]);
    }
}

} // namespace

void FuzzSimState(FuzzInputBytes data)
{
    FuzzInput in(data);
    const SimOptions options = ParseOptions(in.Text(255));
    // The PC's clock: 1970 .. about 2109, in ms.
    const std::int64_t hostMs = in.In(0, std::int64_t(1) << 42);
    const std::span<const std::uint8_t> file = in.Rest();

    const QByteArray bytes(reinterpret_cast<const char *>(file.data()), static_cast<qsizetype>(file.size()));
    SimMemory memory;
    memory.levelSeed = 99;
    QString error;
    if (!DecodeSimMemory(bytes, memory, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(memory.levelSeed == 99 && memory.readings.empty()); // never half-read
        return;
    }
    // Only what the program writes is taken, so it writes it back the same.
    FUZZ_CHECK(EncodeSimMemory(memory) == bytes);

    SimInstrument sim(options.seed, 0, [hostMs] { return hostMs; }, options.accel);
    sim.SetSendsSums(options.replySums);
    sim.Restore(memory);
    Exchange(sim);
    const SimMemory after = sim.Memory();
    FUZZ_CHECK(after.readings.size() <= std::size_t(SimModel::kMemoryReadings));
    QString again;
    SimMemory reread;
    FUZZ_CHECK(DecodeSimMemory(EncodeSimMemory(after), reread, &again));
}
