#include "SurveyTime.h"

#include "DeviceTime.h"
#include "LocalTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <set>

std::optional<std::int64_t> ParseSurveyTime(const QString &text, QString &why)
{
    static const QRegularExpression kLocal(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})$"));
    static const QRegularExpression kOffset(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (kOffset.match(text).hasMatch()) {
        const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
        if (t.isValid())
            return t.toMSecsSinceEpoch();
    }
    const QRegularExpressionMatch local = kLocal.match(text);
    if (!local.hasMatch()) {
        why = QStringLiteral("'%1' is not a time: give YYYY-MM-DD HH:MM:SS (local) or ISO 8601 with an offset").arg(text);
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = local.captured(1).toInt() - 1900;
    fields.tm_mon = local.captured(2).toInt() - 1;
    fields.tm_mday = local.captured(3).toInt();
    fields.tm_hour = local.captured(4).toInt();
    fields.tm_min = local.captured(5).toInt();
    fields.tm_sec = local.captured(6).toInt();
    if (!QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday).isValid() || fields.tm_hour > 23
        || fields.tm_min > 59 || fields.tm_sec > 59) {
        why = QStringLiteral("'%1' is no date and time of the calendar").arg(text);
        return std::nullopt;
    }
    // Every absolute time whose local reading is these fields: none in the skipped hour, two in
    // the repeated one.
    std::set<std::int64_t> matches;
    for (const int dst : {0, 1}) {
        std::tm asked = fields;
        asked.tm_isdst = dst;
        const std::int64_t t = LocalTimeFromFields(asked);
        std::tm back{};
        if (t != -1 && LocalFields(t, back) && back.tm_year == fields.tm_year && back.tm_mon == fields.tm_mon
            && back.tm_mday == fields.tm_mday && back.tm_hour == fields.tm_hour && back.tm_min == fields.tm_min
            && back.tm_sec == fields.tm_sec)
            matches.insert(t);
    }
    if (matches.empty()) {
        why = QStringLiteral("'%1' never happens here: the clocks skip it").arg(text);
        return std::nullopt;
    }
    if (matches.size() > 1) {
        why = QStringLiteral("'%1' happens twice here (the clocks go back): give it with its offset, as "
                             "YYYY-MM-DDTHH:MM:SS+HH:MM")
                  .arg(text);
        return std::nullopt;
    }
    return *matches.begin() * 1000;
}

QString SurveyTimeText(std::int64_t ms)
{
    // Floor division: a time before 1970 still names the second it falls in.
    const std::int64_t t = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // In the repeated autumn hour the local text alone names two times, and ParseSurveyTime
    // refuses it: there the text carries its offset, so what is shown can be typed back.
    if (LocalReadingRepeats(t))
        return FormatLocalTime(t, "%Y-%m-%dT%H:%M:%S") + ZoneOffsetText(t);
    return FormatLocalTime(t, "%Y-%m-%d %H:%M:%S");
}
