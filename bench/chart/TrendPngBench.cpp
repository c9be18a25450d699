// The plot's PNG encoding of a full memory drawn at 1920 x 1080 (32512 readings, all
// visible), beside Qt's PNG writer at zlib's fastest level on the same picture.

#include "RecordTrend.h"
#include "TrendPng.h"

#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

const QImage& Plot()
{
    static const QImage image = [] {
        std::vector<float> levels;
        std::vector<std::int64_t> stamps;
        for (int i = 0; i < 32512; ++i) {
            levels.push_back(55.0f + 15.0f * float(std::sin(i / 40.0)) + float(i % 7));
            stamps.push_back(1797235200 + 5 * i);
        }
        return RenderRecordTrend(levels, stamps, 450, 850, QSize(1920, 1080), RecordTrendSpan::All);
    }();
    return image;
}

void BM_EncodeTrendPng(benchmark::State& state)
{
    QByteArray png;
    for (auto _ : state) {
        if (!EncodeTrendPng(Plot(), png)) {
            state.SkipWithError("the encoding failed");
            return;
        }
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["bytes"] = double(png.size());
}
BENCHMARK(BM_EncodeTrendPng)->Unit(benchmark::kMillisecond);

// Qt's writer tries all five filters on every row; quality 80 is zlib level 1.
void BM_QImageWriterPng(benchmark::State& state)
{
    QByteArray png;
    for (auto _ : state) {
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!Plot().save(&buffer, "PNG", 80)) {
            state.SkipWithError("the encoding failed");
            return;
        }
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["bytes"] = double(png.size());
}
BENCHMARK(BM_QImageWriterPng)->Unit(benchmark::kMillisecond);

} // namespace
