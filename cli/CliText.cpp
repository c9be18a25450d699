#include "CliText.h"

#include <QFile>

namespace {

bool IsControl(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f);
}

// The bidirectional controls: marks (LRM, RLM, ALM), embeddings and overrides (U+202A-U+202E)
// and isolates (U+2066-U+2069). Written raw they reorder what the terminal shows around them: an
// RLO turns "fdp.exe" into "exe.pdf" and the rest of the line with it.
bool IsBidiControl(char16_t unit)
{
    return unit == 0x200e || unit == 0x200f || unit == 0x061c || (unit >= 0x202a && unit <= 0x202e)
           || (unit >= 0x2066 && unit <= 0x2069);
}

// Control characters that a terminal shows as what they are: they stay.
bool IsLayout(char16_t unit)
{
    return unit == u'\t' || unit == u'\n' || unit == u'\r';
}

char16_t UnitAt(const QString &text, qsizetype i) { return text.at(i).unicode(); }
char16_t UnitAt(const QByteArray &bytes, qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); }

void AppendBackslashes(QString &out, qsizetype count, bool doubled)
{
    if (count > 0)
        out += QString(doubled ? 2 * count : count, QLatin1Char('\\'));
}

// Writes units (UTF-16 units or bytes) with those escaped that escaped(unit) names: a
// bidirectional control as \uHHHH, any other as \xHH. A run of backslashes is doubled where it
// would otherwise be read as part of an escape: right before an "x", a "u" or an escaped unit.
template <typename Units, typename Escaped>
QString EscapeUnits(const Units &units, Escaped escaped)
{
    QString out;
    out.reserve(units.size());
    qsizetype backslashes = 0;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = UnitAt(units, i);
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        const bool escape = escaped(unit);
        AppendBackslashes(out, backslashes, escape || unit == u'x' || unit == u'u');
        backslashes = 0;
        if (escape && IsBidiControl(unit))
            out += QString::asprintf("\\u%04X", unsigned(unit));
        else if (escape)
            out += QString::asprintf("\\x%02x", unsigned(unit));
        else
            out += QChar(unit);
    }
    AppendBackslashes(out, backslashes, false);
    return out;
}

} // namespace

QString PrintableText(const QString &text)
{
    return EscapeUnits(text, [](char16_t unit) { return (IsControl(unit) && !IsLayout(unit)) || IsBidiControl(unit); });
}

QString PrintableBytes(const QByteArray &bytes)
{
    return EscapeUnits(bytes, [](char16_t unit) {
        return unit >= 0x80 || (IsControl(unit) && !IsLayout(unit));
    });
}

QString JsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (IsControl(c.unicode()) || IsBidiControl(c.unicode()))
                out += QString::asprintf("\\u%04x", c.unicode());
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

bool ArgumentReadsBack(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}
