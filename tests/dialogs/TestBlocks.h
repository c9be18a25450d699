#pragma once
// Parameter blocks the dialog tests open, and a byte view that gtest prints readably.

#include "ParamBlock.h"

#include <QString>
#include <array>
#include <cstdint>

using BlockBytes = std::array<std::uint8_t, sizeof(ParamBlock)>;

BlockBytes Bytes(const ParamBlock &block);

// A block as read from a programmed instrument holding a recording: every field set to a
// value the dialog shows unchanged, the fields it never edits filled with marks, and a
// non-zero spare word.
ParamBlock ProgrammedBlock();

// The message text with the zero-width spaces the range messages carry after "range ".
QString RangeText(int zeroWidthSpaces, const QString &rest);
