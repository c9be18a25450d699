/*
 * Turns the frame's state into answers: whether to poll, which lamp, text or enable state applies,
 * and where a window fits. The functions work from their arguments and touch no widget, so the
 * caller passes current values and applies the results. Only the lamp blinker remembers anything
 * between calls, so one object has to serve successive calls, all on the same clock.
 */
#include "FrameLogic.h"

#include <algorithm>

#include "AppTexts.h"

#include <QDateTime>

bool ShouldPollOnTick(const PollInputs &in)
{
    if (!in.connected || in.autoRead == 0 || !in.pollEnabled)
        return false;
    // Whole seconds are compared: with interval 2, an elapsed 1999 ms counts as 1 and waits, while
    // 2000 ms counts as 2 and polls.
    if (in.interval > 1 && in.lastPollTick != -1 && (in.now - in.lastPollTick) / 1000 < in.interval)
        return false;
    return true;
}

int StatusLampBlinker::Next(bool connected, bool liveValid, int autoRead, std::int64_t now)
{
    if (!liveValid) {
        // Forgetting both phases makes the lamp begin a fresh green phase once values are valid
        // again and polling is on.
        m_nOnSince = m_nOffSince = -1;
        return connected ? LampImage::kDarkGrey : LampImage::kLightGrey;
    }
    if (autoRead == 0)
        return LampImage::kDarkGrey;
    if (m_nOnSince == -1 && m_nOffSince == -1)
        m_nOnSince = now;
    // At most one phase start is set at a time. Called every 500 ms from 0, the lamp is green at 0
    // and 500 (500 is not above kOnMs), dark at 1000, and green again at 1500, since 500 exceeds
    // kOffMs.
    if (m_nOnSince != -1) {
        if (now - m_nOnSince > kOnMs) {
            m_nOnSince = -1;
            m_nOffSince = now;
            return LampImage::kDarkGrey;
        }
        return LampImage::kGreen;
    }
    if (now - m_nOffSince > kOffMs) {
        m_nOffSince = -1;
        m_nOnSince = now;
        return LampImage::kGreen;
    }
    return LampImage::kDarkGrey;
}

QString ConnectionPaneText(bool connected, bool liveValid)
{
    if (!connected)
        return QLatin1String(AppTexts::kPaneNoDevice);
    return QString::asprintf(AppTexts::kPaneConnected, AppTexts::kViewNames[AppTexts::kMeterViewIndex],
                             liveValid ? AppTexts::kLinkConnected : AppTexts::kLinkDisconnected);
}

bool IsEnabled(EnableRule rule, const FrameState &s)
{
    switch (rule) {
    case EnableRule::Always: return true;
    case EnableRule::Disconnected: return !s.connected && !s.busy;
    case EnableRule::Connected: return s.connected && !s.busy;
    case EnableRule::ConnectedLive: return s.connected && s.liveValid && !s.busy;
    case EnableRule::Idle: return !s.busy;
    case EnableRule::RecordsLoaded: return s.recordsLoaded && !s.busy;
    case EnableRule::ConnectedNotMonitoring: return s.connected && !s.busy && !s.monitoring;
    case EnableRule::Monitoring: return s.monitoring && !s.busy;
    }
    // Reached only by a value outside the enum, which leaves the command disabled.
    return false;
}

QString ViewTitle(int viewIndex, bool recordLoaded, const QString &recordFile)
{
    if (viewIndex != AppTexts::kMeterViewIndex && viewIndex != AppTexts::kRecordViewIndex)
        return QString();
    const QString viewName = QLatin1String(AppTexts::kViewNames[viewIndex]);
    if (viewIndex != AppTexts::kRecordViewIndex || !recordLoaded)
        return viewName;
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name. Only the last dot
    // cuts: "/data/a.b.WRec" becomes "a.b".
    QString name = recordFile.mid(recordFile.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return QString::asprintf(AppTexts::kRecordTitle, AppTexts::kViewNames[viewIndex], qUtf8Printable(name));
}

bool IsRecordFileName(const QString &path)
{
    for (const char *extension : {AppTexts::kRecordExtension, AppTexts::kMonitorExtension, AppTexts::kSurveyExtension}) {
        const QString suffix = QLatin1Char('.') + QLatin1String(extension);
        if (path.size() > suffix.size() && path.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ProposedMonitorFile(const QString &folder, std::int64_t nowMs)
{
    const QString stamp = QDateTime::fromMSecsSinceEpoch(nowMs).toString(QLatin1String(AppTexts::kMonitorNameStamp));
    return folder + QLatin1Char('/') + QString::asprintf(AppTexts::kMonitorName, qUtf8Printable(stamp), AppTexts::kMonitorExtension);
}

QString MonitorPaneText(std::int64_t readings)
{
    return QString::asprintf(readings == 1 ? AppTexts::kMonitorPaneOne : AppTexts::kMonitorPane, static_cast<long long>(readings));
}

QSize ClientSizeForOuter(QSize outer, QMargins frame)
{
    return QSize(std::max(outer.width() - frame.left() - frame.right(), 1),
                 std::max(outer.height() - frame.top() - frame.bottom(), 1));
}

QRect FitToScreen(const QRect &outer, const QRect &available)
{
    if (available.isEmpty())
        return outer;
    // Shrinking first keeps each upper limit below from falling under its lower one, as std::clamp
    // requires. On a 1920 wide area starting at 0, a 400 wide window at x 1800 moves to 1520.
    const QSize size = outer.size().boundedTo(available.size()).expandedTo(QSize(1, 1));
    const int x = std::clamp(outer.x(), available.x(), available.x() + available.width() - size.width());
    const int y = std::clamp(outer.y(), available.y(), available.y() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}
