// orvelin-cli plot FILE... -o OUT.png [--size WxH] [--all] [date options]: the record view's
// trend of a record file or a monitoring session (broken at its gaps), or of several taken as one
// survey, rendered to an image without the desktop program: its first screen, or with --all
// every kept reading across the plot.

#include "CliCommand.h"

#include "CliAssessOptions.h"
#include "CliDateOptions.h"
#include "CliStreamedTrend.h"
#include "CliSurvey.h"
#include "CliSurveyOptions.h"
#include "CliSurveyStream.h"
#include "DeviceTime.h"
#include "SurveyFile.h"
#include "RecordTrend.h"
#include "SafeFileWriter.h"
#include "SurveyFigures.h"
#include "SurveyTrendBands.h"
#include "TimeSpans.h"
#include "TrendLimits.h"
#include "StampClock.h"
#include "TrendPng.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

constexpr QSize kDefaultSize(1200, 600);
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

bool ParseSize(const QString &text, QSize &size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        return false;
    size = QSize(w, h);
    return true;
}

// StreamedPlot's answer where the survey is to be read whole.
constexpr int kWhole = -1;

// The trend of recordings, sessions or a survey file drawn as they stream, in the memory of the
// plot: a CliStatus, or kWhole for files whose times go back, which merge only whole. A survey
// file's curve is that of the readings its figures count: broken where its marks leave readings
// out, and between its sources; its marks lie behind it as bands.
int StreamedPlot(const QStringList &paths, const BrowseRange &range, QSize size, RecordTrendSpan span, QImage &image)
{
    CliSurveyStream stream;
    const bool survey = paths.size() == 1 && IsSurveyFile(paths.front());
    if (const int status = survey ? stream.OpenSurvey(paths.front(), range) : stream.Open(paths, range))
        return status;
    CliStreamedTrend trend;
    if (survey) {
        const std::vector<SurveySpan> spans = SurveySpansOf(stream.Contents()->marks, stream.Contents()->conditions);
        const std::vector<TrendTimeBand> bands = SurveyTrendBandsOf(spans);
        trend.Shape(CliSurveyTrendRecords(stream.Interval(), TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Excluded))),
                    bands);
    }
    std::vector<TrendPlaceBand> bands;
    const TrendStampClock clock = StampClockOf(stream.Base());
    const auto render = [&] {
        image = RenderRecordTrend(trend.Source(), trend.Count(), trend.Smallest(), trend.Largest(),
                                  trend.Limits(stream.Params()), size, span, trend.Gaps(), clock, bands);
    };
    CliSurveyStream::Result result = trend.TakeAll(stream, [](const MonitorRecord &, int) {}, render);
    if (result == CliSurveyStream::Result::Done && !trend.Fits())
        return FailWith(CliStatus::kFailed, QStringLiteral("plot: more readings than a plot can place (%1 at most)")
                                                .arg(TrendLimits::kMaxLongPoints));
    if (result == CliSurveyStream::Result::Done) {
        bands = trend.Bands();
        if (trend.Count() == 0)
            image = RenderRecordTrend({}, {}, trend.Limits(stream.Params()), size, span, {}, clock);
        else
            result = trend.Draw(stream, render);
    }
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    return result == CliSurveyStream::Result::Unordered ? kWhole : CliStatus::kOk;
}

} // namespace

int RunPlot(const QStringList &args)
{
    const QString usage = QStringLiteral(
        "usage: orvelin-cli plot FILE... -o OUT.png [--size WxH] [--all] [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
        "[--days N | --months N] [--between TIME TIME]");
    QSize size = kDefaultSize;
    bool all = false;
    CliSurveyOptions o;
    const CliSurveyOptionRules rules{QStringLiteral("plot"), usage, true, false, false, false};
    const QString error = ParseSurveyOptions(args, rules, o, [&](const QStringList &line, qsizetype &i, QString &why) {
        if (line.at(i) == QLatin1String("--all")) {
            all = true;
            return true;
        }
        if (line.at(i) != QLatin1String("--size") || i + 1 >= line.size())
            return false;
        if (!ParseSize(line.at(++i), size))
            why = QStringLiteral("plot: --size wants WIDTHxHEIGHT, each %1 to %2 pixels").arg(kMinSide).arg(kMaxSide);
        return true;
    });
    if (!error.isEmpty())
        return FailWith(CliStatus::kUsage, error);
    const QStringList &paths = o.paths;
    const QString &out = o.out;

    // The readings the record view keeps under the same date option, of every file named.
    const BrowseRange range = NarrowedRange(DateOptionsRange(o.dates, QDateTime::currentSecsSinceEpoch()), o.assess);
    const RecordTrendSpan span = all ? RecordTrendSpan::All : RecordTrendSpan::FirstScreen;
    QImage image;
    if (const int streamed = StreamedPlot(paths, range, size, span, image); streamed != kWhole) {
        if (streamed != CliStatus::kOk)
            return streamed;
    } else {
        SurveyReadings kept;
        std::optional<SurveyContents> contents;
        if (const int status = LoadSurvey(paths, range, kept, &contents))
            return status;
        // A survey file's curve is that of the readings its figures count: broken where its marks
        // leave readings out, and between its sources. Its marks lie behind it as bands; an
        // exclusion's marks the break where its readings were.
        std::vector<TrendPlaceBand> bands;
        if (contents) {
            kept = SurveyWithSourceBreaks(kept);
            const std::vector<SurveySpan> spans = SurveySpansOf(contents->marks, contents->conditions);
            kept = SurveyWithoutExcluded(kept, SurveyMarkBitsOf(SurveyReadingsOnly(kept).times, spans));
            bands = SurveyTrendPlacesOf(kept.times, spans);
        }
        // The limit lines step where a session's limits changed.
        const AlarmLimitSteps limits =
            kept.limits.empty() ? SteadyLimits({kept.params.alarmLow, kept.params.alarmHigh}) : kept.limits;
        image = RenderRecordTrend(kept.levels, kept.times, TrendLimitsOf(limits), size, span, kept.gaps,
                                  StampClockOf(kept.base), bands);
    }
    QByteArray png;
    if (!EncodeTrendPng(image, png))
        return FailWith(CliStatus::kFailed, QStringLiteral("plot: could not draw %1").arg(out));
    QString why;
    if (!WriteFileSafely(out, png, paths, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("plot: could not write %1: %2").arg(out, why));
    return CliStatus::kOk;
}
