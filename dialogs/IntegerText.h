#pragma once
// Whole numbers typed into a form's edit fields, and the messages a form shows when a field
// does not hold one in its range.

#include <QString>
#include <optional>

inline constexpr char kNotIntegerMessage[] = "Please enter an integer.";
inline constexpr char kIntegerRangeMessage[] = "Please enter an integer between %d and %d.";

// A signed whole number filling the field, blanks around it allowed; nothing for any other
// text. Very long numbers are held at a size far outside every range checked.
std::optional<long long> ScanInteger(const QString &text);

// Nothing when text is a whole number from low to high, else the message to show.
std::optional<QString> IntegerFieldMessage(const QString &text, int low, int high);
