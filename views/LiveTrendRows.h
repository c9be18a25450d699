#pragma once
// The texts of the live trend dock: the windows it offers, the rolling figures as rows of a
// table, the events as rows of a list and the line that says what the dock shows. Pure.

#include "HighLevelEvents.h"
#include "RecordBrowse.h"
#include "RollingFigures.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The windows of the trend, in the order the dock's list offers them; seconds 0 for the whole
// session.
struct LiveTrendWindow {
    const char *text;
    std::int64_t seconds;
};
inline constexpr std::array<LiveTrendWindow, 4> kLiveTrendWindows{{
    {"Last 10 min", 600},
    {"Last 1 h", 3600},
    {"Last 24 h", 86400},
    {"Whole session", 0},
}};
inline constexpr int kLiveTrendDefaultWindow = 0;

// The moment the window of entry index (in kLiveTrendWindows) shows the records after, at now
// (seconds since 1970 UTC): -1 for the whole session, or an entry out of range.
std::int64_t LiveWindowAfter(int index, std::int64_t now);

// The readings of a window (those after windowAfter) with places without a reading put before
// them, one an interval (seconds) back to the window's start, so that the trend spans the whole
// window from the session's first minutes on instead of stretching the readings there are.
// A place copies the first reading's level, so that it leaves the Y range alone. Nothing is
// added for the whole session (windowAfter -1) or a window without readings.
void PadLiveWindow(KeptReadings &kept, std::int64_t windowAfter, int interval);

// The event setting N (polls in a row above the high limit): 1 up to an hour of polls at one a
// second.
inline constexpr int kMinEventPolls = 1;
inline constexpr int kMaxEventPolls = 3600;

namespace LiveTrendTexts {
inline constexpr const char *kFigureColumns[3] = {"", "Since start", "Last hour"};
inline constexpr const char *kEventColumns[3] = {"Start", "Duration", "Lmax"};
inline constexpr char kNoFigure[] = "-";
inline constexpr char kGoingOn[] = "%s (going on)";
inline constexpr char kNoSession[] = "No monitoring session";
inline constexpr char kRunning[] = "Monitoring %s: %lld readings";
inline constexpr char kEnded[] = "Session %s ended: %lld readings";
inline constexpr char kEventPolls[] = "Events: above the high limit for at least";
inline constexpr char kEventPollsUnit[] = "polls";
} // namespace LiveTrendTexts

// Leq, Lmax, Lmin, L10 and L90, each with its figure since the start and for the last hour
// ("%.1f dB", or "-" while there is none).
struct LiveFigureRow {
    QString title;
    QString sinceStart;
    QString lastHour;
};
std::vector<LiveFigureRow> LiveFigureRows(const RollingFigures &figures);

// An event: its start as the record list shows times, its duration ("00:01:05"), its Lmax
// ("%.1f dB"); an event still going on says so after its duration.
struct LiveEventRow {
    QString start;
    QString duration;
    QString lmax;
};
LiveEventRow LiveEventRowOf(const HighLevelEvent &event);

// The dock's first line: no session, a session running, or one that ended; fileName without
// its folder.
QString LiveStateText(bool hasSession, bool running, const QString &fileName, std::int64_t readings);
