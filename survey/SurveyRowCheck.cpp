/*
 * Turns one row of a survey table into its struct, or into a line saying what is wrong with the
 * row. Each function wraps the row in a RowReader, reads the columns by position into a local
 * struct, adds whatever rules go beyond a single column's range, and asks for the result last. A
 * bad column does not end the reading: its fault is noted and the remaining columns are still
 * read. The caller's struct is assigned only when no fault was noted, so a refused row leaves it
 * as it was.
 */
#include "SurveyRowCheck.h"

#include "SqliteStatement.h"
#include "SurveySchema.h"

#include <limits>

namespace SurveyRowCheck {

namespace {

// Given as the most of a column, it means no upper bound, and Fault then words the reason without
// one.
constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::max();

// Reads one row's columns in turn, keeping the first fault.
class RowReader
{
public:
    RowReader(const SqliteStatement &row, const char *what) : m_row(row), m_what(what) {}

    // A value that is no integer or lies outside least to most notes a fault and gives least, so
    // the caller goes on with a number in range: a snapshot of 2 is read as 0, but the row is
    // refused.
    std::int64_t Int(int column, const char *name, std::int64_t least, std::int64_t most)
    {
        const std::optional<std::int64_t> v = m_row.IfInteger(column);
        if (!v || *v < least || *v > most) {
            Fault(name, least, most);
            return least;
        }
        return *v;
    }
    // NULL is a valid answer here and notes no fault; anything else must pass Int's rule.
    std::optional<std::int64_t> OptionalInt(int column, const char *name, std::int64_t least, std::int64_t most)
    {
        if (m_row.IsNull(column))
            return std::nullopt;
        return Int(column, name, least, most);
    }
    std::int64_t Time(int column, const char *name) { return Int(column, name, SurveySchema::kFirstMs, SurveySchema::kLastMs); }
    QString Text(int column, const char *name)
    {
        if (!m_row.IsText(column)) {
            SetFault(QStringLiteral("its %1 is not a text").arg(QLatin1String(name)));
            return {};
        }
        // The limit counts UTF-8 bytes, not characters: 8193 letters of two bytes each make 16386
        // and are over the 16384 allowed. The long text is still returned, but the row is already
        // refused.
        const QString text = m_row.Text(column);
        if (text.toUtf8().size() > SurveySchema::kMaxTextBytes)
            SetFault(QStringLiteral("its %1 is longer than %2 bytes").arg(QLatin1String(name)).arg(SurveySchema::kMaxTextBytes));
        return text;
    }
    // The first fault wins because later ones may only follow from it: a to_ms that is a text is
    // read as 0, which would then also seem to end before it starts.
    void SetFault(const QString &why)
    {
        if (m_fault.isEmpty())
            m_fault = why;
    }
    // The fault, naming the row by its id (read first of every row).
    QString Result(std::int64_t id) const
    {
        // An id that is itself at fault was read as 1, so its row is named by 1 whatever it held.
        return m_fault.isEmpty() ? QString() : QStringLiteral("%1 %2: %3").arg(QLatin1String(m_what)).arg(id).arg(m_fault);
    }

private:
    void Fault(const char *name, std::int64_t least, std::int64_t most)
    {
        // The bounds choose the wording: the full span of times reads as years instead of two long
        // numbers, and a rain of 2 gives "its rain is not a whole number from 0 to 1".
        if (least == SurveySchema::kFirstMs && most == SurveySchema::kLastMs)
            SetFault(QStringLiteral("its %1 is not a time from 1970 to 2106").arg(QLatin1String(name)));
        else if (most == kAny)
            SetFault(QStringLiteral("its %1 is not a whole number of at least %2").arg(QLatin1String(name)).arg(least));
        else
            SetFault(QStringLiteral("its %1 is not a whole number from %2 to %3").arg(QLatin1String(name)).arg(least).arg(most));
    }

    const SqliteStatement &m_row;
    const char *m_what;
    QString m_fault;
};

// Upper-case digits are refused too, as the schema keeps the hash in lower case.
bool IsSha256Text(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

QString SourceFault(const SqliteStatement &row, SurveySourceInfo &source)
{
    RowReader r(row, "source");
    SurveySourceInfo s;
    // The column numbers here and in the functions below follow the order of the matching select
    // in the header; change both together.
    s.n = r.Int(0, "id", 1, kAny);
    s.name = r.Text(1, "name");
    s.kind = r.Text(2, "kind");
    if (s.kind != QLatin1String(SurveySchema::Kind::kRecording) && s.kind != QLatin1String(SurveySchema::Kind::kSession))
        r.SetFault(QStringLiteral("its kind is neither recording nor session"));
    s.sha256 = r.Text(3, "sha256");
    if (!IsSha256Text(s.sha256))
        r.SetFault(QStringLiteral("its sha256 is not 64 hex digits"));
    s.bytes = r.Int(4, "bytes", 1, kAny);
    s.snapshot = r.Int(5, "snapshot", 0, 1) == 1;
    s.addedMs = r.Time(6, "added_ms");
    s.serialNumber = r.Text(7, "serial_number");
    s.readings = r.Int(8, "readings", 0, kAny);
    s.firstMs = r.OptionalInt(9, "first_ms", SurveySchema::kFirstMs, SurveySchema::kLastMs);
    s.lastMs = r.OptionalInt(10, "last_ms", SurveySchema::kFirstMs, SurveySchema::kLastMs);
    const QString fault = r.Result(s.n);
    if (fault.isEmpty())
        source = std::move(s);
    return fault;
}

QString MarkFault(const SqliteStatement &row, SurveyMark &mark)
{
    RowReader r(row, "mark");
    SurveyMark m;
    m.n = r.Int(0, "id", 1, kAny);
    const std::optional<SurveyMarkKind> kind = SurveyMarkKindFromName(r.Text(1, "kind"));
    if (!kind)
        r.SetFault(QStringLiteral("its kind is none of excluded, residual, specific and note"));
    // Note only fills the field when the name is unknown; the fault above keeps such a mark from
    // reaching the caller.
    m.kind = kind.value_or(SurveyMarkKind::Note);
    m.fromMs = r.Time(2, "from_ms");
    m.toMs = r.Time(3, "to_ms");
    // Equal times are refused as well: to is not part of the span, so such a mark could hold no
    // reading.
    if (m.toMs <= m.fromMs)
        r.SetFault(QStringLiteral("it ends before it starts"));
    m.reason = r.Text(4, "reason");
    m.text = r.Text(5, "note");
    m.madeBy = r.Text(6, "made_by");
    m.madeMs = r.Time(7, "made_ms");
    const QString fault = r.Result(m.n);
    if (fault.isEmpty())
        mark = std::move(m);
    return fault;
}

QString CheckFault(const SqliteStatement &row, SurveyCheck &check)
{
    RowReader r(row, "check");
    SurveyCheck c;
    c.n = r.Int(0, "id", 1, kAny);
    c.timeMs = r.Time(1, "time_ms");
    c.calibrator = r.Text(2, "calibrator");
    // The narrowing to int loses nothing, since Int gives at most 2000; 940 stands for 94.0 dB.
    c.referenceTenths = int(r.Int(3, "reference", 0, kMaxLevelTenths));
    c.readingTenths = int(r.Int(4, "reading", 0, kMaxLevelTenths));
    const QString fault = r.Result(c.n);
    if (fault.isEmpty())
        check = std::move(c);
    return fault;
}

QString ConditionFault(const SqliteStatement &row, SurveyCondition &condition)
{
    RowReader r(row, "condition");
    SurveyCondition c;
    c.n = r.Int(0, "id", 1, kAny);
    c.fromMs = r.Time(1, "from_ms");
    c.toMs = r.Time(2, "to_ms");
    if (c.toMs <= c.fromMs)
        r.SetFault(QStringLiteral("it ends before it starts"));
    // NULL leaves the field as the struct starts it, so a wind not noted is not taken for a calm
    // of 0.
    if (const auto wind = r.OptionalInt(3, "wind", 0, kMaxWindTenths))
        c.windTenths = int(*wind);
    c.rain = r.Int(4, "rain", 0, 1) == 1;
    if (const auto t = r.OptionalInt(5, "temperature", -kMaxTemperatureTenths, kMaxTemperatureTenths))
        c.temperatureTenths = int(*t);
    c.invalid = r.Int(6, "invalid", 0, 1) == 1;
    c.text = r.Text(7, "note");
    const QString fault = r.Result(c.n);
    if (fault.isEmpty())
        condition = std::move(c);
    return fault;
}

} // namespace SurveyRowCheck
