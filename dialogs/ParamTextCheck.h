#pragma once
// Whether the serial number and the test name typed into the Set Parameters dialog (or given to
// the companion's set-params) fit the instrument's fields whole. The serial number is kept as
// one byte a character and the test name as 18 UTF-16 units; a text that does not fit is
// refused with a message naming what does not fit, never stored changed or cut.

#include <QString>
#include <optional>

// Nothing when every character of the serial number is one of U+0001-U+00FF and there are at
// most 10, else the message to show.
std::optional<QString> SerialTextMessage(const QString &serial);

// Nothing when the test name fits 18 UTF-16 units and holds no half character (a surrogate
// without its other half, as when a pair is cut at the end) nor a U+0000, which would end the
// stored name there; else the message to show.
std::optional<QString> TestNameTextMessage(const QString &name);
