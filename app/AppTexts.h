/*
 * Holds the wording the program shows, together with the file extensions, file-name patterns and
 * view indexes that go with it. The strings are inline constexpr arrays, so any number of sources
 * can include the header without defining them twice. Texts with %s, %lld or %04X are printf-style
 * formats: the caller must pass arguments of matching type in the order they stand, because
 * nothing here checks them. Plain ASCII texts can be read through QLatin1String; kAboutText can
 * not.
 */
#pragma once
// The program's own texts, by string number where the program has one.

namespace AppTexts {
// Also the caption CLumoApp sets for prompts, and the start of the help window's title.
inline constexpr char kAppTitle[] = "Orvelin Communication Tool";
// The comma lies outside Latin-1, so CAboutDlg reads this with QString::fromUtf8; QLatin1String
// would show its three UTF-8 bytes as three characters.
inline constexpr char kAboutText[] = "Orvelin，V2.1"; // full-width comma
inline constexpr char kAboutCaption[] = "About";
inline constexpr char kToolBarTitle[] = "Standard";                // string 124
inline constexpr char kAskExit[] = "Are you sure to exit?";         // string 609
inline constexpr char kLinkConnected[] = "Connected";              // string 613
inline constexpr char kLinkDisconnected[] = "Disconnected";        // string 614
// With "A" and "B" this reads "A:Connected<B>"; swapped arguments would still format without an
// error.
inline constexpr char kPaneConnected[] = "%s:Connected<%s>";       // string 615
inline constexpr char kPaneNoDevice[] = "No device";               // string 616
inline constexpr char kSetTimeOk[] = "Set the time OK";            // string 622
inline constexpr char kSetTimeFailed[] = "Communication failure,can not set the time!"; // string 623
inline constexpr char kIdleMessage[] = "Ready";
// The status bar pane shown while the program talks to the simulated instrument.
inline constexpr char kSimulatorPane[] = "SIMULATED INSTRUMENT";
// Its shorter form, while the whole one would cut the record summary beside it.
inline constexpr char kSimulatorPaneShort[] = "SIMULATED";
// The switch and the variable are spelled out here, so renaming kDemoSwitch means changing this
// text too.
inline constexpr char kSimulatorTip[] =
    "Started with --demo or ORVELIN_BRIDGE=sim or sim-chip: the readings come from a simulated ZN-504, not from a logger.";

inline constexpr char kConnectedOk[] = "Connected to the device: OK";
inline constexpr char kNoValidDevice[] = "Not found a valid device!";
inline constexpr char kNoParameters[] = "Instrument has no parameters, \nit may be a new device!";
inline constexpr char kMeterRecording[] = "The meter is recording data...";
inline constexpr char kPressButton[] = "To recording data,you must press the button on the meter.";
inline constexpr char kSamplingNoSetTime[] = "The instrument is doing sampling work,\ncan not set the time!";
inline constexpr char kAskStopRecording[] = "Are you sure to stop recording?";
inline constexpr char kNotRecording[] = "The instrument is not recording,\nyou do not need to stop!";
inline constexpr char kAskDownload[] = "Are you sure to download data?";
inline constexpr char kNoDataRecord[] = "No data record,you cannot download!";

inline constexpr char kOpenRecordTitle[] = "Open Record File";
// Kept without a dot, because the filters supply "*." themselves: kRecordFilter filled with it
// gives "Record File (*.WRec)".
inline constexpr char kRecordExtension[] = "WRec";
inline constexpr char kRecordFilter[] = "Record File (*.%s)";
inline constexpr char kCannotOpen[] = "File:%s\nCan not be opened!";
inline constexpr char kFileCutShort[] = "File:%s\n%s"; // the path, then ShortRecordFileText
inline constexpr char kRecordTitle[] = "%s[%s]";
// Record files, monitoring sessions and surveys all open in the record view.
inline constexpr char kOpenFilter[] =
    "Record Files (*.%s *.%s *.%s);;Record File (*.%s);;Monitoring Session (*.%s);;Survey (*.%s)";

// Surveys.
inline constexpr char kSurveyExtension[] = "WSur";
inline constexpr char kSurveyFilter[] = "Survey (*.%s)";
inline constexpr char kSaveSurveyTitle[] = "Save Survey As";
inline constexpr char kOfferSurvey[] =
    "Marks are kept in a survey, beside the readings they mark.\n"
    "Save this file as a survey (Save Survey As...) and mark it there?";
inline constexpr char kSaveFileFirst[] = "The readings come from no file yet: save them first, then mark them.";
inline constexpr char kSurveySaved[] = "File:%s\nSurvey Saved.";
inline constexpr char kSurveyNotSaved[] = "File:%s\nThe survey can not be saved!";
inline constexpr char kMarkNotSaved[] = "The mark can not be kept in the survey:\n%s";
inline constexpr char kMarkFrom[] = "Mark from (YYYY-MM-DD HH:MM:SS, local time):";
// The end is exclusive: a mark from 10:00:00 to 10:05:00 leaves out a reading at 10:05:00, so a
// following mark can start there without overlap.
inline constexpr char kMarkTo[] = "Mark to (YYYY-MM-DD HH:MM:SS, local time, not included):";
inline constexpr char kMarkKind[] = "Mark as: exclude, residual, specific or note?";
inline constexpr char kMarkEditReason[] = "Reason:";
inline constexpr char kMarkEditNote[] = "Note:";
inline constexpr char kMarkBadTime[] = "The mark can not be made:\n%s";

// Cable traces.
inline constexpr char kTraceExtension[] = "trace";
inline constexpr char kTraceFilter[] = "Cable Trace (*.%s)";
inline constexpr char kTraceTitle[] = "Record a Cable Trace";
// The dot is part of the pattern: "X" and kTraceExtension give "Cable-X.trace".
inline constexpr char kTraceName[] = "Cable-%s.%s";
// Repeats the wording of kTraceTitle, so the two must change together. The trace ends on closing
// because CLumoApp::ExitInstance calls StopTrace.
inline constexpr char kTraceAbout[] =
    "A cable trace records every exchange with the instrument, byte for byte, with its timing,\n"
    "until you choose Record a Cable Trace again or close the program.\n\n"
    "It holds what the instrument sends: its serial number and the test name among it.\n"
    "Send it only to whom you would show them.";
inline constexpr char kTracePane[] = "Recording trace: %s";
inline constexpr char kTraceSaved[] = "The cable trace was saved:\n%s";
inline constexpr char kTraceCannotSave[] = "File:%s\nThe cable trace can not be saved!";
// Environment: a trace from start-up to the end (ORVELIN_TRACE=FILE).
inline constexpr char kTraceVariable[] = "ORVELIN_TRACE";

// Monitoring sessions.
inline constexpr char kMonitorExtension[] = "WMon";
inline constexpr char kMonitorFilter[] = "Monitoring Session (*.%s)";
inline constexpr char kStartMonitoringTitle[] = "Start Monitoring";
inline constexpr char kMonitorName[] = "Monitor-%s.%s";
// Case matters to QDateTime: MM is the month, mm the minutes, so 14:07 ends the stamp with 1407.
// There are no seconds, so two stamps taken within one minute are equal.
inline constexpr char kMonitorNameStamp[] = "yyyyMMdd-HHmm"; // local time, QDateTime's format
// %lld needs a 64-bit long long; a plain int must be cast before it is passed.
inline constexpr char kMonitorPane[] = "Monitoring: %lld readings";
// For a count of exactly one; it takes the same argument as the plural form, so only the format
// has to be switched.
inline constexpr char kMonitorPaneOne[] = "Monitoring: %lld reading";
inline constexpr char kMonitorNoParameters[] = "Communication failure,can not start monitoring!";
inline constexpr char kMonitorCannotSave[] = "File:%s\nCan not be saved!";
inline constexpr char kMonitorWriteFailed[] = "File:%s\nMonitoring stopped: the session can not be written!";
inline constexpr char kMonitorCloseFailed[] = "File:%s\nThe end of the session can not be written!";
// Each number becomes at least four upper-case hex digits, padded with zeros: 0x1a gives 001A.
inline constexpr char kDevicePattern[] = "HID#VID_%04X&PID_%04X";

// Names of the two views by index (m_nActiveView).
inline constexpr const char *kViewNames[] = {"Meter", "Record"};
// The two indexes must follow the order of kViewNames, where entry 0 is "Meter" and entry 1 is
// "Record".
inline constexpr int kMeterViewIndex = 0;
inline constexpr int kRecordViewIndex = 1;
} // namespace AppTexts
