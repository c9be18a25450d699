#pragma once
// A time a survey's marks are given by (the companion's line, Edit > Mark...): local
// "YYYY-MM-DD HH:MM:SS", or ISO 8601 with an offset ("2026-10-25T01:30:00+01:00", "...Z"). A
// local time the clock shows twice (the repeated autumn hour) or never (the skipped spring hour)
// names no one time and is refused.

#include <QString>
#include <cstdint>
#include <optional>

// ms since 1970 UTC; none with the reason in why.
std::optional<std::int64_t> ParseSurveyTime(const QString &text, QString &why);
