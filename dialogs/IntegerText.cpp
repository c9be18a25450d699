/*
 * Reads a whole number from a field's text in one pass and picks the message for text that is no
 * number or lies out of range.
 */
#include "IntegerText.h"

#include "UserPrompts.h"

#include <algorithm>

namespace {
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

std::optional<long long> ScanInteger(const QString &text)
{
    constexpr long long kHeld = 1'000'000'000'000LL;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    long long value = 0;
    const qsizetype firstDigit = i;
    // Capping at each digit keeps value * 10 from overflowing, while the scan goes on so that
    // trailing letters are still found.
    for (; i < n && IsDigit(text.at(i)); ++i)
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), kHeld);
    // Empty text, blanks or a lone sign end here.
    if (i == firstDigit)
        return std::nullopt;
    while (i < n && IsBlank(text.at(i)))
        ++i;
    // Something follows the number, as in "12 a" or "1.5".
    if (i != n)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<QString> IntegerFieldMessage(const QString &text, int low, int high)
{
    const std::optional<long long> value = ScanInteger(text);
    if (!value)
        return QString::fromLatin1(kNotIntegerMessage);
    if (*value < low || *value > high)
        return FormatMessage(kIntegerRangeMessage, low, high);
    return std::nullopt;
}
