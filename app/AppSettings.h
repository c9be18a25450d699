#pragma once
// The settings the program keeps between runs, with their defaults. They are read once at
// start-up and written once at exit; in between the frame and the views change the values held
// here. No widget and no global store in here: the caller hands in the QSettings to use, so
// tests point it at a file of their own.

#include "AssessmentPeriods.h"
#include "AssessmentSettings.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QSettings;

// Where the settings live: the per-user store of the organisation "Quorvex" (path "KV300_ENU"),
// application "Orvelin Communication Tool", one group per section.
namespace SettingsKeys {
inline constexpr char kOrganization[] = "Quorvex/KV300_ENU";
inline constexpr char kApplication[] = "Orvelin Communication Tool";

inline constexpr char kCx[] = "WINSIZE/Cx";
inline constexpr char kCy[] = "WINSIZE/Cy";
inline constexpr char kReadParamInterval[] = "READPARAM/ReadParamInterval";
inline constexpr char kEnAutoReadParam[] = "READPARAM/EnAutoReadParam";
inline constexpr char kDevType[] = "READPARAM/DevType";
inline constexpr char kComm[] = "SELCOMM/Comm";
inline constexpr char kTrendPos[] = "TREND/TrendPos";
inline constexpr char kMaxN[] = "RECORD/MaxN";
inline constexpr char kDatRecFile[] = "RECORD/DatRecFile";
// Polls in a row above the high limit that make an event of a monitoring session.
inline constexpr char kEventPolls[] = "MONITOR/EventPolls";
// The hours the day, evening and night periods start, as "07,19,23".
inline constexpr char kPeriods[] = "STATS/Periods";
// The assessments of a recording or session shown (a survey keeps its own): the limits per
// period, the rating corrections and the occupational rules shown, each in the text form a
// survey's settings table keeps (AssessmentSettings).
inline constexpr char kAssessmentLimits[] = "Assessment/limits";
inline constexpr char kAssessmentCorrections[] = "Assessment/corrections";
inline constexpr char kAssessmentOccupational[] = "Assessment/occupational";
// The window as the user left it, beside "Cx" and "Cy" (which keep the outer size): the outer
// top-left corner, whether it was maximised, and the docks (which are open, where, how large),
// all in the interface's logical pixels, so another scale keeps them in proportion.
inline constexpr char kWindowX[] = "LAYOUT/X";
inline constexpr char kWindowY[] = "LAYOUT/Y";
inline constexpr char kMaximized[] = "LAYOUT/Maximized";
inline constexpr char kDocks[] = "LAYOUT/Docks";
// Written each time the main frame is made (the identifier of its fixed look); never read.
inline constexpr char kApplicationLook[] = "Workspace/ApplicationLook";
inline constexpr int kApplicationLookValue = 215;
} // namespace SettingsKeys

namespace SettingsDefaults {
inline constexpr int kCx = 1000;
inline constexpr int kCy = 700;
inline constexpr int kReadParamInterval = 1;
inline constexpr int kEnAutoReadParam = 1;
inline constexpr int kTrendPos = 1;
inline constexpr int kMaxN = 432000;
inline constexpr int kMinMaxN = 14400; // a smaller stored MaxN is raised to this
inline constexpr int kComm = 0;        // the only port selection there is
inline constexpr int kEventPolls = 1;
// The largest window side a stored size may give: X11 sizes are 16-bit signed. Beyond that the
// value is not a window size at all, and the default is used.
inline constexpr int kMaxWindowSide = 32767;
// The dock arrangement is Qt's own few hundred bytes; a stored value larger than this is no
// arrangement of ours and is not read.
inline constexpr int kMaxDockStateBytes = 64 * 1024;
} // namespace SettingsDefaults

// Opens the settings store: the per-user native store, or the ini file at fileOverride when it
// is not empty (tests).
std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileOverride);

class AppSettings
{
public:
    // Reads every key with its default; raises MaxN to its floor. A value that is not a whole
    // number, or one outside what the setting can mean (a window side outside 1..32767, a
    // polling interval outside the meter view's 1..10 s, event polls outside 1..3600), is read
    // as the default.
    void Load(const QSettings &store);

    // The exit writes, in the order they are made: Cx, Cy, DevType, ReadParamInterval,
    // EnAutoReadParam, Comm, MaxN, DatRecFile, TrendPos, then the monitoring session's EventPolls,
    // then the statistics' Periods, then the Assessment section once anything of it was set,
    // then the window's place, maximised state and docks (the
    // place only once it is known).
    std::vector<std::pair<const char *, QVariant>> ExitEntries(int devType) const;
    void Save(QSettings &store, int devType) const;

    int m_nCx = SettingsDefaults::kCx;
    int m_nCy = SettingsDefaults::kCy;
    int m_nReadParamInterval = SettingsDefaults::kReadParamInterval;
    int m_nEnAutoReadParam = SettingsDefaults::kEnAutoReadParam;
    int m_nTrendPos = SettingsDefaults::kTrendPos;
    int m_nMaxN = SettingsDefaults::kMaxN;
    QString m_strDatRecFile; // the current record file
    int m_nEventPolls = SettingsDefaults::kEventPolls;
    AssessmentPeriods m_periods; // of the statistics; periods that are not valid read as the default
    AssessmentSettings m_assessment; // a value that does not read is left out
    // The window's outer top-left corner; none before the first exit (the window manager places
    // the window) or when the stored one is not a place on an X11 desktop.
    bool m_bHasWindowPos = false;
    int m_nWindowX = 0;
    int m_nWindowY = 0;
    int m_nMaximized = 0;
    QByteArray m_dockState; // QMainWindow::saveState(); empty: the docks as the program makes them
};
