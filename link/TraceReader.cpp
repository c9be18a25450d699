/*
 * Reads a trace file line by line and passes each parsed event to the caller's sink. The first
 * line must be the magic line, '#' lines fill the header until the first event, and event lines go
 * through ParseEvent and the checks on count and time. The first refusal ends the reading, but
 * events already given to the sink are not taken back, so the caller must be ready to discard
 * them. The members describe the latest Read, which begins by resetting them.
 */
#include "TraceReader.h"

#include "TraceFormat.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool Refuse(QString *error, int line, const QString &why)
{
    if (error != nullptr)
        *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
    return false;
}

} // namespace

bool TraceReader::Read(const QString &path, const EventSink &sink, QString *error)
{
    *this = TraceReader();
    const QFileInfo info(path);
    if (!info.isFile())
        return Refuse(error, 0, QStringLiteral("%1: not a file").arg(path));
    if (info.size() > kMaxTraceBytes)
        return Refuse(error, 0, QStringLiteral("%1: larger than %2 MB").arg(path).arg(kMaxTraceBytes >> 20));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(error, 0, QStringLiteral("%1: %2").arg(path, file.errorString()));

    int lineNumber = 0;
    std::int64_t lastTime = 0;
    int headerLines = 0;
    bool header = true;
    while (!file.atEnd()) {
        // One more than the bound, so a line that breaks it shows as such.
        QByteArray line = file.readLine(TraceFormat::kMaxLineBytes + 2);
        ++lineNumber;
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            return Refuse(error, lineNumber, file.errorString());
        // A piece without a line end is one of three things: a line over the bound, a read that
        // stopped in mid-file, or the last line of a trace that was cut short. Only the last is
        // accepted.
        if (!line.endsWith('\n')) {
            if (line.size() > TraceFormat::kMaxLineBytes)
                return Refuse(error, lineNumber, QStringLiteral("the line is longer than %1 bytes").arg(TraceFormat::kMaxLineBytes));
            if (!file.atEnd())
                return Refuse(error, lineNumber, QStringLiteral("the line cannot be read"));
            m_cut = true; // the trace was cut in this line: it ends before it
            break;
        }
        line.chop(1);
        // Takes CR LF line ends too; a '\r' left on would make a final bytes= run fail as not hex.
        if (line.endsWith('\r'))
            line.chop(1);
        if (lineNumber == 1) {
            const QList<QByteArray> magic = line.split(' ');
            if (magic.size() != 2 || magic[0] != TraceFormat::kMagic)
                return Refuse(error, 1, QStringLiteral("not a cable trace"));
            if (magic[1] != QByteArray::number(TraceFormat::kVersion))
                return Refuse(error, 1, QStringLiteral("a cable trace of version %1, this program reads version %2")
                                            .arg(QString::fromLatin1(magic[1].left(10)))
                                            .arg(TraceFormat::kVersion));
            continue;
        }
        if (line.isEmpty())
            continue;
        if (line.startsWith('#')) {
            if (!header)
                continue; // a comment
            // Counts each '#' line before the first event, whatever its key: 64 pass, the 65th is
            // refused.
            if (++headerLines > TraceFormat::kMaxHeaderLines)
                return Refuse(error, lineNumber, QStringLiteral("more than %1 header lines").arg(TraceFormat::kMaxHeaderLines));
            const QString text = QString::fromUtf8(line.mid(1)).trimmed();
            // The first colon ends the key, so a time such as 10:00:00 keeps its colons in the
            // value. Without a colon, left(-1) gives the whole text as the key. Unknown keys are
            // ignored, and a repeated key replaces the earlier value.
            const qsizetype colon = text.indexOf(QLatin1Char(':'));
            const QString key = text.left(colon).trimmed();
            const QString value = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
            if (key == QLatin1String("program"))
                m_header.program = value;
            else if (key == QLatin1String("platform"))
                m_header.platform = value;
            else if (key == QLatin1String("bridge"))
                m_header.bridge = value;
            else if (key == QLatin1String("started"))
                m_header.started = value;
            else if (key == QLatin1String("holds"))
                m_header.holds = value;
            continue;
        }
        header = false;
        // Blank lines and '#' lines may still follow the end line, as they are skipped further up.
        if (m_ended)
            return Refuse(error, lineNumber, QStringLiteral("an event after the end line"));
        if (m_events >= TraceFormat::kMaxEvents)
            return Refuse(error, lineNumber, QStringLiteral("more than %1 events").arg(TraceFormat::kMaxEvents));
        TraceEvent event;
        QString why;
        if (!TraceFormat::ParseEvent(line, event, &why))
            return Refuse(error, lineNumber, why);
        // Equal times pass; TraceRecorder can write them.
        if (event.timeUs < lastTime)
            return Refuse(error, lineNumber, QStringLiteral("the time goes back"));
        lastTime = event.timeUs;
        ++m_events;
        // The end line counts as an event and goes to the sink like the others.
        if (event.kind == TraceKind::End) {
            m_ended = true;
            m_endReason = event.text;
        }
        if (!sink(event, lineNumber, &why))
            return Refuse(error, lineNumber, why);
    }
    if (lineNumber == 0)
        return Refuse(error, 0, QStringLiteral("%1: empty, not a cable trace").arg(path));
    // A lone line without its line end left the loop before the magic check, so it must not pass
    // as a cut trace.
    if (lineNumber == 1 && m_cut)
        return Refuse(error, 1, QStringLiteral("not a cable trace"));
    return true;
}
