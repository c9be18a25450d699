/*
 * Turns trace events into single text lines and back. FormatEvent writes the time, the kind and
 * then key=value fields chosen by the kind. ParseEvent splits such a line at its blanks, Fields
 * keeps the pairs, and ParseFields looks up and range-checks the ones the kind needs. Both
 * directions share kKindNames and must agree on the fields of a kind; no state is kept between
 * calls. Parsing fills a local event that is handed over at the very end, so a refused line leaves
 * the caller's event as it was.
 */
#include "TraceFormat.h"

#include <QList>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace TraceFormat {

namespace {

struct KindName_ {
    TraceKind kind;
    const char *name;
};
// KindName and ParseEvent both search this table, so a new TraceKind needs a row here besides its
// cases in ParseFields and FormatEvent. Without a row it would be written as "?", which ParseEvent
// refuses as unknown.
constexpr KindName_ kKindNames[] = {
    {TraceKind::Open, "open"},         {TraceKind::Close, "close"},       {TraceKind::Rate, "rate"},
    {TraceKind::TimeOut, "timeout"},   {TraceKind::Write, "write"},       {TraceKind::Read, "read"},
    {TraceKind::Notice, "notice"},     {TraceKind::HidOpen, "hid-open"},  {TraceKind::HidWrite, "hid-write"},
    {TraceKind::HidRead, "hid-read"},  {TraceKind::HidSetup, "hid-setup"}, {TraceKind::HidLate, "hid-late"},
    {TraceKind::End, "end"},
};

// Bounds of single fields, so that no number read can overflow what uses it.
constexpr long long kMaxArgument = 1'000'000;
constexpr long long kMaxDurationUs = 1'000'000'000'000; // about 11 days

// No bytes give an empty text, so the line ends in "bytes=", which Fields::Bytes reads back as an
// empty run.
QByteArray Hex(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).toHex().toUpper();
}

// Pads to four digits: 0x86 becomes "0086".
QByteArray Id(std::uint16_t id) { return QByteArray::number(id, 16).toUpper().rightJustified(4, '0'); }

// The fields of one line after its time and kind, key=value each.
class Fields
{
public:
    bool Take(const QList<QByteArray> &tokens, QString *error)
    {
        // Tokens 0 and 1 are the time and the kind, which ParseEvent reads itself.
        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const qsizetype eq = tokens[i].indexOf('=');
            // indexOf gives -1 without a '=' and 0 with an empty key; both are refused. Two blanks
            // in a row make an empty token, which fails here too. The first '=' splits, so a value
            // may hold more of them.
            if (eq <= 0) {
                *error = QStringLiteral("field '%1' is not key=value").arg(QString::fromLatin1(tokens[i].left(40)));
                return false;
            }
            m_keys.append(tokens[i].left(eq));
            m_values.append(tokens[i].mid(eq + 1));
        }
        return true;
    }

    // When a key occurs twice the first value counts, and a key that nobody asks for goes
    // unnoticed. The pointer leads into m_values, so it must not outlive this object or a further
    // Take.
    const QByteArray *Find(const char *key) const
    {
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key)
                return &m_values[i];
        return nullptr;
    }

    // error must not be null in this class. ParseEvent passes a string of its own, which is how
    // its own error parameter may still be null.
    bool Number(const char *key, long long low, long long high, long long &value, QString *error, int base = 10) const
    {
        const QByteArray *text = Find(key);
        if (text == nullptr) {
            *error = QStringLiteral("no %1=").arg(QLatin1String(key));
            return false;
        }
        bool ok = false;
        value = text->toLongLong(&ok, base);
        // toLongLong would take a leading plus, so that is refused separately; a number too large
        // for long long clears ok. With a range from -1, "-1" passes and "-2" does not.
        if (!ok || text->isEmpty() || text->startsWith('+') || value < low || value > high) {
            *error = QStringLiteral("%1= is not a number from %2 to %3").arg(QLatin1String(key)).arg(low).arg(high);
            return false;
        }
        return true;
    }

    // The range is checked on the long long before the cast, so low and high must fit T: a 16-bit
    // id is asked for with 0xFFFF as its upper bound, or the cast would drop high bits. On failure
    // out keeps its value.
    template <class T>
    bool Get(const char *key, long long low, long long high, T &out, QString *error, int base = 10) const
    {
        long long value = 0;
        if (!Number(key, low, high, value, error, base))
            return false;
        out = static_cast<T>(value);
        return true;
    }

    bool Flag(const char *key, bool &out, QString *error) const
    {
        int value = 0;
        if (!Get(key, 0, 1, value, error))
            return false;
        out = value != 0;
        return true;
    }

    bool Bytes(const char *key, std::vector<std::uint8_t> &out, QString *error) const
    {
        const QByteArray *text = Find(key);
        if (text == nullptr) {
            *error = QStringLiteral("no %1=").arg(QLatin1String(key));
            return false;
        }
        // Two digits make a byte, so an odd count cannot be right, and 256 bytes allow 512 digits.
        if (text->size() % 2 != 0 || text->size() > 2 * kMaxByteRun) {
            *error = QStringLiteral("%1= is not up to %2 bytes in hex").arg(QLatin1String(key)).arg(kMaxByteRun);
            return false;
        }
        // fromHex skips characters that are not hex digits, so without this loop a damaged run
        // would come out shorter instead of being refused. The cast matters because isxdigit is
        // undefined for negative char values.
        for (char c : *text)
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                *error = QStringLiteral("%1= holds a character that is not hex").arg(QLatin1String(key));
                return false;
            }
        const QByteArray raw = QByteArray::fromHex(*text);
        out.assign(raw.begin(), raw.end());
        return true;
    }

private:
    // The two lists run in parallel: m_values[i] belongs to m_keys[i].
    QList<QByteArray> m_keys;
    QList<QByteArray> m_values;
};

// Reads what belongs to e.kind, which the caller must have set. The checks are chained, so the
// first missing or bad field stops the work and gives the reason. Fields are looked up by key, so
// their order among the tokens does not matter.
bool ParseFields(TraceEvent &e, const Fields &f, QString *error)
{
    switch (e.kind) {
    case TraceKind::Open:
        return f.Get("vid", 0, 0xFFFF, e.vendorId, error, 16) && f.Get("pid", 0, 0xFFFF, e.productId, error, 16) &&
               f.Get("handle", -1, kMaxArgument, e.handle, error);
    case TraceKind::Close:
        return f.Get("handle", -1, kMaxArgument, e.handle, error);
    case TraceKind::Rate: {
        const QByteArray *args = f.Find("args");
        // A missing args= becomes an empty list and is refused by the same count check as four or
        // six numbers.
        const QList<QByteArray> parts = args ? args->split(',') : QList<QByteArray>();
        if (parts.size() != 5) {
            *error = QStringLiteral("args= is not five numbers");
            return false;
        }
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            const long long v = parts[i].toLongLong(&ok);
            // The bound also makes the narrowing to int below lossless.
            if (!ok || v < -kMaxArgument || v > kMaxArgument) {
                *error = QStringLiteral("args= is not five numbers");
                return false;
            }
            e.rate[std::size_t(i)] = int(v);
        }
        return f.Get("handle", -1, kMaxArgument, e.handle, error) && f.Flag("ok", e.ok, error);
    }
    case TraceKind::TimeOut:
        return f.Get("handle", -1, kMaxArgument, e.handle, error) && f.Get("write", -kMaxArgument, kMaxArgument, e.writeMs, error) &&
               f.Get("read", -kMaxArgument, kMaxArgument, e.readMs, error) && f.Flag("ok", e.ok, error);
    case TraceKind::Write:
        return f.Get("handle", -1, kMaxArgument, e.handle, error) && f.Flag("ok", e.ok, error) && f.Bytes("bytes", e.bytes, error);
    case TraceKind::Read:
        return f.Get("handle", -1, kMaxArgument, e.handle, error) && f.Get("size", -kMaxArgument, kMaxArgument, e.bufferSize, error) &&
               f.Get("expect", -kMaxArgument, kMaxArgument, e.expected, error) && f.Flag("ok", e.ok, error) &&
               f.Bytes("bytes", e.bytes, error);
    case TraceKind::HidOpen:
        return f.Get("vid", 0, 0xFFFF, e.vendorId, error, 16) && f.Get("pid", 0, 0xFFFF, e.productId, error, 16) &&
               f.Flag("ok", e.ok, error);
    case TraceKind::HidWrite:
        return f.Get("timeout", -kMaxArgument, kMaxArgument, e.timeoutMs, error) && f.Flag("ok", e.ok, error) &&
               f.Bytes("bytes", e.bytes, error);
    case TraceKind::HidRead:
        if (!f.Get("timeout", -kMaxArgument, kMaxArgument, e.timeoutMs, error) || !f.Get("n", -1, kMaxByteRun, e.result, error) ||
            !f.Bytes("bytes", e.bytes, error))
            return false;
        // n is -1 when the device is gone and 0 when no report came; max turns both into 0, so
        // they need an empty run. With n=8 the run must have exactly 16 digits.
        if (int(e.bytes.size()) != std::max(e.result, 0)) {
            *error = QStringLiteral("n= is not the number of bytes");
            return false;
        }
        return true;
    case TraceKind::HidSetup:
        return f.Flag("ok", e.ok, error) && f.Bytes("bytes", e.bytes, error);
    case TraceKind::HidLate:
        // The age of the late write travels in result, the field that holds the length for
        // HidRead.
        return f.Get("ago", 0, kMaxArgument, e.result, error);
    case TraceKind::Notice:
    case TraceKind::End:
        return true; // read by the caller
    }
    return false;
}

} // namespace

const char *KindName(TraceKind kind)
{
    for (const KindName_ &k : kKindNames)
        if (k.kind == kind)
            return k.name;
    return "?";
}

QByteArray MagicLine() { return QByteArray(kMagic) + ' ' + QByteArray::number(kVersion); }

QByteArray HeaderLine(const QString &key, const QString &value)
{
    QString text = value;
    // A line break left in the value would start a line without '#', which TraceReader would take
    // for an event.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Cut to 1023 bytes first, so that the line end is never lost and the whole line stays within
    // 1024.
    return ("# " + key.toUtf8() + ": " + text.toUtf8()).left(kMaxLineBytes - 1) + '\n';
}

// Works in three steps: the kind's own values, then us=, then the byte run or the path, which has
// to come last. A HidRead at 3904 with time-out 50, result -1 and duration 40 gives "3904 hid-read
// timeout=50 n=-1 us=40 bytes=".
QByteArray FormatEvent(const TraceEvent &e)
{
    QByteArray line = QByteArray::number(e.timeUs) + ' ' + KindName(e.kind);
    const auto add = [&line](const char *key, const QByteArray &value) { line += ' ' + QByteArray(key) + '=' + value; };
    const auto num = [&add](const char *key, long long value) { add(key, QByteArray::number(value)); };
    switch (e.kind) {
    case TraceKind::Open:
        add("vid", Id(e.vendorId));
        add("pid", Id(e.productId));
        num("handle", e.handle);
        break;
    case TraceKind::Close:
        num("handle", e.handle);
        break;
    case TraceKind::Rate:
        num("handle", e.handle);
        add("args", QByteArray::number(e.rate[0]) + ',' + QByteArray::number(e.rate[1]) + ',' + QByteArray::number(e.rate[2]) +
                        ',' + QByteArray::number(e.rate[3]) + ',' + QByteArray::number(e.rate[4]));
        num("ok", e.ok);
        break;
    case TraceKind::TimeOut:
        num("handle", e.handle);
        num("write", e.writeMs);
        num("read", e.readMs);
        num("ok", e.ok);
        break;
    case TraceKind::Write:
        num("handle", e.handle);
        num("ok", e.ok);
        break;
    case TraceKind::Read:
        num("handle", e.handle);
        num("size", e.bufferSize);
        num("expect", e.expected);
        num("ok", e.ok);
        break;
    case TraceKind::HidOpen:
        add("vid", Id(e.vendorId));
        add("pid", Id(e.productId));
        num("ok", e.ok);
        break;
    case TraceKind::HidWrite:
        num("timeout", e.timeoutMs);
        num("ok", e.ok);
        break;
    case TraceKind::HidRead:
        num("timeout", e.timeoutMs);
        num("n", e.result);
        break;
    case TraceKind::HidSetup:
        num("ok", e.ok);
        break;
    case TraceKind::HidLate:
        num("ago", e.result);
        break;
    case TraceKind::Notice:
        add("change", e.arrival ? "arrival" : "removal");
        break;
    case TraceKind::End:
        break;
    }
    // ParseEvent leaves out the same three kinds when it asks for us=, so the two conditions have
    // to change together; otherwise lines written here would be refused there.
    if (e.kind != TraceKind::End && e.kind != TraceKind::Notice && e.kind != TraceKind::HidLate)
        num("us", e.durationUs);
    switch (e.kind) {
    case TraceKind::Write:
    case TraceKind::Read:
    case TraceKind::HidWrite:
    case TraceKind::HidRead:
    case TraceKind::HidSetup:
        add("bytes", Hex(e.bytes));
        break;
    case TraceKind::Notice: {
        // The path is the rest of the line; it is cut so that the line stays within bounds.
        QString path = e.text;
        path.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        // One byte is set aside for the line end and 6 for " path=". After "1520 notice
        // change=arrival", which is 26 bytes, 991 bytes of path fit: 26 + 6 + 991 + 1 = 1024.
        add("path", path.toUtf8().left(kMaxLineBytes - 1 - line.size() - 6));
        break;
    }
    case TraceKind::End:
        // A blank would split the reason into two tokens, so "cable pulled" is written as
        // "cable-pulled". Reading does not turn the dashes back.
        add("reason", e.text.toUtf8().replace(' ', '-').left(64));
        break;
    default:
        break;
    }
    return line + '\n';
}

bool ParseEvent(const QByteArray &line, TraceEvent &event, QString *error)
{
    QString reason;
    TraceEvent e;
    const auto fail = [&](const QString &why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (line.size() > kMaxLineBytes)
        return fail(QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes));
    // A path may hold blanks and '=' signs, so it is set apart before the split. The first "
    // path=" counts; a later one is part of the path itself.
    const qsizetype pathAt = line.indexOf(" path=");
    const QByteArray head = pathAt >= 0 ? line.left(pathAt) : line;
    const QList<QByteArray> tokens = head.split(' ');
    if (tokens.size() < 2)
        return fail(QStringLiteral("not an event: a time and a kind are needed"));
    bool ok = false;
    e.timeUs = tokens[0].toLongLong(&ok);
    // A minus sign is looked for in the text, as the comparison sets only an upper bound.
    if (!ok || tokens[0].startsWith('+') || tokens[0].startsWith('-') || e.timeUs > kMaxTimeUs)
        return fail(QStringLiteral("the time is not a number of microseconds"));
    bool known = false;
    for (const KindName_ &k : kKindNames)
        if (tokens[1] == k.name) {
            e.kind = k.kind;
            known = true;
        }
    if (!known)
        return fail(QStringLiteral("unknown event '%1'").arg(QString::fromLatin1(tokens[1].left(40))));
    Fields fields;
    if (!fields.Take(tokens, &reason))
        return fail(reason);
    if (e.kind != TraceKind::End && e.kind != TraceKind::Notice && e.kind != TraceKind::HidLate &&
        !fields.Get("us", 0, kMaxDurationUs, e.durationUs, &reason))
        return fail(reason);
    if (!ParseFields(e, fields, &reason))
        return fail(reason);
    // Handled here and not in ParseFields because the path lies outside the tokens and needs the
    // whole line.
    if (e.kind == TraceKind::Notice) {
        const QByteArray *change = fields.Find("change");
        if (change == nullptr || (*change != "arrival" && *change != "removal"))
            return fail(QStringLiteral("change= is neither arrival nor removal"));
        if (pathAt < 0)
            return fail(QStringLiteral("no path="));
        e.arrival = *change == "arrival";
        // 6 is the length of " path=".
        e.text = QString::fromUtf8(line.mid(pathAt + 6));
    } else if (pathAt >= 0) {
        // Everything from " path=" on was kept out of the tokens, so accepting the line would drop
        // that part without a word.
        return fail(QStringLiteral("path= on an event that has none"));
    }
    // The reason is optional: a bare "end" line is accepted and gives an empty text.
    if (e.kind == TraceKind::End) {
        const QByteArray *why = fields.Find("reason");
        e.text = why ? QString::fromLatin1(why->left(64)) : QString();
    }
    event = std::move(e);
    return true;
}

} // namespace TraceFormat
