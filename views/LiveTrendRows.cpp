#include "LiveTrendRows.h"

#include "RecordRowTexts.h"
#include "StatsRows.h"

namespace {

QString Db(double level) { return QString::asprintf("%.1f dB", level); }

QString Figure(const std::optional<NoiseStats> &stats, double (*take)(const NoiseStats &))
{
    return stats ? Db(take(*stats)) : QLatin1String(LiveTrendTexts::kNoFigure);
}

} // namespace

std::int64_t LiveWindowAfter(int index, std::int64_t now)
{
    if (index < 0 || index >= int(kLiveTrendWindows.size()) || kLiveTrendWindows[std::size_t(index)].seconds == 0)
        return -1;
    return now - kLiveTrendWindows[std::size_t(index)].seconds;
}

std::vector<LiveFigureRow> LiveFigureRows(const RollingFigures &figures)
{
    struct FigureTake {
        const char *title;
        double (*take)(const NoiseStats &);
    };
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
    row.duration = StatsDurationText(event.durationMs / 1000);
    if (event.open)
        row.duration = QString::asprintf(LiveTrendTexts::kGoingOn, qUtf8Printable(row.duration));
    row.lmax = Db(double(event.lmax) / 10.0);
    return row;
}

QString LiveStateText(bool hasSession, bool running, const QString &fileName, std::int64_t readings)
{
    if (!hasSession)
        return QLatin1String(LiveTrendTexts::kNoSession);
    return QString::asprintf(running ? LiveTrendTexts::kRunning : LiveTrendTexts::kEnded, qUtf8Printable(fileName),
                             static_cast<long long>(readings));
}
