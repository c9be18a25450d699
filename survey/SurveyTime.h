#pragma once
// A time of a survey as a user types it (on the companion's line, in the survey dialogs): local
// "YYYY-MM-DD HH:MM:SS", or ISO 8601 with an offset
// ("2026-10-25T01:30:00+01:00", "...Z"). A local time the clock shows twice (the repeated
// autumn hour) or never (the skipped spring hour) names no one time and is refused.

#include <QString>
#include <cstdint>
#include <optional>

// ms since 1970 UTC; none with the reason in why.
std::optional<std::int64_t> ParseSurveyTime(const QString &text, QString &why);
// ms since 1970 UTC as local "YYYY-MM-DD HH:MM:SS", or in the repeated autumn hour as ISO 8601
// with its offset ("2026-10-25T02:30:00+01:00"): either way a text ParseSurveyTime reads back.
QString SurveyTimeText(std::int64_t ms);
