// A record file as the record view opens it: ReadRecordFile, DecodeRecords with its repair of
// over-range readings, the parameter list, the record list's texts, the Browse narrowing of
// the view, the export's tables and the statistics of what it keeps. The downloaded buffer takes the same decoder,
// so the file's bytes are decoded as a download buffer too.
//
// Input: 16 bytes of date controls (option, days, months, from and to dates, now), then the file.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include "CTestCtrl.h"
#include "NoiseStats.h"
#include "ParamTexts.h"
#include "RecordBrowse.h"
#include "RecordExport.h"
#include "RecordFile.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr float kOverRange = 200.0f; // what DecodeRecords takes for the instrument's mark

struct DateControls {
    BrowseOption option;
    int days;
    int months;
    QDate from;
    QDate to;
    std::int64_t now;
};

DateControls TakeDateControls(FuzzInput &in)
{
    const std::span<const std::uint8_t> raw = in.Bytes(16);
    std::array<std::uint8_t, 16> b{};
    std::copy(raw.begin(), raw.end(), b.begin());
    DateControls c;
    c.option = static_cast<BrowseOption>(b[0] % 4);
    // The spin boxes hold 1..300 days and 1..30 months; the arithmetic takes a little beyond.
    c.days = b[1] | (b[2] & 1) << 8;
    c.months = b[3] % 64;
    // The date pickers: years 1970..2100.
    c.from = QDate(1970 + (b[4] | b[5] << 8) % 131, 1 + b[6] % 12, 1 + b[7] % 31);
    c.to = QDate(1970 + (b[8] | b[9] << 8) % 131, 1 + b[10] % 12, 1 + b[11] % 31);
    if (!c.from.isValid())
        c.from = QDate(c.from.year(), c.from.month(), 1);
    if (!c.to.isValid())
        c.to = QDate(c.to.year(), c.to.month(), 1);
    // The PC's clock: 1970 .. 2106.
    c.now = static_cast<std::int64_t>(b[12] | b[13] << 8 | b[14] << 16 | static_cast<std::uint32_t>(b[15]) << 24);
    return c;
}

void CheckDecoded(const RecordSet &set, std::span<const std::uint8_t> buffer)
{
    if (buffer.size() < RecordLayout::kHeaderSize) {
        FUZZ_CHECK(set.readings.empty());
        return;
    }
    const std::size_t room = (buffer.size() - RecordLayout::kHeaderSize) / 2;
    FUZZ_CHECK(set.readings.size() <= std::min<std::size_t>(BufferTestRecords(buffer), room));
    // After the repair no over-range mark is left, unless no reading at all was in range.
    const bool anyValid = std::any_of(set.readings.begin(), set.readings.end(),
                                      [](const RecordEntry &e) { return e.Level() < kOverRange; });
    if (anyValid)
        for (const RecordEntry &e : set.readings)
            FUZZ_CHECK(e.Level() >= 0.0f && e.Level() < kOverRange);
}

void CheckStats(const NoiseStats &s, const KeptReadings &kept)
{
    FUZZ_CHECK(s.count == static_cast<int>(kept.levels.size()));
    const auto [low, high] = std::minmax_element(kept.levels.begin(), kept.levels.end());
    FUZZ_CHECK(s.lmin == *low && s.lmax == *high);
    FUZZ_CHECK(s.lmin <= s.l95 && s.l95 <= s.l90 && s.l90 <= s.l50 && s.l50 <= s.l10 && s.l10 <= s.l5
               && s.l5 <= s.lmax);
    // An energy mean lies between the extremes (a little slack for rounding).
    FUZZ_CHECK(s.leq >= s.lmin - 0.01 && s.leq <= s.lmax + 0.01);
    // (A low limit above the high one lets a reading be beyond both.)
    FUZZ_CHECK(s.aboveHigh.count <= s.count && s.belowLow.count <= s.count);
    int hourly = 0;
    for (std::size_t i = 0; i < s.hourly.size(); ++i) {
        hourly += s.hourly[i].count;
        FUZZ_CHECK(s.hourly[i].count > 0);
        FUZZ_CHECK(i == 0 || s.hourly[i - 1].start < s.hourly[i].start);
    }
    FUZZ_CHECK(hourly == s.count);
}

// What the record view shows of a decoded set under the date controls.
void ShowRecords(const RecordSet &set, const DateControls &c)
{
    const ParamBlock params = set.Params();
    ParamTexts texts;
    BuildParamTexts(texts, &params, set.deviceType);
    for (int row : ParamRowsOf(set.deviceType))
        FUZZ_CHECK(!ParamRowTitle(row).isEmpty());

    const BrowseRange range = BrowseRangeOf(c.option, c.days, c.months, c.from, c.to, c.now);
    FUZZ_CHECK(!range.text.isEmpty());
    const KeptReadings kept = KeepReadings(set, range.from, range.to);
    FUZZ_CHECK(kept.times.size() == kept.levels.size());
    FUZZ_CHECK(kept.times.size() <= std::min<std::size_t>(params.testRecords, set.readings.size()));
    // A recording's times are its wall clock: held against the range's wall-clock bounds.
    const std::int64_t from = BoundOnClock(range.from, kept.base), to = BoundOnClock(range.to, kept.base);
    for (std::int64_t t : kept.times)
        FUZZ_CHECK(InBrowseRange(t, from, to));

    // The list's rows: the first and the last few are enough to reach every text path.
    const std::size_t n = kept.times.size();
    for (std::size_t i = 0; i < n; i = (i == 15 && n > 32) ? n - 16 : i + 1) {
        FUZZ_CHECK(!RecordPlaceText(static_cast<int>(i) + 1).isEmpty());
        FUZZ_CHECK(!RecordTimeText(kept.times[i], kept.base).isEmpty());
        FUZZ_CHECK(!RecordLevelText(kept.levels[i]).isEmpty());
    }

    // The export's tables hold the same rows, numbered among themselves, and every record
    // cell but the time is a number the workbook takes.
    const ExportTables tables = RecordExportTables(set, range.from, range.to);
    FUZZ_CHECK(tables.records.rows.size() == n);
    for (std::size_t i = 0; i < n; i = (i == 15 && n > 32) ? n - 16 : i + 1) {
        const QStringList &row = tables.records.rows[i];
        FUZZ_CHECK(row.size() == tables.records.titles.size() && row[0] == RecordPlaceText(static_cast<int>(i) + 1));
        for (qsizetype column = 0; column < row.size(); ++column)
            FUZZ_CHECK(column == ExportSheets::kTextColumn || ExportNumber(row[column]).has_value());
    }

    const std::optional<NoiseStats> stats =
        ComputeNoiseStats(kept.times, kept.levels, static_cast<int>(IntervalSeconds(params)),
                          float(params.alarmLow) / 10.0f, float(params.alarmHigh) / 10.0f, {}, kept.base);
    FUZZ_CHECK(stats.has_value() == (n > 0));
    if (stats)
        CheckStats(*stats, kept);
}

} // namespace

void FuzzRecordFile(FuzzInputBytes data)
{
    FuzzInput in(data);
    const DateControls controls = TakeDateControls(in);
    const std::span<const std::uint8_t> file = in.Rest();

    QByteArray bytes(reinterpret_cast<const char *>(file.data()), static_cast<qsizetype>(file.size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    const int deviceType = ReadRecordFile(buffer, device);
    if (deviceType == 0) {
        FUZZ_CHECK(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    } else {
        FUZZ_CHECK(deviceType == kNoiseLoggerType);
        const std::size_t present = (std::min(file.size(), RecordLayout::kMaxFileSize) - RecordLayout::kHeaderSize) / 2;
        FUZZ_CHECK(BufferTestRecords(buffer) <= std::min<std::size_t>(present, RecordLayout::kMaxFileRecords));
        RecordSet set;
        DecodeRecords(buffer, set, deviceType);
        CheckDecoded(set, buffer);
        FUZZ_CHECK(set.Count() == BufferTestRecords(buffer));
        ShowRecords(set, controls);
    }

    // The same bytes as a download buffer, which nothing has checked.
    RecordSet downloaded;
    DecodeRecords(file, downloaded, kNoiseLoggerType);
    CheckDecoded(downloaded, file);
    if (file.size() >= RecordLayout::kHeaderSize)
        ShowRecords(downloaded, controls);
}
