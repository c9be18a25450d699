#pragma once
// When each command of the frame is enabled, and where it sits in the menus. Texts and ids are
// the command table's (CommandIds.h); this table adds what the frame decides.

#include "CommandIds.h"
#include "FrameLogic.h"

#include <array>
#include <span>

struct CommandRule {
    int id;
    EnableRule rule;
};

// Every command the frame makes an action for. Recent-file entries are enabled like Open.
inline constexpr std::array<CommandRule, 36> kCommandRules{{
    {CmdConnect, EnableRule::Disconnected},
    {CmdDisconnect, EnableRule::Connected},
    {CmdReadParameters, EnableRule::Connected},
    {CmdSetTime, EnableRule::Connected},
    {CmdDataDownload, EnableRule::Connected},
    {CmdRefreshQuery, EnableRule::Connected},
    {CmdSetParameters, EnableRule::ConnectedLive},
    {CmdMeterView, EnableRule::Idle},
    {CmdRecordView, EnableRule::Idle},
    {CmdHelp, EnableRule::Idle},
    // Enabled as the meter view's button is: with an instrument to stop.
    {CmdStopRecord, EnableRule::Connected},
    {CmdRecvTestData, EnableRule::Always},
    {CmdFileOpen, EnableRule::Always},
    // A new survey opens as a file does.
    {CmdNewSurvey, EnableRule::Always},
    // The record view's commands: nothing to export, copy or report before records are loaded.
    {CmdExport, EnableRule::RecordsLoaded},
    {CmdCopyTrend, EnableRule::RecordsLoaded},
    {CmdReport, EnableRule::RecordsLoaded},
    {CmdPrintReport, EnableRule::RecordsLoaded},
    {CmdPrintPreview, EnableRule::RecordsLoaded},
    {CmdAbout, EnableRule::Always},
    {CmdExit, EnableRule::Always},
    {CmdViewToolBar, EnableRule::Always},
    {CmdViewStatusBar, EnableRule::Always},
    {CmdViewStatistics, EnableRule::Always},
    // The settings are kept whether readings are shown or not.
    {CmdAssessment, EnableRule::Always},
    // A session starts on a connected instrument; one at a time.
    {CmdStartMonitoring, EnableRule::ConnectedNotMonitoring},
    {CmdStopMonitoring, EnableRule::Monitoring},
    {CmdViewLiveTrend, EnableRule::Always},
    {CmdRecentFileFirst, EnableRule::Always},
    // A trace may start and stop at any time, a download running or not.
    {CmdRecordTrace, EnableRule::Always},
    // Marks need readings to mark; Undo and Redo follow the marks' undo stack besides.
    {CmdSaveSurveyAs, EnableRule::RecordsLoaded},
    {CmdSurveyDetails, EnableRule::RecordsLoaded},
    {CmdEditUndo, EnableRule::RecordsLoaded},
    {CmdEditRedo, EnableRule::RecordsLoaded},
    {CmdEditMark, EnableRule::RecordsLoaded},
    {CmdViewMarks, EnableRule::Always},
}};

// The rule of a command; Always for ids without one (recent-file entries among them).
EnableRule RuleOf(int commandId);

// Main menu 127: one row per menu, 0 a separator, CmdRecentFileFirst the place of the recent files
// (which brings its own separator after the entries).
struct MenuLayout {
    const char *title;
    std::span<const int> items;
};

inline constexpr int kFileMenu[] = {CmdNewSurvey, CmdFileOpen, CmdSaveSurveyAs, CmdSurveyDetails, 0, CmdExport, CmdReport, CmdPrintReport, CmdPrintPreview,
                                    CmdCopyTrend, 0,
                                    CmdRecentFileFirst, CmdExit};
inline constexpr int kCommunicationMenu[] = {CmdConnect, CmdDisconnect, 0, CmdReadParameters, CmdSetParameters,
                                             0, CmdSetTime, CmdDataDownload, CmdStopRecord, 0, CmdStartMonitoring,
                                             CmdStopMonitoring};
inline constexpr int kEditMenu[] = {CmdEditUndo, CmdEditRedo, 0, CmdEditMark};
inline constexpr int kViewMenu[] = {CmdMeterView,     CmdRecordView, 0, CmdViewToolBar, CmdViewStatusBar, 0,
                                    CmdViewStatistics, CmdAssessment, CmdViewLiveTrend, CmdViewMarks};
inline constexpr int kHelpMenu[] = {CmdHelp, CmdRecordTrace, 0, CmdAbout};

inline constexpr std::array<MenuLayout, 5> kMainMenu{{
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&Communication", kCommunicationMenu},
    {"&View", kViewMenu},
    {"&Help", kHelpMenu},
}};

// Text of the recent-file place while the list is empty.
inline constexpr char kRecentFilePlaceholder[] = "Recent File";
