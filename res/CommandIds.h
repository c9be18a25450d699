#pragma once
// Every command of the program, keyed by the number menus, toolbar, view buttons and the
// internal notifications share. The main frame makes one QAction per entry of kCommandTable
// and dispatches on these numbers; the views forward their buttons with them.

#include <array>

enum CommandId : int {
    CmdFileOpen = 180,          // "&Open...\tCtrl+O"
    CmdSetParameters = 32775,   // "&Set Parameters"
    CmdDataDownload = 32776,    // "&Data Download"
    CmdUpdataControl = 32779,   // frame to meter view: connection state or live values changed
    CmdRefreshDisp = 32783,     // frame to meter view: redraw the meter from the live values
    CmdSetTime = 32785,         // "Set &Time"
    CmdRecvTestData = 32787,    // posted by the download timer: start the download
    CmdRefreshQuery = 32788,    // toolbar "Query Refresh", meter view "Refresh"
    CmdDisconnect = 32789,      // "&Disconnect"
    CmdConnect = 32790,         // "&Connect"
    CmdReadParameters = 32793,  // "&Read Parameters"
    CmdExport = 32795,          // "&Export..." (record view)
    CmdCopyTrend = 32796,       // "&Copy Trend To Clipboard" (record view)
    CmdStopRecord = 32798,      // "St&op Recording" (also the meter view's button)
    CmdMeterView = 32799,       // "&Meter View"
    CmdRecordView = 32800,      // "&Record View"
    CmdHelp = 32801,            // "&Help"
    CmdViewStatistics = 32802,  // "S&tatistics": the statistics of the record view's readings
    CmdStartMonitoring = 32803, // "Start &Monitoring...": every live reading into a session file
    CmdStopMonitoring = 32804,  // "Sto&p Monitoring"
    CmdViewLiveTrend = 32805,   // "&Live Trend": the session's trend, figures and events
    CmdReport = 32806,          // "&Report..." (record view): the survey report as a PDF
    CmdPrintReport = 32807,     // "&Print Report..." (record view)
    CmdRecordTrace = 32808,     // "Record a &Cable Trace...": the cable's exchanges into a trace file
    CmdPrintPreview = 32809,    // "Print Pre&view..." (record view): the report as it would print
    CmdSaveSurveyAs = 32810,    // "Save Surve&y As...": a whole copy of the survey, or a recording made one
    CmdEditUndo = 32811,        // "&Undo\tCtrl+Z": the last change of the survey's marks
    CmdEditRedo = 32812,        // "&Redo\tCtrl+Y"
    CmdEditMark = 32813,        // "&Mark...": a span from a time to a time
    CmdViewMarks = 32814,       // "M&arks": the dock listing the survey's marks
    CmdAssessment = 32815,      // "&Assessment...": the limits, corrections and rules assessed under
    CmdSurveyDetails = 32816,   // "Survey &Details...": the open survey's facts, sources, checks and conditions
    CmdNewSurvey = 32830,       // "&New Survey...": recordings and sessions into a new survey file
    // The framework's standard numbers, kept so the recent-file and About numbers stay the ones
    // the rest of the program knows.
    CmdRecentFileFirst = 57616, // recent-file entries 57616..57631
    CmdRecentFileLast = 57631,
    CmdAbout = 57664,
    CmdExit = 57665,
    CmdViewToolBar = 59392,
    CmdViewStatusBar = 59393,
};

// Status bar panes, in order after the message pane.
enum StatusIndicator : int {
    IndicatorConnection = 31800, // width of 33 blanks
    IndicatorCapsLock = 59137,
    IndicatorNumLock = 59138,
    IndicatorScrollLock = 59139,
};

struct CommandInfo {
    int id;
    const char *text; // menu (or toolbar) text; nullptr for internal notifications
};

// One row per command; recent-file entries are made from the recent-file list at run time.
inline constexpr std::array<CommandInfo, 38> kCommandTable{{
    {CmdNewSurvey, "&New Survey..."},
    {CmdFileOpen, "&Open...\tCtrl+O"},
    {CmdSetParameters, "&Set Parameters"},
    {CmdDataDownload, "&Data Download"},
    {CmdUpdataControl, nullptr},
    {CmdRefreshDisp, nullptr},
    {CmdSetTime, "Set &Time"},
    {CmdRecvTestData, nullptr},
    {CmdRefreshQuery, "Query Refresh"},
    {CmdDisconnect, "&Disconnect"},
    {CmdConnect, "&Connect"},
    {CmdReadParameters, "&Read Parameters"},
    {CmdExport, "&Export..."},
    {CmdCopyTrend, "&Copy Trend To Clipboard"},
    {CmdStopRecord, "St&op Recording"},
    {CmdMeterView, "&Meter View"},
    {CmdRecordView, "&Record View"},
    {CmdHelp, "&Help"},
    {CmdRecentFileFirst, nullptr},
    {CmdAbout, "&About..."},
    {CmdExit, "E&xit"},
    {CmdViewToolBar, "&Tool Bar"},
    {CmdViewStatusBar, "&Status Bar"},
    {CmdViewStatistics, "S&tatistics"},
    {CmdStartMonitoring, "Start &Monitoring..."},
    {CmdStopMonitoring, "Sto&p Monitoring"},
    {CmdViewLiveTrend, "&Live Trend"},
    {CmdReport, "&Report..."},
    {CmdPrintReport, "&Print Report..."},
    {CmdPrintPreview, "Print Pre&view..."},
    {CmdRecordTrace, "Record a &Cable Trace..."},
    {CmdAssessment, "&Assessment..."},
    {CmdSaveSurveyAs, "Save Surve&y As..."},
    {CmdSurveyDetails, "Survey &Details..."},
    {CmdEditUndo, "&Undo\tCtrl+Z"},
    {CmdEditRedo, "&Redo\tCtrl+Y"},
    {CmdEditMark, "&Mark..."},
    {CmdViewMarks, "M&arks"},
}};

// Toolbar 128, left to right; 0 is a separator. Each button's 16x16 image is the resource
// ":/res/128/<id>.png" (see ResourceIds.h).
inline constexpr std::array<int, 13> kToolbarButtons{
    CmdConnect, CmdDisconnect, 0, CmdFileOpen, CmdExport, 0, CmdDataDownload, CmdSetParameters, 0,
    CmdSetTime, CmdRefreshQuery, 0, CmdAbout,
};

// Menu and toolbar text of a command; nullptr for unknown ids and internal notifications.
constexpr const char *CommandText(int id)
{
    for (const CommandInfo &c : kCommandTable)
        if (c.id == id)
            return c.text;
    return nullptr;
}
