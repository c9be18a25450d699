/*
 * Decides whether a row just read from a session may be used, by holding each column against a
 * table of inclusive bounds. The tables follow the column order of the selects in the header, so
 * an entry is matched to its column by position alone, and a select and its table must change
 * together. Columns are tried from the id on and the first that breaks its rule ends the check.
 * The answer is a sentence for the user, empty when the row passes.
 */
#include "MonitorRowCheck.h"

#include "MonitorSchema.h"
#include "SqliteStatement.h"

#include <cstdint>
#include <limits>

namespace MonitorRowCheck {

namespace {

constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::max();
// Readers narrow level and limits to 16 bits after the check; this bound keeps that lossless.
constexpr std::int64_t kTenthsOfDb = 65535; // a level or limit as the instrument sends it: 16 bits

struct Rule {
    const char *column;
    std::int64_t least;
    std::int64_t most;
    bool mayBeNull;
};

// Column i of kSelectReadings, from the id.
constexpr Rule kReadingRules[] = {
    {"id", 1, kAny, false},
    {"pc_ms", MonitorSchema::kFirstPcMs, MonitorSchema::kLastPcMs, false},
    {"device_time", 0, std::numeric_limits<std::uint32_t>::max(), false}, // the instrument's 32-bit count
    {"level", 0, kTenthsOfDb, false},
    {"weighting", 0, 1, false},
    {"speed", 0, 1, false},
    {"low_limit", 0, kTenthsOfDb, false},
    {"high_limit", 0, kTenthsOfDb, false},
};

// Column i of kSelectEvents; the kind (column 1) is a text of its own.
constexpr Rule kEventRules[] = {
    {"id", 1, kAny, false},
    {"kind", 0, 0, false},
    {"start_ms", MonitorSchema::kFirstPcMs, MonitorSchema::kLastPcMs, false},
    {"end_ms", MonitorSchema::kFirstPcMs, MonitorSchema::kLastPcMs, true},
    {"from_reading", 0, kAny, false},
    {"to_reading", 0, kAny, true},
    {"lmax", 0, kTenthsOfDb, true},
};

// True when the value is refused. With the level's rule, 65535 passes and 65536 or a text does
// not; a NULL passes only where the rule allows it, as in end_ms.
bool Breaks(const SqliteStatement &row, int column, const Rule &rule, std::int64_t &value)
{
    if (!row.TakeInteger(column, value))
        return !rule.mayBeNull || !row.IsNull(column);
    return value < rule.least || value > rule.most;
}

QString Fault(const char *what, const SqliteStatement &row, const Rule &rule)
{
    // The lowest 64-bit number is written as -kAny - 1 because its positive counterpart would
    // overflow. A from_reading of -1 in event 3 gives "event 3: its from_reading is not a whole
    // number from 0 up".
    const QString range = rule.least == -kAny - 1 ? QStringLiteral("a whole number")
                          : rule.most == kAny    ? QStringLiteral("a whole number from %1 up").arg(rule.least)
                                                 : QStringLiteral("a whole number from %1 to %2").arg(rule.least).arg(rule.most);
    // The row's id is an integer whatever the file holds: SQLite keeps no other as a row id.
    return QStringLiteral("%1 %2: its %3 is not %4%5")
        .arg(QString::fromLatin1(what))
        .arg(row.Int(0))
        .arg(QString::fromLatin1(rule.column), range, rule.mayBeNull ? QStringLiteral(" nor empty") : QString());
}

} // namespace

QString ReadingFault(const SqliteStatement &row, ReadingValues &values)
{
    // Rule and value share one index, so a rule added without widening ReadingValues must not
    // compile.
    static_assert(std::size(kReadingRules) == std::tuple_size_v<ReadingValues>);
    // On a fault the values after the bad column are not filled in, so callers use them only when
    // the result is empty.
    for (int column = 0; column < int(std::size(kReadingRules)); ++column)
        if (Breaks(row, column, kReadingRules[column], values[std::size_t(column)]))
            return Fault("reading", row, kReadingRules[column]);
    return {};
}

QString EventFault(const SqliteStatement &row)
{
    for (int column = 0; column < int(std::size(kEventRules)); ++column) {
        if (column == 1) {
            // A kind that is not stored as text becomes an empty string, which matches neither
            // name and is refused.
            const QString kind = row.IsText(1) ? row.Text(1) : QString();
            if (kind != QLatin1String(MonitorSchema::Event::kGap) && kind != QLatin1String(MonitorSchema::Event::kHigh))
                return QStringLiteral("event %1: its kind is neither '%2' nor '%3'")
                    .arg(row.Int(0))
                    .arg(QLatin1String(MonitorSchema::Event::kGap), QLatin1String(MonitorSchema::Event::kHigh));
        } else if (std::int64_t value = 0; Breaks(row, column, kEventRules[column], value)) {
            return Fault("event", row, kEventRules[column]);
        }
    }
    return {};
}

} // namespace MonitorRowCheck
