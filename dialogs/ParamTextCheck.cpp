/*
 * Judges the two typed texts and words a refusal for the first thing found that does not fit. Both
 * checks look at the content before the length, so a character that cannot be stored is named even
 * in a text that is also too long. EachCharacter walks whole code points, while the length limits
 * are compared with QString sizes, which count UTF-16 units. Nothing is kept between calls.
 */
#include "ParamTextCheck.h"

#include "MessageText.h"
#include "ParamBlock.h"

namespace {

const char kTooLongMessage[] = "Please enter no more than %d characters.";
const char kSerialCharacterMessage[] =
    "Please enter the serial number in characters U+0001 to U+00FF only: character %d, U+%04X, cannot be stored.";
const char kNameUnitsMessage[] =
    "Please enter no more than %d UTF-16 units: the test name takes %d (character %d, U+%04X, takes two).";
const char kNameHalfMessage[] =
    "Please enter the test name whole: unit %d, U+%04X, is half a character whose other half is missing.";
const char kNameZeroMessage[] = "Please enter the test name without U+0000: unit %d would end the stored name there.";

// The code points of text with their 1-based positions, a lone surrogate as itself.
template <typename Visit>
bool EachCharacter(const QString &text, Visit visit)
{
    // Counts characters, not units: after one letter and a surrogate pair, the next letter is
    // position 3 although it is unit 4.
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++position;
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!visit(position, code))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> SerialTextMessage(const QString &serial)
{
    // Set only by the refusal that stops the walk, so it holds a text whenever fits is false.
    std::optional<QString> message;
    const bool fits = EachCharacter(serial, [&](int position, char32_t code) {
        if (code >= 0x01 && code <= 0xFF)
            return true;
        message = FormatMessage(kSerialCharacterMessage, position, unsigned(code));
        return false;
    });
    if (!fits)
        return message;
    // Every character is one unit here, so the units count the characters.
    if (serial.size() > ParamLimits::kSerialChars)
        return FormatMessage(kTooLongMessage, ParamLimits::kSerialChars);
    return std::nullopt;
}

std::optional<QString> TestNameTextMessage(const QString &name)
{
    constexpr int kUnits = ParamLimits::kTestNameChars;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() == 0)
            return FormatMessage(kNameZeroMessage, int(i + 1));
        // The loop visits both halves of a pair, so each half looks for its partner on its own
        // side: a high one after it, a low one before it.
        const bool paired = c.isHighSurrogate() ? i + 1 < name.size() && name.at(i + 1).isLowSurrogate()
                            : c.isLowSurrogate() ? i > 0 && name.at(i - 1).isHighSurrogate()
                                                 : true;
        if (!paired)
            return FormatMessage(kNameHalfMessage, int(i + 1), unsigned(c.unicode()));
    }
    if (name.size() <= kUnits)
        return std::nullopt;
    // Too long. When it is characters beyond U+FFFF that make it so, the field shows no more
    // than 18 characters: name the first of them, which takes two units.
    int characters = 0;
    // Positions start at 1, so 0 means no pair was met.
    int firstPair = 0;
    char32_t firstPairCode = 0;
    EachCharacter(name, [&](int position, char32_t code) {
        ++characters;
        if (code > 0xFFFF && firstPair == 0) {
            firstPair = position;
            firstPairCode = code;
        }
        return true;
    });
    // With 18 units allowed, 17 letters and one pair are 18 characters but 19 units and get the
    // units message; 18 letters and one pair are too many characters either way.
    if (characters > kUnits || firstPair == 0)
        return FormatMessage(kTooLongMessage, kUnits);
    return FormatMessage(kNameUnitsMessage, kUnits, int(name.size()), firstPair, unsigned(firstPairCode));
}
