// Record view figures at 1920 x 1080 with a full instrument memory (32512 readings): a load
// through filter, list model and chart to the painted view; a Browse that keeps about half of
// the readings; one step of each zoom list; the Statistics dock's hourly bars painted for a
// day, a full memory at 1 min (542 hours) and one at 1 h (32512 hours). Runs off screen unless
// a platform is chosen.

#include "BenchRecordViewHost.h"
#include "CDataView.h"
#include "CHourlyLeqChart.h"
#include "CTrendWave.h"
#include "DeviceTime.h"
#include "RecordForm.h"
#include "RecordListModel.h"
#include "RecordSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int kReadings = 32512;
constexpr int kIntervalSeconds = 5;
const QSize kScreen(1920, 1080);
// 1 March 2026 00:00:00 on the instrument's clock: the first day holds 17280 readings.
constexpr std::uint32_t kStart = 1772323200u;

const RecordSet &FullMemory()
{
    static const RecordSet set = [] {
        ParamBlock p{};
        p.intervalValue = kIntervalSeconds;
        p.alarmLow = 450;
        p.alarmHigh = 850;
        p.startTime = kStart;
        p.testRecords = kReadings;
        p.totalRecords = kReadings;
        RecordSet s;
        s.deviceType = 10;
        std::memcpy(s.header.data() + RecordLayout::kParamOffset, &p, sizeof p);
        s.readings.resize(kReadings);
        for (int i = 0; i < kReadings; ++i)
            s.readings[std::size_t(i)].tenths = std::uint16_t(std::round(550.0 + 150.0 * std::sin(i / 40.0) + i % 7));
        return s;
    }();
    return set;
}

struct ShownView {
    BenchRecordViewHost host;
    CDataView view{&host};
    ShownView()
    {
        view.resize(kScreen);
        view.show();
        QApplication::processEvents();
    }
};

void BM_LoadToPaintedView(benchmark::State &state)
{
    ShownView shown;
    for (auto _ : state) {
        shown.view.LoadRecords(&FullMemory());
        shown.view.repaint();
    }
    state.counters["rows"] = shown.view.ShownCount();
    // What the list keeps: a time and a level per kept reading, nothing per cell.
    state.counters["listBytes"] = double(shown.view.ShownCount()) * (sizeof(std::int64_t) + sizeof(float));
}
BENCHMARK(BM_LoadToPaintedView)->Unit(benchmark::kMillisecond);

void BM_BrowseHalf(benchmark::State &state)
{
    ShownView shown;
    shown.view.LoadRecords(&FullMemory());
    static_cast<QRadioButton *>(shown.view.Control(IdcFrom))->click();
    static_cast<QDateEdit *>(shown.view.Control(IdcFromDate))->setDate(QDate(2026, 3, 1));
    static_cast<QDateEdit *>(shown.view.Control(IdcToDate))->setDate(QDate(2026, 3, 1));
    auto *browse = static_cast<QPushButton *>(shown.view.Control(IdcBrowse));
    for (auto _ : state) {
        browse->click();
        shown.view.repaint();
    }
    state.counters["rows"] = shown.view.ShownCount();
}
BENCHMARK(BM_BrowseHalf)->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State &state)
{
    ShownView shown;
    shown.view.LoadRecords(&FullMemory());
    auto *list = static_cast<QComboBox *>(shown.view.Control(state.range(0) == 0 ? IdcXZoom : IdcYZoom));
    int entry = 0;
    for (auto _ : state) {
        entry = (entry + 1) % list->count();
        Q_EMIT list->activated(entry);
        shown.view.Chart()->repaint();
    }
}
BENCHMARK(BM_ZoomStep)->ArgName("yAxis")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HourlyBarsPaint(benchmark::State &state)
{
    std::vector<HourlyLeq> hours(std::size_t(state.range(0)));
    for (std::size_t i = 0; i < hours.size(); ++i)
        hours[i] = {std::int64_t(kStart) + std::int64_t(i) * 3600, 50.0 + double(i % 37), 60};
    CHourlyLeqChart chart;
    chart.resize(400, 200);
    chart.SetHours(std::move(hours), TimeBase::Pc);
    chart.show();
    QApplication::processEvents();
    for (auto _ : state)
        chart.repaint();
}
BENCHMARK(BM_HourlyBarsPaint)->ArgName("hours")->Arg(24)->Arg(542)->Arg(32512)->Unit(benchmark::kMillisecond);

} // namespace
