#pragma once
// The texts of the record list, as the record view shows them and the export writes them: the
// columns, and for each shown reading its place among the shown ones, its time and its level.
// The parameter list beside it has its own two column titles.

#include <QString>
#include <cstdint>

namespace RecordListTexts {
inline constexpr const char *kColumnTitles[3] = {"Record", "Time", "Noise(dB)"};
inline constexpr const char *kParamColumnTitles[2] = {"Record Parameters", "Content"};
inline constexpr const char *kTimeFormat = "%d/%m/%y %H:%M:%S";
// A monitoring session's record without a reading (a gap): no place among the readings, no level.
inline constexpr const char *kGapPlace = "-";
inline constexpr const char *kGapLevel = "no reading";
} // namespace RecordListTexts

// "%d" of the 1-based place.
QString RecordPlaceText(int place);
// The local time of t (seconds since 1970 UTC) as "%d/%m/%y %H:%M:%S".
QString RecordTimeText(std::int64_t t);
// "%.1f" of the level in dB.
QString RecordLevelText(float level);
