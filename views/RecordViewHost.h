#pragma once
// What the record view needs from the program around it (the main frame): whether records are
// loaded, the view title it keeps, the arrangement setting it remembers, and the one record
// view it registers with. Everything runs on the UI thread.

#include <QString>

class CDataView;

class RecordViewHost
{
public:
    virtual ~RecordViewHost() = default;

    // m_pRecordView: the program's one record view, or null before it is first shown. The view
    // registers itself in its initial update and never unregisters.
    virtual CDataView *RecordView() const = 0;
    virtual void SetRecordView(CDataView *view) = 0;

    // m_bRecordLoaded: a record file or a download has been loaded into the record view.
    virtual bool RecordsLoaded() const = 0;
    // The title of the view in front: "Record[name]" once records are loaded.
    virtual void UpdateViewTitle() = 0;

    // The record folder and the record file last opened or saved (m_strRecordFile): the export
    // proposes its file name from them.
    virtual QString RecordFolder() const = 0;
    virtual QString RecordFile() const = 0;

    // The setting "TrendPos": 0 lists beside the chart ("Horizontal"), 1 above it ("Vertical").
    virtual int TrendPos() const = 0;
    virtual void SetTrendPos(int orientation) = 0;
};
