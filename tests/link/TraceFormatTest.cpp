// The cable trace's text form and its reader: every kind of event reads back as written, and a
// trace from someone else is bounded, with each refusal naming its line.

#include "TraceFormat.h"
#include "TraceReader.h"
#include "TraceSummary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills the same distinctive values into each event, also the fields its kind does not write, so a
// test sets only what matters to it. The bytes stay empty and result is 0, so a hid-read that
// carries bytes must set its count too.
TraceEvent Event(TraceKind kind)
{
    TraceEvent e;
    e.kind = kind;
    e.timeUs = 1234;
    e.durationUs = 56;
    e.handle = 3;
    e.ok = true;
    e.vendorId = 0x1A86;
    e.productId = 0xE010;
    e.rate = {13, 4, 1, 4, 16};
    e.writeMs = 400;
    e.readMs = 300;
    e.timeoutMs = 25;
    e.bufferSize = 100;
    e.expected = 31;
    e.result = 0;
    return e;
}

// The line without its newline, the form ParseEvent is given. FormatEvent ends each line with one,
// and the round trip below checks that before it cuts.
QByteArray Body(const QByteArray &line) { return line.left(line.size() - 1); }

const QByteArray kHeader = "orvelin-cable-trace 1\n# program: test 1\n# bridge: sim\n";

// Each call overwrites the same t.trace, so only the latest text can be read back. The QFile
// closes as the function returns, which puts the bytes on disk before a reader opens the path.
QString WriteFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("t.trace"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

} // namespace

TEST(TraceFormatTest, EveryKindReadsBackAsWritten)
{
    std::vector<TraceEvent> events;
    // These kinds need nothing beyond what Event sets. The kinds with bytes, a count or a text are
    // built one by one below.
    for (TraceKind k : {TraceKind::Open, TraceKind::Close, TraceKind::Rate, TraceKind::TimeOut, TraceKind::HidOpen,
                        TraceKind::HidSetup, TraceKind::HidLate})
        events.push_back(Event(k));
    TraceEvent write = Event(TraceKind::Write);
    write.bytes = {0xA5, 0x00, 0xA5};
    events.push_back(write);
    TraceEvent read = Event(TraceKind::Read);
    read.bytes = std::vector<std::uint8_t>(100, 0xFE); // a whole buffer
    events.push_back(read);
    TraceEvent failedRead = Event(TraceKind::Read);
    failedRead.ok = false; // nothing came: no bytes
    events.push_back(failedRead);
    TraceEvent hidRead = Event(TraceKind::HidRead);
    // The count and the bytes have to agree: the parser refuses a hid-read whose n= differs from
    // the number of bytes on the line.
    hidRead.result = 32;
    hidRead.bytes = std::vector<std::uint8_t>(32, 0x00);
    events.push_back(hidRead);
    TraceEvent gone = Event(TraceKind::HidRead);
    // A negative count has to survive the round trip as well, and it goes with no bytes.
    gone.result = -1;
    events.push_back(gone);
    TraceEvent notice = Event(TraceKind::Notice);
    // Blanks also separate the fields of a line, so a path that holds one must not be split there.
    // A path cut short would show as a different line when it is formatted again.
    notice.text = QStringLiteral("\\\\?\\HID#VID_1A86&PID_E010#A B"); // a blank in the path
    events.push_back(notice);
    TraceEvent end = Event(TraceKind::End);
    end.text = QStringLiteral("stopped");
    events.push_back(end);

    for (const TraceEvent &e : events) {
        SCOPED_TRACE(TraceFormat::KindName(e.kind));
        const QByteArray line = TraceFormat::FormatEvent(e);
        ASSERT_TRUE(line.endsWith('\n'));
        TraceEvent back;
        QString error;
        ASSERT_TRUE(TraceFormat::ParseEvent(Body(line), back, &error)) << error.toStdString() << line.toStdString();
        // The text is compared, not the structs: a field that the kind does not write is missing
        // from the line and so cannot come back with the value Event gave it. The bytes are
        // compared on their own, as the tests lean on them most.
        EXPECT_EQ(TraceFormat::FormatEvent(back), line);
        EXPECT_EQ(back.bytes, e.bytes);
    }
    // The round trip would also pass if writer and parser shared the same mistake, so one line is
    // pinned letter by letter: the time 1234 without a key, then handle 3, ok as 1, the duration
    // 56 and the bytes in capital hex without blanks.
    EXPECT_EQ(Body(TraceFormat::FormatEvent(write)), "1234 write handle=3 ok=1 us=56 bytes=A500A5");
}

TEST(TraceFormatTest, BadLinesAreRefusedWithTheirReason)
{
    // Each line breaks one rule, and its reason is a part of the message that must come back, so
    // the rest of the wording may change. A5F has an odd number of digits, while A5GG has an even
    // number but digits that are not hex.
    const struct {
        const char *line;
        const char *reason;
    } rows[] = {
        {"12", "a time and a kind"},
        {"-5 close handle=1 us=0", "microseconds"},
        {"+5 close handle=1 us=0", "microseconds"},
        {"99999999999999999999 close handle=1 us=0", "microseconds"},
        {"5 blink handle=1", "unknown event"},
        {"5 close us=0", "no handle="},
        {"5 close handle=x us=0", "handle="},
        {"5 close handle=1", "no us="},
        {"5 close handle=1 us=-3", "us="},
        {"5 write handle=0 ok=2 us=0 bytes=A5", "ok="},
        {"5 write handle=0 ok=1 us=0 bytes=A5F", "hex"},
        {"5 write handle=0 ok=1 us=0 bytes=A5GG", "not hex"},
        {"5 hid-read timeout=0 n=3 us=0 bytes=0102", "number of bytes"},
        {"5 hid-read timeout=0 n=300 us=0 bytes=", "n="},
        {"5 rate handle=0 args=1,2,3 ok=1 us=0", "five numbers"},
        {"5 notice change=maybe path=x", "arrival nor removal"},
        {"5 notice change=arrival", "no path="},
        {"5 close handle=1 us=0 path=x", "has none"},
        {"5 close handle=1 us=0 junk", "key=value"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        TraceEvent e;
        QString error;
        EXPECT_FALSE(TraceFormat::ParseEvent(row.line, e, &error));
        EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << error.toStdString();
    }
    // The longest byte run a line may carry, and one byte more.
    const QByteArray run(2 * TraceFormat::kMaxByteRun, 'A');
    TraceEvent e;
    EXPECT_TRUE(TraceFormat::ParseEvent("5 write handle=0 ok=1 us=0 bytes=" + run, e, nullptr));
    EXPECT_FALSE(TraceFormat::ParseEvent("5 write handle=0 ok=1 us=0 bytes=" + run + "AA", e, nullptr));
}

TEST(TraceReaderTest, RefusalsNameTheLine)
{
    QTemporaryDir dir;
    const struct {
        QByteArray text;
        const char *error;
    } rows[] = {
        {"", "empty"},
        {"orvelin-cable-trace", "line 1: not a cable trace"},
        {"record file\n", "line 1: not a cable trace"},
        {"orvelin-cable-trace 2\n", "line 1: a cable trace of version 2"},
        {kHeader + "10 close handle=0 us=0\n5 close handle=0 us=0\n", "line 5: the time goes back"},
        {kHeader + "10 end reason=stopped\n11 close handle=0 us=0\n", "line 5: an event after the end line"},
        {kHeader + "10 close handle=0 us=0 bytes=" + QByteArray(TraceFormat::kMaxLineBytes, 'A') + "\n", "line 4: the line is longer"},
        {kHeader + QByteArray(TraceFormat::kMaxLineBytes + 10, 'x'), "line 4: the line is longer"},
        {kHeader + "10 open vid=1A86 pid=E010 us=1\n", "line 4: no handle="},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.error);
        TraceReader reader;
        QString error;
        // The callback accepts each event, so a refusal here comes from the reader itself and not
        // from its caller.
        EXPECT_FALSE(reader.Read(WriteFile(dir, row.text), [](const TraceEvent &, int, QString *) { return true; }, &error));
        EXPECT_TRUE(error.contains(QLatin1String(row.error))) << error.toStdString();
    }
}

TEST(TraceReaderTest, ACutTraceIsReadToItsLastWholeLine)
{
    QTemporaryDir dir;
    const QByteArray events = "10 open vid=1A86 pid=E010 handle=0 us=5\n"
                              "20 write handle=0 ok=1 us=3 bytes=A500A5\n"
                              "30 read handle=0 size=100 expect=11 ok=1 us=9 bytes=5A005A4E3530340000009B\n"
                              "40 end reason=stopped\n";
    // The end line is the last one, so only the full text, with its final newline, counts as
    // ended.
    const QByteArray whole = kHeader + events;
    // Every cut: within each line and at each line end.
    for (qsizetype cut = 1; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QByteArray text = whole.left(cut);
        TraceReader reader;
        int seen = 0;
        QString error;
        const bool read = reader.Read(WriteFile(dir, text), [&seen](const TraceEvent &, int, QString *) {
            ++seen;
            return true;
        }, &error);
        // The length of the first line with its newline. A file cut before that cannot be told to
        // be a trace and is refused; from there on each cut must be readable, even one inside the
        // other header lines.
        const qsizetype magicEnd = whole.indexOf('\n') + 1;
        if (cut < magicEnd) {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read) << error.toStdString();
        // Expected are the whole lines after the header. A cut in the middle of the read line
        // leaves two newlines there, so two events are seen and the half line is dropped. A cut
        // inside the header leaves nothing after mid, so the count is 0.
        EXPECT_EQ(seen, text.left(text.lastIndexOf('\n') + 1).mid(kHeader.size()).count('\n'));
        // Cut and Ended are separate answers: a trace that stops exactly at a line end before the
        // end line is neither cut nor ended.
        EXPECT_EQ(reader.Cut(), !text.endsWith('\n'));
        EXPECT_EQ(reader.Ended(), cut == whole.size());
    }
}

TEST(TraceSummaryTest, CountsWhatTheProgramWouldSeeAndReject)
{
    TraceSummary s;
    int line = 1;
    // An ASSERT in a lambda leaves only the lambda: a line that does not parse is reported and not
    // added, and the test goes on to its counts.
    const auto add = [&](const QByteArray &text) {
        TraceEvent e;
        ASSERT_TRUE(TraceFormat::ParseEvent(text, e, nullptr)) << text.toStdString();
        s.Add(e, ++line);
    };
    add("1 open vid=1A86 pid=E010 handle=0 us=0");
    add("2 write handle=0 ok=1 us=0 bytes=A500A5");
    add("3 read handle=0 size=100 expect=11 ok=1 us=1000 bytes=5A005A4E3530340000009B"); // accepted
    add("4 write handle=0 ok=1 us=0 bytes=A501A6");
    add("5 read handle=0 size=100 expect=18 ok=0 us=400000 bytes="); // failed
    add("6 write handle=0 ok=1 us=0 bytes=A501A6");                   // a poll again, no retry
    add("7 read handle=0 size=100 expect=18 ok=1 us=3000 bytes=5A01"); // short, line 8
    add("8 write handle=0 ok=1 us=0 bytes=A50802000000");               // bad request sum, line 9
    add("9 write handle=0 ok=1 us=0 bytes=A5080100000000");             // not a request of the program, line 10
    add("10 hid-read timeout=0 n=32 us=0 bytes=04" + QByteArray(62, '0'));
    add("11 hid-read timeout=0 n=32 us=0 bytes=00" + QByteArray(62, '0'));
    add("12 hid-read timeout=0 n=0 us=0 bytes=");
    EXPECT_EQ(s.Exchanges().at(QStringLiteral("identify")), 1);
    EXPECT_EQ(s.Exchanges().at(QStringLiteral("live")), 2);
    // Requests are counted by their command, so the two that are rejected for their form still
    // count as exchanges.
    EXPECT_EQ(s.Exchanges().at(QStringLiteral("read-records")), 2);
    EXPECT_EQ(s.Retries(), 0);
    EXPECT_EQ(s.Failed(), 1);
    EXPECT_EQ(s.Short(), 1);
    // Sums are counted for replies only: three of the requests carry a right sum, yet one valid
    // sum is expected. It is the identify reply, whose first ten bytes add up to 9B modulo 256. In
    // the short reply 5A 01 the last byte would have to be 5A.
    EXPECT_EQ(s.SumsValid(), 1);
    EXPECT_EQ(s.SumsInvalid(), 1);
    // The key is the first byte of a report, its count of data bytes, here 4 and 0, and not the 32
    // bytes of the report. The hid-read with n=0 brought no report and is left out.
    EXPECT_EQ(s.ReportSizes(), (std::map<int, int>{{0, 1}, {4, 1}}));
    // The failed read is not among them: it brought no bytes to judge and is counted under Failed.
    ASSERT_EQ(s.Rejected().size(), 3u);
    EXPECT_EQ(s.Rejected()[0].line, 8);
    EXPECT_TRUE(s.Rejected()[0].what.contains(QLatin1String("2 bytes where 18 are due")));
    EXPECT_EQ(s.Rejected()[1].line, 9);
    EXPECT_EQ(s.Rejected()[2].line, 10);
    // Taken from the us= of the reads that succeeded, 1000 and 3000. The failed read took 400 ms
    // and would be the maximum if it counted.
    const auto latency = s.ReplyLatency();
    ASSERT_TRUE(latency);
    EXPECT_DOUBLE_EQ(latency->minMs, 1.0);
    EXPECT_DOUBLE_EQ(latency->medianMs, 1.0); // nearest rank of two: the first
    EXPECT_DOUBLE_EQ(latency->maxMs, 3.0);
}

namespace {

// A record-block reply for block 0 (with its sum), or one that names block 1 instead.
QByteArray BlockReply(bool wrongBlock)
{
    // Four bytes and 26 of filling make 30, and the sum makes the 31 that the reads below expect.
    // The sum is computed after the block number is set, so it is right in both replies and the
    // block number is the only thing wrong with the second.
    QByteArray r = QByteArray::fromHex("5A0800") + char(wrongBlock ? 1 : 0) + QByteArray(26, '\x11');
    std::uint8_t sum = 0;
    for (char c : r)
        sum = std::uint8_t(sum + std::uint8_t(c));
    return r + char(sum);
}

} // namespace

// A retry is what the program's rule makes one: a record block asked for again because its
// write, its read or its reply's checks failed. Connect attempts and polls that repeat a
// request are not.
TEST(TraceSummaryTest, RetriesAreTheRecordBlocksAskedForAgain)
{
    // The events are written without a time; the loop below puts one in front, so the same text
    // can be used several times in a row.
    const QByteArray open = "open vid=1A86 pid=E010 handle=0 us=0";
    const QByteArray block0 = "write handle=0 ok=1 us=0 bytes=A5080000" "00AD";
    const QByteArray blockFails = "write handle=0 ok=0 us=0 bytes=A5080000" "00AD";
    const QByteArray accepted = "read handle=0 size=100 expect=31 ok=1 us=0 bytes=" + BlockReply(false).toHex().toUpper();
    const QByteArray otherBlock = "read handle=0 size=100 expect=31 ok=1 us=0 bytes=" + BlockReply(true).toHex().toUpper();
    const QByteArray nothing = "read handle=0 size=100 expect=31 ok=0 us=0 bytes=";
    const QByteArray identify = "write handle=0 ok=1 us=0 bytes=A500A5";
    const QByteArray noIdentity = "read handle=0 size=100 expect=11 ok=0 us=0 bytes=";
    const QByteArray live = "write handle=0 ok=1 us=0 bytes=A501A6";
    struct Row {
        const char *name;
        std::vector<QByteArray> events;
        int retries;
    };
    // A request counts when it repeats a block whose last attempt failed. Four failed attempts in
    // a row give 3: the second, third and fourth each follow a failure, and the last failure is
    // not followed by anything. An accepted reply or a new open clears the failure, so the same
    // block asked for after it starts afresh.
    const Row rows[] = {
        {"no reply, asked again", {open, block0, nothing, block0, accepted}, 1},
        {"a reply naming another block, asked again", {open, block0, otherBlock, block0, accepted}, 1},
        {"the write failed, the download calls again", {open, blockFails, block0, accepted}, 1},
        {"two calls of two attempts each", {open, block0, nothing, block0, nothing, block0, nothing, block0, nothing}, 3},
        {"accepted, then the same block asked for again", {open, block0, accepted, block0, accepted}, 0},
        {"a failed block, then a new connection", {open, block0, nothing, open, block0, accepted}, 0},
        {"connect attempts", {open, identify, noIdentity, open, identify, noIdentity}, 0},
        {"identify twice", {open, identify, noIdentity, identify, noIdentity}, 0},
        {"polls of the live values", {open, live, nothing, live, nothing}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TraceSummary s;
        int line = 1;
        for (const QByteArray &text : row.events) {
            TraceEvent e;
            // The line number serves as the time too, so the times rise by one from event to
            // event.
            ASSERT_TRUE(TraceFormat::ParseEvent(QByteArray::number(line) + ' ' + text, e, nullptr)) << text.toStdString();
            s.Add(e, ++line);
        }
        EXPECT_EQ(s.Retries(), row.retries);
    }
}

TEST(TraceSummaryTest, The99thPercentileIsTheNearestRank)
{
    // 100 replies of 1..100 ms: rank 99 is 99 ms, not the maximum.
    TraceSummary s;
    for (int i = 1; i <= 100; ++i) {
        TraceEvent w;
        w.kind = TraceKind::Write;
        w.ok = true;
        w.bytes = {0xA5, 0x01, 0xA6};
        s.Add(w, 2 * i);
        TraceEvent r;
        r.kind = TraceKind::Read;
        r.ok = true;
        r.durationUs = i * 1000;
        s.Add(r, 2 * i + 1);
    }
    EXPECT_DOUBLE_EQ(s.ReplyLatency()->p99Ms, 99.0);
    // Rank 50 of 100, so 50 ms; the mean of the two middle values would give 50.5.
    EXPECT_DOUBLE_EQ(s.ReplyLatency()->medianMs, 50.0);
}
