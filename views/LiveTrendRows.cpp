/*
 * Prepares texts and padded data for a live trend display. LiveWindowAfter gives the start of the
 * chosen window, and PadLiveWindow takes such a start to extend readings that begin later than it.
 * The other functions format figures, events and the session state, and keep no state between
 * calls.
 */
#include "LiveTrendRows.h"

#include "RecordRowTexts.h"
#include "StatsRows.h"

#include <algorithm>

namespace {

QString Db(double level) { return QString::asprintf("%.1f dB", level); }

QString Figure(const std::optional<NoiseStats> &stats, double (*take)(const NoiseStats &))
{
    return stats ? Db(take(*stats)) : QLatin1String(LiveTrendTexts::kNoFigure);
}

} // namespace

std::int64_t LiveWindowAfter(int index, std::int64_t now)
{
    // An index outside the table and a window of 0 seconds both give -1, which PadLiveWindow takes
    // as no window to pad. Otherwise, now 1000 with a 300 second window gives 700.
    if (index < 0 || index >= int(kLiveTrendWindows.size()) || kLiveTrendWindows[std::size_t(index)].seconds == 0)
        return -1;
    return now - kLiveTrendWindows[std::size_t(index)].seconds;
}

void PadLiveWindow(KeptReadings &kept, std::int64_t windowAfter, int interval)
{
    if (windowAfter < 0 || kept.times.empty() || kept.levels.size() != kept.times.size())
        return;
    // At least 1, because the step divides below.
    const std::int64_t step = std::max(interval, 1);
    const std::int64_t first = kept.times.front();
    if (first <= windowAfter)
        return;
    // Places at first - step, first - 2 step ... while later than the window's start.
    const std::size_t places = std::size_t((first - windowAfter - 1) / step);
    // With first 100, start 70 and step 10, (100 - 70 - 1) / 10 gives 2 places, 80 and 90; the
    // start itself is left out.
    if (places == 0)
        return;
    std::vector<std::int64_t> times(places);
    for (std::size_t k = 0; k < places; ++k)
        times[k] = first - std::int64_t(places - k) * step;
    kept.times.insert(kept.times.begin(), times.begin(), times.end());
    // The places repeat the first level, which keeps levels as long as times.
    kept.levels.insert(kept.levels.begin(), places, kept.levels.front());
    std::vector<int> gaps(places);
    for (std::size_t k = 0; k < places; ++k)
        gaps[k] = int(k);
    // Gaps are indices, so old ones move by the places added in front: with 2 places, 0 and 1 come
    // first and an old gap 4 becomes 6.
    for (const int gap : kept.gaps)
        gaps.push_back(gap + int(places));
    kept.gaps = std::move(gaps);
    // The limits keep to their readings; the first pair holds for the places before them too.
    for (AlarmLimitStep &limits : kept.limits)
        if (limits.from > 0)
            limits.from += int(places);
}

std::vector<LiveFigureRow> LiveFigureRows(const RollingFigures &figures)
{
    struct FigureTake {
        const char *title;
        double (*take)(const NoiseStats &);
    };
    // The order here is the order of the rows. One function per figure serves both columns, so
    // they cannot drift apart, and all rows appear even when a column has no stats.
    static constexpr FigureTake kFigures[] = {
        {"Leq", [](const NoiseStats &s) { return s.leq; }},
        {"Lmax", [](const NoiseStats &s) { return double(s.lmax); }},
        {"Lmin", [](const NoiseStats &s) { return double(s.lmin); }},
        {"L10", [](const NoiseStats &s) { return double(s.l10); }},
        {"L90", [](const NoiseStats &s) { return double(s.l90); }},
    };
    std::vector<LiveFigureRow> rows;
    for (const FigureTake &f : kFigures)
        rows.push_back({QLatin1String(f.title), Figure(figures.sinceStart, f.take), Figure(figures.lastHour, f.take)});
    return rows;
}

LiveEventRow LiveEventRowOf(const HighLevelEvent &event)
{
    LiveEventRow row;
    row.start = RecordTimeText(event.startMs / 1000, TimeBase::Pc);
    // Whole seconds, cut rather than rounded: 61999 ms counts as 61 s.
    row.duration = StatsDurationText(event.durationMs / 1000);
    if (event.open)
        row.duration = QString::asprintf(LiveTrendTexts::kGoingOn, qUtf8Printable(row.duration));
    // The event holds tenths of a decibel, so 853 reads "85.3 dB".
    row.lmax = Db(double(event.lmax) / 10.0);
    return row;
}

QString LiveStateText(bool hasSession, bool running, const QString &fileName, std::int64_t readings)
{
    if (!hasSession)
        return QLatin1String(LiveTrendTexts::kNoSession);
    // Both formats must take the file name first and then the count as a long long, which the cast
    // ensures where std::int64_t is another type.
    return QString::asprintf(running ? LiveTrendTexts::kRunning : LiveTrendTexts::kEnded, qUtf8Printable(fileName),
                             static_cast<long long>(readings));
}
