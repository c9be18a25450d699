#pragma once
// The main frame's decisions that need no window: when the timer polls, which lamp the status
// bar shows, what the connection pane says, which commands are enabled.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

// State the decisions look at.
struct FrameState {
    bool connected = false;     // m_bConnected
    bool liveValid = false;     // g_bLiveValid
    bool busy = false;          // g_bBusy
    bool recordsLoaded = false; // m_bRecordLoaded
    bool monitoring = false;    // a monitoring session is running
};

// Timer 1 (500 ms): poll the live values on this tick? With an interval of n seconds above 1 a
// poll waits until n whole seconds have passed since the last one; an interval of 0 or 1, or no
// poll yet (lastPollTick -1), polls on every tick.
struct PollInputs {
    bool connected = false;
    int autoRead = 1;          // "EnAutoReadParam"
    bool pollEnabled = true;   // m_bPollEnabled
    int interval = 1;          // "ReadParamInterval", seconds
    std::int64_t lastPollTick = -1;
    std::int64_t now = 0;      // milliseconds of a monotonic clock
};
bool ShouldPollOnTick(const PollInputs &in);

// Status lamps: images of the ten-lamp strip that the pane shows.
namespace LampImage {
inline constexpr int kGreen = 1;
inline constexpr int kDarkGrey = 7;
inline constexpr int kLightGrey = 8;
inline constexpr int kCount = 10;
} // namespace LampImage

// The connection lamp: light grey with no device, dark grey while the instrument is silent or
// polling is off, and blinking green (500 ms on, 300 ms dark) while it answers.
class StatusLampBlinker
{
public:
    static constexpr std::int64_t kOnMs = 500;
    static constexpr std::int64_t kOffMs = 300;

    // The image for this moment; now in milliseconds of a monotonic clock.
    int Next(bool connected, bool liveValid, int autoRead, std::int64_t now);

private:
    std::int64_t m_nOnSince = -1;  // start of the current green phase
    std::int64_t m_nOffSince = -1; // start of the current dark phase
};

// Text of the connection pane: "Meter:Connected<Connected>" while connected and answering,
// "Meter:Connected<Disconnected>" while connected and silent, "No device" otherwise.
QString ConnectionPaneText(bool connected, bool liveValid);

// When each command is enabled.
enum class EnableRule {
    Always,
    Disconnected,    // not connected, not busy
    Connected,       // connected, not busy
    ConnectedLive,   // connected, answering, not busy
    Idle,            // not busy
    RecordsLoaded,   // records loaded, not busy
    ConnectedNotMonitoring, // connected, not busy, no monitoring session running
    Monitoring,      // a monitoring session running, not busy
};
bool IsEnabled(EnableRule rule, const FrameState &state);

// Title of view index (0 meter, 1 record): "Record[name]" for the record view once records are
// loaded, name being the record file's name without folder and extension; the view's name
// otherwise. Empty for another index.
QString ViewTitle(int viewIndex, bool recordLoaded, const QString &recordFile);

// A dropped or named file is opened in the record view when its name ends in ".WRec", ".WMon" or
// ".WSur", in any case, and is longer than that suffix. Which of them it is, its contents tell.
bool IsRecordFileName(const QString &path);

// The name Start Monitoring proposes: "<folder>/Monitor-YYYYMMDD-HHMM.WMon" at the local time of
// nowMs (ms since 1970 UTC).
QString ProposedMonitorFile(const QString &folder, std::int64_t nowMs);

// The status bar's pane while a session runs: "Monitoring: N readings".
QString MonitorPaneText(std::int64_t readings);

// The client size that makes a window of the given outer size ("Cx" x "Cy") once the window
// manager has put its frame around it; each margin counts on its own (a title bar without side
// borders still takes its height). At least 1 x 1.
QSize ClientSizeForOuter(QSize outer, QMargins frame);

// The outer rectangle of a window fitted to a screen's free area: no larger than it, and moved
// in where it stood partly outside. A rectangle that fits stays as it is.
QRect FitToScreen(const QRect &outer, const QRect &available);
