/*
 * Turns the contents and figures of a survey file's report into rows of text ready for the page.
 * The table builders read a finished SurveyReport, set the column titles first and then add rows,
 * so a report without a survey file yields titles with no rows under them. Times, tenths of a unit
 * and levels go through the small formatters at the top, so each kind of value looks alike in the
 * tables built here. Column order is part of the contract with the layout, which assigns widths by
 * place and splits the last column off the sources.
 */
#include "SurveyFileReportRows.h"

#include "DeviceTime.h"
#include "IsolatedText.h"
#include "RecordRowTexts.h"
#include "SurveyMarkRows.h"

#include <algorithm>

namespace {

const QString kNone = QStringLiteral("-");

// Rounds down to whole seconds on both sides of 1970, where plain integer division would round
// negative times up: -1 ms becomes second -1, -1000 ms stays -1 and -1001 ms becomes -2.
QString MsText(std::int64_t ms) { return RecordTimeText(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000), TimeBase::Pc); }

// The stored values are whole tenths, so 943 with " dB" reads "94.3 dB"; the unit brings its own
// leading space.
QString Tenths(int tenths, const char *unit)
{
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1String(unit);
}

// Only a positive value needs a sign put in front: 3 gives "+0.3 dB", -3 already carries its minus
// and 0 stays "0.0 dB".
QString Signed(int tenths) { return (tenths > 0 ? QStringLiteral("+") : QString()) + Tenths(tenths, " dB"); }

QString Level(double level) { return QString::number(level, 'f', 1); }

} // namespace

std::vector<StatsRow> SurveyFactRows(const SurveyReport &report)
{
    std::vector<StatsRow> rows;
    if (!report.contents)
        return rows;
    const SurveyFacts &f = report.contents->facts;
    // An empty text becomes a dash, so that a field left blank is still listed; the dash is ours
    // and is not isolated.
    const auto add = [&rows](const char *title, const QString &text) {
        rows.push_back({QString::fromLatin1(title), text.isEmpty() ? kNone : IsolatedText(text)});
    };
    add("Title", f.title);
    add("Site", f.site);
    add("Client", f.client);
    add("Operator", f.operatorName);
    add("Purpose", f.purpose);
    add("Notes", f.notes);
    rows.push_back({QStringLiteral("Made"), MsText(f.createdMs)});
    rows.push_back({QStringLiteral("Changed"), MsText(f.changedMs)});
    // Statistics are absent when there was nothing to count, which is shown as 0 readings rather
    // than as a dash.
    rows.push_back({QStringLiteral("All Readings"), QString::number(report.allStats ? report.allStats->count : 0)});
    rows.push_back({QStringLiteral("Readings After Exclusions"), QString::number(report.stats ? report.stats->count : 0)});
    if (report.figures) {
        rows.push_back({QStringLiteral("Excluded"), QString::number(report.figures->excludedCount)});
        rows.push_back({QStringLiteral("Time Excluded"), StatsDurationText(report.figures->excludedSeconds)});
    }
    return rows;
}

// Keep the name first and the hash last: the layout takes those two by position to print the
// hashes in a table of their own.
ReportTable SurveySourceRows(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Source"), QStringLiteral("Kind"),  QStringLiteral("Serial"), QStringLiteral("First"),
                    QStringLiteral("Last"),   QStringLiteral("Readings"), QStringLiteral("SHA-256")};
    if (!report.contents)
        return table;
    // The first and last times are optional, and a source without them gets dashes instead of a
    // date in 1970.
    for (const SurveySourceInfo &s : report.contents->sources)
        table.rows.push_back({IsolatedText(s.name), s.snapshot ? s.kind + QStringLiteral(" (snapshot)") : s.kind,
                              IsolatedText(s.serialNumber), s.firstMs ? MsText(*s.firstMs) : kNone,
                              s.lastMs ? MsText(*s.lastMs) : kNone, QString::number(s.readings), s.sha256});
    return table;
}

ReportTable SurveyCheckRows(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Time"), QStringLiteral("Calibrator"), QStringLiteral("Reference"),
                    QStringLiteral("Reading"), QStringLiteral("Difference")};
    if (!report.contents)
        return table;
    // Sorted as a copy, since the report is read-only here. The stable sort leaves checks made at
    // the same millisecond in the order the file holds them.
    std::vector<SurveyCheck> checks = report.contents->checks;
    std::stable_sort(checks.begin(), checks.end(), [](const SurveyCheck &a, const SurveyCheck &b) { return a.timeMs < b.timeMs; });
    // The difference is reading less reference: 943 read against 940 shows "+0.3 dB", so a plus
    // means the instrument reads high.
    for (const SurveyCheck &c : checks)
        table.rows.push_back({MsText(c.timeMs), c.calibrator.isEmpty() ? kNone : IsolatedText(c.calibrator),
                              Tenths(c.referenceTenths, " dB"), Tenths(c.readingTenths, " dB"),
                              Signed(c.readingTenths - c.referenceTenths)});
    return table;
}

QStringList SurveyDriftLines(const SurveyReport &report)
{
    QStringList lines;
    if (!report.contents)
        return lines;
    const std::optional<int> drift = SurveyDriftTenths(report.contents->checks);
    if (!drift)
        return lines;
    lines << QStringLiteral("Drift: %1").arg(Signed(*drift));
    // The sign does not matter for the warning, and a drift exactly at the limit does not raise
    // it.
    if (std::abs(*drift) > kSurveyDriftWarningTenths)
        lines << QStringLiteral("Warning: the drift exceeds %1; the levels may not be trusted to that margin.")
                     .arg(Tenths(kSurveyDriftWarningTenths, " dB"));
    return lines;
}

ReportTable SurveyConditionRows(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Wind"), QStringLiteral("Rain"),
                    QStringLiteral("Temperature"), QStringLiteral("Invalid"), QStringLiteral("Note")};
    if (!report.contents)
        return table;
    // Wind and temperature are optional; a dash tells a value nobody noted from a measured 0.0.
    for (const SurveyCondition &c : report.contents->conditions)
        table.rows.push_back({MsText(c.fromMs), MsText(c.toMs), c.windTenths ? Tenths(*c.windTenths, " m/s") : kNone,
                              c.rain ? QStringLiteral("yes") : QStringLiteral("no"),
                              c.temperatureTenths ? Tenths(*c.temperatureTenths, " °C") : kNone,
                              c.invalid ? QStringLiteral("yes") : QStringLiteral("no"), IsolatedText(c.text)});
    return table;
}

ReportTable SurveyMarkTable(const SurveyReport &report)
{
    ReportTable table;
    // Empty lists for a report without contents. They are named variables so that the references
    // below can bind to either side without copying the marks.
    const std::vector<SurveyMark> none;
    const std::vector<SurveyCondition> noConditions;
    const std::vector<SurveyMark> &marks = report.contents ? report.contents->marks : none;
    const std::vector<SurveyCondition> &conditions = report.contents ? report.contents->conditions : noConditions;
    SurveyMarkRows rows = MakeSurveyMarkRows(marks, kReportMarkRows, conditions);
    // The mark's number is the companion's handle; the report lists kind onwards.
    table.titles = rows.titles.mid(1);
    for (QStringList &row : rows.rows) {
        // The number goes first, so that places 4 and 5 below are the reason and the note; both
        // are text from the file.
        row.removeFirst();
        row[4] = IsolatedText(row[4]);
        row[5] = IsolatedText(row[5]);
        table.rows.push_back(std::move(row));
    }
    // Counts what the full list would hold, conditions included, because the rows above were
    // already capped: 53 entries give 50 rows and "and 3 more".
    const std::size_t all = SurveyMarkRowCount(marks, conditions);
    if (all > std::size_t(kReportMarkRows))
        table.more = QStringLiteral("and %1 more").arg(all - std::size_t(kReportMarkRows));
    return table;
}

ReportTable SurveyKindTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Span"), QStringLiteral("Readings"), QStringLiteral("Time"), QStringLiteral("Leq"),
                    QStringLiteral("L90"),  QStringLiteral("L10"),      QStringLiteral("Lmax")};
    if (!report.figures)
        return table;
    const auto add = [&table](const char *name, const SurveyKindFigures &k) {
        // A kind without statistics still shows its count and time; only the levels turn into
        // dashes.
        const bool any = k.stats.has_value();
        table.rows.push_back({QString::fromLatin1(name), QString::number(k.count), StatsDurationText(k.seconds),
                              any ? Level(k.stats->leq) : kNone, any ? Level(k.stats->l90) : kNone,
                              any ? Level(k.stats->l10) : kNone, any ? Level(k.stats->lmax) : kNone});
    };
    add("Residual", report.figures->residual);
    add("Specific", report.figures->specific);
    return table;
}
