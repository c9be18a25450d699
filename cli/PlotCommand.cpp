// orvelin-cli plot FILE.WRec -o OUT.png [--size WxH]: the record view's trend of a record file,
// rendered to an image without the desktop program.

#include "CliCommand.h"

#include "DeviceTime.h"
#include "RecordSet.h"
#include "RecordTrend.h"

#include <QImage>
#include <QRegularExpression>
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

} // namespace

int RunPlot(const QStringList &args)
{
    const QString usage = QStringLiteral("usage: orvelin-cli plot FILE.WRec -o OUT.png [--size WxH]");
    QString path, out;
    QSize size = kDefaultSize;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("-o") || a == QLatin1String("--output")) && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == QLatin1String("--size") && i + 1 < args.size()) {
            if (!ParseSize(args[++i], size))
                return FailWith(CliStatus::kUsage,
                                QStringLiteral("plot: --size wants WIDTHxHEIGHT, each %1 to %2 pixels").arg(kMinSide).arg(kMaxSide));
        } else if (path.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            path = a;
        } else {
            return FailWith(CliStatus::kUsage, usage);
        }
    }
    if (path.isEmpty() || out.isEmpty())
        return FailWith(CliStatus::kUsage, usage);

    RecordSet set;
    if (const int status = LoadRecordSet(path, set))
        return status;
    const ParamBlock params = set.Params();

    std::vector<float> levels;
    std::vector<int> stamps;
    levels.reserve(set.readings.size());
    stamps.reserve(set.readings.size());
    for (int i = 0; i < set.Count(); ++i) {
        levels.push_back(set.readings[static_cast<std::size_t>(i)].Level());
        stamps.push_back(static_cast<int>(TimeFromCount(ReadingTime(params, static_cast<std::uint32_t>(i)))));
    }
    const QImage image = RenderRecordTrend(levels, stamps, params.alarmLow, params.alarmHigh, size);
    if (image.isNull() || !image.save(out, "PNG"))
        return FailWith(CliStatus::kFailed, QStringLiteral("plot: could not write %1").arg(out));
    return CliStatus::kOk;
}
