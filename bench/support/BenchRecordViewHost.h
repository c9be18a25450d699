#pragma once

// The record view's host for benchmarks: it keeps the view it is given and nothing else.

#include "RecordViewHost.h"

class BenchRecordViewHost : public RecordViewHost
{
public:
    CDataView *RecordView() const override { return m_view; }
    void SetRecordView(CDataView *view) override { m_view = view; }
    bool RecordsLoaded() const override { return true; }
    void UpdateViewTitle() override {}
    QString RecordFolder() const override { return QString(); }
    QString RecordFile() const override { return QString(); }
    int TrendPos() const override { return 0; }
    void SetTrendPos(int) override {}

private:
    CDataView *m_view = nullptr;
};
