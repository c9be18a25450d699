#pragma once
// Levels, wind and temperature of a survey as a user types and reads them: numbers with at most
// one decimal, kept in tenths (SurveyContents).

#include <QString>
#include <optional>

// The ranges a survey takes, in tenths: a level in dB, wind in m/s, temperature in degrees C.
struct SurveyTenthsRange {
    int least;
    int most;
};
inline constexpr SurveyTenthsRange kSurveyLevelRange{0, 2000};
inline constexpr SurveyTenthsRange kSurveyWindRange{0, 1000};
inline constexpr SurveyTenthsRange kSurveyTemperatureRange{-1000, 1000};

// text as tenths within range; none when it is no number, has a finer decimal or lies outside.
std::optional<int> ParseSurveyTenths(const QString &text, SurveyTenthsRange range);
// tenths as "93.8", "-0.4".
QString SurveyTenthsText(int tenths);
