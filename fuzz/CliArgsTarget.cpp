// The companion's arguments: the date options every record command takes (TakeDateOption,
// DateOptionsConflict, DateOptionsRange), the assessment periods of stats and report
// (ParsePeriods) and the KEY=VALUE settings of set-params (EditParamBlock), on a
// never-programmed block and on the block the instrument sent.
//
// Input: the PC's clock (4 bytes), the instrument's programmed block (80 bytes), then the
// arguments, separated by NUL bytes.

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzTargets.h"

#include "AssessmentPeriods.h"
#include "CliDateOptions.h"
#include "SetParamsEdit.h"

#include <QStringList>
#include <cstring>

namespace {

void TakeDates(const QStringList &args, std::int64_t now)
{
    CliDateOptions options;
    QString error;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const qsizetype at = i;
        if (!TakeDateOption(args, i, options, QStringLiteral("stats"), error))
            continue;
        FUZZ_CHECK(i == at + 1 || (i == at && !error.isEmpty()));
        if (!error.isEmpty())
            return;
    }
    if (options.days)
        FUZZ_CHECK(*options.days >= kMinBrowseDays && *options.days <= kMaxBrowseDays);
    if (options.months)
        FUZZ_CHECK(*options.months >= kMinBrowseMonths && *options.months <= kMaxBrowseMonths);
    if (!DateOptionsConflict(options, QStringLiteral("stats")).isEmpty())
        return;
    const BrowseRange range = DateOptionsRange(options, now);
    if (options.days || options.months)
        FUZZ_CHECK(range.to == now && range.from <= now);
    if (options.from && options.to && *options.from <= *options.to)
        FUZZ_CHECK(range.from <= range.to);
}

// Periods that were taken cover the clock: every hour in one of them, each at least an hour, the
// setting's form reading back to the same periods.
void TakePeriods(const QStringList &args)
{
    for (const QString &arg : args) {
        const std::optional<AssessmentPeriods> p = ParsePeriods(arg);
        if (!p)
            continue;
        FUZZ_CHECK(ValidPeriods(*p));
        FUZZ_CHECK(ParsePeriods(PeriodsSetting(*p)) == p);
        int hours[3] = {};
        for (int h = 0; h < 24; ++h)
            ++hours[int(PeriodOfHour(h, *p))];
        for (AssessmentPeriod period : {AssessmentPeriod::Day, AssessmentPeriod::Evening, AssessmentPeriod::Night})
            FUZZ_CHECK(hours[int(period)] >= 1 && hours[int(period)] == PeriodHours(*p, period));
    }
}

// A block the dialog accepted holds only what its fields allow.
void CheckEdited(const ParamBlock &b)
{
    FUZZ_CHECK(b.address >= 1 && b.address <= 254);
    FUZZ_CHECK(b.totalRecords >= 1 && b.totalRecords <= ParamLimits::kMaxTotalRecords);
    FUZZ_CHECK(b.intervalUnit <= 2);
    FUZZ_CHECK(b.intervalValue >= 1 && b.intervalValue <= (b.intervalUnit == 2 ? 24 : 60));
    FUZZ_CHECK(b.alarmLow <= 1500 && b.alarmHigh <= 1500);
    FUZZ_CHECK(b.startMode <= 1 && b.spareWord == 0);
}

void EditParams(const QStringList &args, const ParamBlock &opened)
{
    ParamBlock block;
    if (const std::optional<QString> error = EditParamBlock(opened, args, block))
        FUZZ_CHECK(!error->isEmpty());
    else
        CheckEdited(block);
}

} // namespace

void FuzzCliArgs(FuzzInputBytes data)
{
    FuzzInput in(data);
    const std::int64_t now = in.U32();
    ParamBlock programmed = ZeroParamBlock();
    const std::span<const std::uint8_t> raw = in.Bytes(sizeof programmed);
    if (!raw.empty())
        std::memcpy(&programmed, raw.data(), raw.size());

    QStringList args;
    const std::span<const std::uint8_t> rest = in.Rest();
    for (const QByteArray &arg :
         QByteArray(reinterpret_cast<const char *>(rest.data()), static_cast<qsizetype>(rest.size())).split('\0'))
        args.append(QString::fromUtf8(arg));
    if (args.size() > 64)
        return; // a command line, not a file

    TakeDates(args, now);
    TakePeriods(args);
    EditParams(args, ZeroParamBlock());
    EditParams(args, programmed);
}
