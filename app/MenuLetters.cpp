#include "MenuLetters.h"

#include <QSet>

namespace {

// Position in text of the character after the marking '&'; -1 when none.
qsizetype LetterPosition(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i; // a literal ampersand
            continue;
        }
        return i + 1;
    }
    return -1;
}

// text without its marking '&' ("&&" kept), and where the marked character was (-1: none).
QString Unmarked(const QString &text, qsizetype *marked)
{
    const qsizetype at = LetterPosition(text);
    *marked = at < 0 ? -1 : at - 1;
    return at < 0 ? text : text.left(at - 1) + text.mid(at);
}

bool Takeable(QChar c) { return c.isLetter(); }

// The first free letter of plain from position start on, wrapping round; -1 when none.
qsizetype FreeLetter(const QString &plain, qsizetype start, const QSet<QChar> &held)
{
    for (qsizetype n = 0; n < plain.size(); ++n) {
        const qsizetype i = (start + n) % plain.size();
        if (Takeable(plain.at(i)) && !held.contains(plain.at(i).toLower()))
            return i;
    }
    return -1;
}

} // namespace

QChar MenuLetter(const QString &text)
{
    const qsizetype at = LetterPosition(text);
    return at < 0 ? QChar() : text.at(at).toLower();
}

QStringList AssignMenuLetters(const QStringList &texts)
{
    QSet<QChar> held;
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts) {
        const QChar own = MenuLetter(text);
        if (!own.isNull() && !held.contains(own)) {
            held.insert(own);
            out << text;
            continue;
        }
        qsizetype marked = -1;
        const QString plain = Unmarked(text, &marked);
        const qsizetype at = FreeLetter(plain, marked < 0 ? 0 : marked + 1, held);
        if (at < 0) {
            out << plain; // nothing left to take: better no letter than a shared one
            continue;
        }
        held.insert(plain.at(at).toLower());
        out << plain.left(at) + QLatin1Char('&') + plain.mid(at);
    }
    return out;
}
