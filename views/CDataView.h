#pragma once
// The record view: the readings of the record set the main frame holds, as a numbered list and
// a trend chart, with the recording's parameters beside them. A panel on the left narrows the
// readings to a date range, arranges list and chart side by side or one above the other, and
// zooms the chart. There is one record view; it lives as long as the program.
//
// Its members are defined by concern:
//   CDataView.cpp         construction, the initial update, the lists' set-up, the panel's values
//   CDataViewForm.cpp     the form's controls, made from the template's table and wired
//   CDataViewPanes.cpp    the pane layout, the Y axis across layout changes, the legend frame
//   CDataViewRecords.cpp  loading records, the date filter, Browse, zoom and selection
//   CDataViewExport.cpp   export and the copy of the trend
//   CDataViewReport.cpp   the report of the shown readings, saved as a PDF or printed
//   CDataViewSurvey.cpp   a survey's marks: figures after exclusions, bands, choosing a span

#include "AssessmentPeriods.h"
#include "AssessmentSections.h"
#include "DialogUnits.h"
#include "NoiseStats.h"
#include "ExportTables.h"
#include "ParamTexts.h"
#include "RecordBrowse.h"
#include "RecordPanes.h"
#include "SurveyContents.h"
#include "SurveyExclusion.h"
#include "SurveyFigures.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CLegendFrame;
class CMyListCtrl;
class CSpinButton;
class CTrendWave;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QMenu;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QTimer;
class RecordListModel;
class RecordStatsSum;
class RecordViewHost;
struct RecordSet;
struct SurveyReport;

class CDataView : public QWidget
{
    Q_OBJECT

public:
    explicit CDataView(RecordViewHost *host, QWidget *parent = nullptr);
    ~CDataView() override;

    // Once, before the view is first used (done on the first show when nobody called it).
    // Registers the view with the host, or refuses when another record view exists: then it
    // tells the user, destroys its window (its child frame when it has one) and returns false.
    bool OnInitialUpdate();

    // Shows a record set (the frame's; it must outlive the view or the next load). Null does
    // nothing.
    void LoadRecords(const RecordSet *records);
    const RecordSet *Records() const { return m_pRecords; }
    // Refills list and chart with the readings whose time lies in from .. to (seconds since
    // 1970 UTC, both kept; -1 for no bound).
    void ApplyFilter(std::int64_t from, std::int64_t to);
    // Rebuilds the summary text and has the host retitle the view.
    void UpdateSummary();

    // The record view's commands: CmdExport, CmdCopyTrend, CmdReport, CmdPrintReport and
    // CmdPrintPreview. False for other ids.
    bool OnCommand(int commandId);
    // Export: asks for a file and writes the two lists as they are shown (workbook or text).
    void OnExport();
    // Copy Trend To Clipboard: a picture of the whole chart.
    void OnCopyTrend();
    // The two lists as the export writes them.
    ExportTables BuildExportTables() const;
    // The same with the record rows as values (ExportTables::readings), which is how the export
    // takes them: a few bytes a reading, whichever form is chosen.
    ExportTables BuildExportReadings() const;
    // Report: asks for a file (in the folder last saved into) and saves the report of the shown
    // readings as a PDF.
    void OnReport();
    // Print Report: the print dialog on printer, then the report onto it.
    void OnPrintReport(QPrinter &printer);
    // Print Preview: the report's pages on printer's paper (which its page set-up changes); its
    // Print button is Print Report's dialog and printing, on the paper chosen.
    void OnPrintPreview(QPrinter &printer);
    // The report of the shown readings, and drawn onto any paged device (false: not drawn).
    SurveyReport BuildReport() const;
    bool PrintReportTo(QPagedPaintDevice &device) const;

private:
    // Print Report's steps, shared with the preview: the report's paper and name on printer; the
    // print dialog over parent (with the report's pages to choose from), then the pages chosen
    // printed or, printed to a file, written by the writing rule. False: cancelled.
    void SetUpReportPrinter(QPrinter &printer, const SurveyReport &report) const;
    bool PrintThroughDialog(QPrinter &printer, const SurveyReport &report, QWidget *parent);

public:
    // The day, evening and night periods the statistics are summed over; the figures follow.
    void SetAssessmentPeriods(const AssessmentPeriods &periods);
    const AssessmentPeriods &Periods() const { return m_periods; }
    // The settings the shown readings are assessed under, and a survey's residual and specific
    // spans (none for a recording); the assessments follow, made once per change.
    void SetAssessmentSettings(const AssessmentSettings &settings);
    const AssessmentSettings &AssessmentSettingsInUse() const { return m_assessmentSettings; }
    void SetRatingSpans(const RatingSpans &spans);
    // The shown readings' assessments, as the Statistics dock lists them.
    const std::vector<AssessmentSection> &Assessments() const { return m_assessments; }
    // The shown readings (their gaps among them) as a survey of the record file.
    SurveyReadings ShownSurvey() const;

    // The panel's actions, as its controls call them.
    void OnBrowse();
    void OnXZoom(int entry);
    void OnYZoom(int entry);
    // A double-click on row of the record list: the chart selects that reading.
    void OnRecordListDoubleClick(int row);
    // The chart's double-click report: the record list selects and shows that row.
    void OnChartDoubleClick(int series, int record);
    // Moves the list and chart panes by the arrangement and the client size.
    void LayOutPanes();

    // State, for the frame, the export and tests.
    QWidget *Control(int id) const;
    CTrendWave *Chart() const { return m_pChart; }
    QTableView *RecordList() const { return m_pRecordList; }
    const RecordListModel &RecordRows() const { return *m_pRows; }
    CMyListCtrl *ParamList() const { return m_pParamList; }
    int RecordCount() const { return m_nRecordCount; }
    int ShownCount() const { return m_nShownCount; }
    float YMaximum() const { return m_fYMax; }
    float YMinimum() const { return m_fYMin; }
    int VisibleWidthBase() const { return m_nWidthBase; }
    const QString &BrowseText() const { return m_strBrowse; }
    const QString &SummaryText() const { return m_strSummary; }
    const QString &ExportPath() const { return m_strExportPath; }
    const QString &ReportPath() const { return m_strReportPath; }
    // Statistics of the shown readings (none while nothing is shown), the alarm limits they were
    // counted against (of each reading, by its place among the readings shown, gaps left out),
    // and the first pair in dB: a recording's only one.
    const std::optional<NoiseStats> &Statistics() const { return m_stats; }
    const AlarmLimitSteps &StatisticsLimits() const { return m_statsLimits; }
    float LowLimit() const { return m_fLowLimit; }
    float HighLimit() const { return m_fHighLimit; }
    // The alarm limits of the shown rows (gaps included), by their places in the list.
    const AlarmLimitSteps &ShownLimits() const { return m_shownLimits; }
    void SetExportPath(const QString &path) { m_strExportPath = path; }
    QSize FormSize() const;
    QSize sizeHint() const override;
    // The least size that keeps the chart's smallest plot beside the left panel (the lists give
    // way, the panel scrolls): the frame keeps this much room for the view.
    QSize minimumSizeHint() const override;

    // A survey's contents over the readings (none: a recording or a session, the next load
    // clears them): the statistics leave out the excluded readings and say what was left out, the
    // residual and specific spans get their own figures, and the trend draws every span as a
    // band. Recomputed at once, without reloading list or trend.
    // The export writes the readings outside exclusions with the marks as a sheet, the report
    // is the survey's.
    void SetSurvey(std::optional<SurveyContents> contents);
    bool ShowsSurvey() const { return m_surveySpans.has_value(); }
    const std::optional<SurveyFigures> &ShownSurveyFigures() const { return m_surveyFigures; }
    // The rows chosen on the trend (a drag with Shift held; end <= first: none), and the time
    // they cover: from the first one's time to one interval after the last one's, in ms.
    std::pair<int, int> ChosenRows() const { return m_chosen; }
    void ChooseRows(int first, int end);
    std::optional<std::pair<std::int64_t, std::int64_t>> ChosenSpanMs() const;
    // The chosen span's menu: Exclude..., Residual, Specific, Note... (disabled without a span).
    void FillSpanMenu(QMenu &menu);
    // Marks the chosen span as kind (an exclusion asks its reason, a note its text; cancelling
    // asks nothing more): markAsked carries the mark.
    void MarkChosenSpan(SurveyMarkKind kind);
    // Scrolls the trend to the first row at or after ms (ms since 1970 UTC) and selects it there
    // and in the list; false when no row is.
    bool GoToTime(std::int64_t ms);

Q_SIGNALS:
    // A span was marked on the trend; the frame writes it (or offers to make a survey first).
    void markAsked(const SurveyMark &mark);
    // The summary text changed (after every load and Browse).
    void summaryChanged(const QString &summary);
    // The shown readings changed, and with them their statistics; of many readings, again once
    // they are summed (Statistics() is empty in between).
    void statisticsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The parameter list's titles and rows, as the export writes them.
    void AddParameterRows(ExportTables &tables) const;
    void CreateControls();
    QWidget *CreateControl(int index);
    void CreateChannelBoxes();
    void SetUpRecordList();
    void SetRecordColumns();
    void SetUpParamList();
    void ShowChannelBoxes();
    void ApplyDateRadioRule();
    void ApplyEnableRule();
    // "Take the values from the controls"; with checkNumbers the two number fields are checked
    // as the form checks them (a message for each bad one); without, only numbers are taken.
    void TakeValues(bool checkNumbers);
    // "Put the values into the controls".
    void PutValues();
    void StepNumber(QLineEdit *edit, int delta, int low, int high);
    BrowseOption DateOption() const;
    void OnArrangementClicked(bool storeOrientation);
    void OnNodeTagClicked();
    void OnChannelBoxClicked();
    void ApplyYAxis();
    void ComputeStatistics();
    void ComputeAssessments();
    // What the assessments leave out and rate: a survey's excluded, residual and specific spans
    // (its marks and conditions); a recording's rating spans as set.
    std::vector<TimeSpan> AssessedExclusions() const;
    RatingSpans AssessedRatingSpans() const;
    void OnStatisticsSlice();
    void DropStatisticsSum();
    // ComputeStatistics for a survey: its readings outside exclusions.
    void ComputeSurveyStatistics();
    void ShowSurveyFacts();
    void ShowSurveyBands();
    void OnSpanChosen(int first, int end);
    void OnChartContextMenu(const QPoint &globalPos);
    void ShowSeries();
    QSize ChartLeastSize() const;
    int PanelScrollBarWidth() const;
    int LegendPitchNow() const;
    void FitLegendFrame();

    RecordViewHost *m_pHost; // not owned; outlives the view
    DialogUnits m_units{0, 0};
    QFont m_viewFont;

    std::map<int, QWidget *> m_controls;
    QButtonGroup *m_pDateGroup = nullptr;
    QButtonGroup *m_pArrangeGroup = nullptr;
    QLineEdit *m_pDays = nullptr;
    QLineEdit *m_pMonths = nullptr;
    CSpinButton *m_pDaysSpin = nullptr;
    CSpinButton *m_pMonthsSpin = nullptr;
    QDateEdit *m_pFromDate = nullptr;
    QDateEdit *m_pToDate = nullptr;
    QPushButton *m_pBrowse = nullptr;
    QCheckBox *m_pShowList = nullptr;
    QCheckBox *m_pShowTrend = nullptr;
    QComboBox *m_pXZoom = nullptr;
    QComboBox *m_pYZoom = nullptr;
    QCheckBox *m_pNodeTag = nullptr;
    CLegendFrame *m_pLegendFrame = nullptr;
    QFrame *m_pPaneFrame = nullptr;
    QScrollArea *m_pPanelScroll = nullptr; // holds m_pPanel: the panel's controls, in form places
    QWidget *m_pPanel = nullptr;
    std::vector<QCheckBox *> m_channelBoxes; // in id order, 1071 .. 1078
    QTableView *m_pRecordList = nullptr;
    RecordListModel *m_pRows = nullptr;
    CMyListCtrl *m_pParamList = nullptr;
    CTrendWave *m_pChart = nullptr;

    // The record set and what the view keeps of it.
    const RecordSet *m_pRecords = nullptr;
    int m_nRecordCount = 0;
    int m_nShownCount = 0;
    int m_nDevType = 10;
    int m_nChannels = 0;

    // The values of the panel's controls.
    int m_nDays = 1;
    int m_nMonths = 1;
    QDate m_fromDate;
    QDate m_toDate;
    int m_nOrientation = 0;
    bool m_bListOn = true;
    bool m_bTrendOn = true;
    bool m_bNodeTag = false;

    std::optional<NoiseStats> m_stats;
    // The statistics of many rows, summed a slice at a time while the window answers input.
    std::unique_ptr<RecordStatsSum> m_pStatsSum;
    QTimer *m_pStatsTimer = nullptr;
    std::optional<SurveyContents> m_surveyContents;
    std::optional<std::vector<SurveySpan>> m_surveySpans;
    std::optional<SurveyFigures> m_surveyFigures;
    std::pair<int, int> m_chosen{0, 0};
    AssessmentPeriods m_periods;
    AssessmentSettings m_assessmentSettings;
    RatingSpans m_ratingSpans;
    std::vector<AssessmentSection> m_assessments;
    AlarmLimitSteps m_shownLimits;
    AlarmLimitSteps m_statsLimits;
    float m_fLowLimit = 0.0f;
    float m_fHighLimit = 0.0f;
    float m_fYMax = 0.0f;
    float m_fYMin = 0.0f;
    int m_nWidthBase = 0;
    ParamTexts m_paramTexts;
    QString m_strIdent;
    QString m_strBrowse;
    QString m_strSummary;
    QString m_strExportPath;
    QString m_strReportPath;
    QString m_strSaveFolder; // where Export or Report saved last; kept across loads
    bool m_bInitialUpdateDone = false;
    bool m_bOnceDone = false;
};
