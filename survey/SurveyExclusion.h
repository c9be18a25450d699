#pragma once
// What a survey's marks and conditions mean for its readings, pure. A reading belongs to a span
// when its time is at or after the span's start and before its end. An excluded span (or one of
// conditions marked invalid, whose conditions are then its reason) leaves its readings out of
// every figure, and wins over every other kind: a reading excluded is in no residual or specific
// figure either. Residual and specific spans get figures of their own; notes change nothing.

#include "RecordBrowse.h"
#include "SurveyContents.h"
#include "TimeSpans.h"

#include <cstdint>
#include <span>
#include <vector>

// The kinds a reading is in, as bits.
namespace SurveyMarkBit {
inline constexpr std::uint8_t kExcluded = 1;
inline constexpr std::uint8_t kResidual = 2;
inline constexpr std::uint8_t kSpecific = 4;
inline constexpr std::uint8_t kNote = 8;
// In a span of conditions marked invalid (always with kExcluded): the conditions are the reason.
inline constexpr std::uint8_t kConditions = 16;
} // namespace SurveyMarkBit

struct SurveySpan {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    SurveyMarkKind kind = SurveyMarkKind::Note;
    bool conditions = false; // an invalid span of conditions (kind Excluded), not a mark
};

// The marks' spans, and the invalid conditions' as excluded ones.
std::vector<SurveySpan> SurveySpansOf(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions);

// The reason an invalid span of conditions gives ("invalid conditions: wind 6.5 m/s, rain").
QString SurveyConditionsReason(const SurveyCondition &condition);

// The kinds each reading is in (times in seconds since 1970 UTC, in time order), by its place:
// all of them, as dump lists them; SurveyReadingsWhere lets an exclusion win.
std::vector<std::uint8_t> SurveyMarkBitsOf(std::span<const std::int64_t> times, std::span<const SurveySpan> spans);

// "excluded,residual": the kinds of a reading's bits, as dump lists them ("excluded,conditions"
// where invalid conditions leave it out); empty for none.
QString SurveyMarkBitsText(std::uint8_t bits);

// The readings (no gaps) whose bits pass: those outside exclusions (none of want set: every
// reading not excluded), or those in a kind (want kResidual or kSpecific), not excluded.
KeptReadings SurveyReadingsWhere(const KeptReadings &readings, std::span<const std::uint8_t> bits, std::uint8_t want);

// The spans of one kind on the readings' clock in whole seconds, holding the same readings: a
// reading at t seconds is in [fromMs, toMs) exactly when it is in [ceil(fromMs / 1000),
// ceil(toMs / 1000)).
std::vector<TimeSpan> SurveyTimeSpansOf(std::span<const SurveySpan> spans, SurveyMarkKind kind);
