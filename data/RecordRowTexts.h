#pragma once
// The texts of the record list, as the record view shows them and the export writes them: the
// columns, and for each shown reading its place among the shown ones, its time and its level.
// The parameter list beside it has its own two column titles.

#include "DeviceTime.h"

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
// t on its clock as "%d/%m/%y %H:%M:%S": a recording's wall-clock fields as the instrument kept
// them, a session's PC time (seconds since 1970 UTC) on the local clock.
QString RecordTimeText(std::int64_t t, TimeBase base);
// The first second of an hour of figures as RecordTimeText gives it; on the PC's clock, where
// that local reading repeats (the hour a zone sets its clocks back), followed by the zone's
// offset then, so the two hours read apart: "25/10/26 02:00:00 +02:00", "... +01:00".
QString HourStartText(std::int64_t start, TimeBase base);
// The same hour as a bar's label: "02h", or "02h +02:00" where it repeats.
QString HourBarText(std::int64_t start, TimeBase base);
// "%.1f" of the level in dB.
QString RecordLevelText(float level);
