#include "IsolatedText.h"

#include <QList>
#include <vector>

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;
constexpr char16_t kPopEmbedding = 0x202C;

bool OpensEmbedding(QChar::Direction d)
{
    return d == QChar::DirLRE || d == QChar::DirRLE || d == QChar::DirLRO || d == QChar::DirRLO;
}

bool OpensIsolate(QChar::Direction d) { return d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI; }

// Whether the text could reorder anything beside it: a right-to-left letter (Hebrew, Arabic and
// the marks RLM and ALM), an Arabic number, or an explicit control.
bool TurnsDirection(const QString &text)
{
    for (const uint code : text.toUcs4()) {
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirRLE:
        case QChar::DirLRO:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
        case QChar::DirB:
            return true;
        default:
            break;
        }
    }
    return false;
}

enum class Opened { Embedding, Isolate };

// Closes what text opens, as the bidirectional algorithm matches them: a pop of an embedding
// closes the innermost embedding unless an isolate is innermost; a pop of an isolate closes the
// innermost isolate and every embedding opened within it. With dropStrayIsolatePops, a pop of
// an isolate that matches nothing is left out.
QString Closed(const QString &text, bool dropStrayIsolatePops)
{
    QString out;
    out.reserve(text.size() + 2);
    std::vector<Opened> open;
    int isolates = 0;
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (OpensEmbedding(d)) {
            open.push_back(Opened::Embedding);
        } else if (OpensIsolate(d)) {
            open.push_back(Opened::Isolate);
            ++isolates;
        } else if (d == QChar::DirPDF) {
            if (!open.empty() && open.back() == Opened::Embedding)
                open.pop_back();
        } else if (d == QChar::DirPDI) {
            if (isolates == 0) {
                if (dropStrayIsolatePops)
                    continue;
            } else {
                while (open.back() == Opened::Embedding)
                    open.pop_back();
                open.pop_back();
                --isolates;
            }
        }
        out += c;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        out += QChar(*it == Opened::Isolate ? kPopIsolate : kPopEmbedding);
    return out;
}

} // namespace

QString IsolatedText(const QString &outside)
{
    if (!TurnsDirection(outside))
        return outside;
    QString inner = outside;
    for (QChar &c : inner)
        if (c.direction() == QChar::DirB)
            c = QLatin1Char(' ');
    return QChar(kFirstStrongIsolate) + Closed(inner, true) + QChar(kPopIsolate);
}

QString BidiClosed(const QString &text) { return Closed(text, false); }
