// The texts of the report's lists and tables, and its title.

#include "CivilTime.h"
#include "HourlyLeqScale.h"
#include "SurveyReportRows.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace {

// Seconds since 1970 of a Shanghai wall-clock time.
std::int64_t Shanghai(int d, int h, int mi) { return CivilUtcSeconds(2026, 3, d, h, mi, 0) - 8 * 3600; }

// Starts from the default block and sets a one-minute interval. Alarm limits are in tenths of a
// decibel, so 450 and 850 are 45 and 85 dB. Neither copy checks a length: the serial has to fit in
// serialNumber and the name in kTestNameChars units. A text that fills its field gets no
// terminating zero.
ParamBlock Params(const char *serial, const char16_t *testName, int speed = 0, int low = 450, int high = 850)
{
    ParamBlock b = DefaultParamBlock();
    b.intervalValue = 1;
    b.intervalUnit = 1; // min
    b.sampleSpeed = std::uint8_t(speed);
    b.alarmLow = std::uint16_t(low);
    b.alarmHigh = std::uint16_t(high);
    // Clearing the field first keeps the tail of the default serial from showing behind a shorter
    // one.
    std::memset(b.serialNumber, 0, sizeof b.serialNumber);
    std::memcpy(b.serialNumber, serial, std::strlen(serial));
    for (int i = 0; i < ParamLimits::kTestNameChars; ++i)
        b.testName[i] = 0;
    for (int i = 0; testName[i] != 0; ++i)
        b.testName[i] = std::uint16_t(testName[i]);
    return b;
}

// Builds a survey with one source that covers all the times given. The levels run parallel to the
// times, and the interval is a minute whatever the spacing of the times.
SurveyReadings Readings(std::vector<std::int64_t> times, std::vector<float> levels, const ParamBlock &params)
{
    SurveyReadings s;
    s.params = params;
    s.interval = 60;
    // The size is taken here, before the times are moved away below. The two -1 stand for a source
    // without readings, which the source table shows as "-".
    s.sources.push_back({QStringLiteral("/data/rec/one.WRec"), params, int(times.size()), -1, -1});
    // The smallest and largest times are searched for because tests pass readings out of order.
    // With no times there is nothing to dereference, so the -1 values stay.
    if (!times.empty()) {
        s.sources.back().firstTime = *std::min_element(times.begin(), times.end());
        s.sources.back().lastTime = *std::max_element(times.begin(), times.end());
    }
    s.times = std::move(times);
    s.levels = std::move(levels);
    return s;
}

TEST(ReportRows, OneRowALocalDay)
{
    // The days expected are Shanghai's. 2 March 01:00 there is still 1 March 17:00 in UTC, so in
    // another zone that reading could land on the wrong day.
    TzGuard zone("Asia/Shanghai");
    // 1 March: 18:00 60 dB (day), 20:00 70 (evening). 2 March: 01:00 50 (night), 08:00 80 (day).
    // 3 March: 60 dB by day, in the evening and at night, so Lden = 66.4 (the penalties).
    // The third day comes first: days are listed in date order.
    const SurveyReport report = MakeSurveyReport(
        Readings({Shanghai(3, 8, 0), Shanghai(3, 20, 0), Shanghai(3, 23, 30), Shanghai(1, 18, 0), Shanghai(1, 20, 0),
                  Shanghai(2, 1, 0), Shanghai(2, 8, 0)},
                 {60.0f, 60.0f, 60.0f, 60.0f, 70.0f, 50.0f, 80.0f}, Params("A1", u"T")),
        QString(), AssessmentPeriods{}, 0);
    const ReportTable days = ReportDayTable(report);
    EXPECT_EQ(days.titles,
              QStringList({"Day", "Readings", "Leq", "Lday", "Levening", "Lnight", "Lden", "Lmax"}));
    // An assertion rather than an expectation, because the rows are indexed right after it.
    ASSERT_EQ(days.rows.size(), 3u);
    // Leq: 10·log10((10^6 + 10^7) / 2) = 67.40; 10·log10((10^5 + 10^8) / 2) = 76.99.
    EXPECT_EQ(days.rows[0], QStringList({"01/03/2026", "2", "67.4", "60.0", "70.0", "-", "-", "70.0"}));
    // A period without a reading shows "-", and so does Lden as soon as one of the three periods
    // is missing, as on these first two days.
    EXPECT_EQ(days.rows[1], QStringList({"02/03/2026", "2", "77.0", "80.0", "-", "50.0", "-", "80.0"}));
    // Lden weighs the periods by 12, 4 and 8 hours: (12·10^6 + 4·10^6.5 + 8·10^7) / 24 is about
    // 4.36·10^6, which is 66.4 dB.
    EXPECT_EQ(days.rows[2], QStringList({"03/03/2026", "3", "60.0", "60.0", "60.0", "60.0", "66.4", "60.0"}));
    // Other periods move a reading: 06-18-22 puts 1 March 18:00 in the evening.
    const SurveyReport other = MakeSurveyReport(report.survey, QString(), AssessmentPeriods{6, 18, 22}, 0);
    // Both readings of the day are now evening ones, so Levening equals the day's Leq and Lday has
    // nothing to show.
    EXPECT_EQ(ReportDayTable(other).rows[0], QStringList({"01/03/2026", "2", "67.4", "-", "67.4", "-", "-", "70.0"}));
    // A survey without readings gives an empty table, not a row of dashes.
    EXPECT_TRUE(ReportDayTable(MakeSurveyReport(Readings({}, {}, Params("A1", u"T")), QString(), {}, 0)).rows.empty());
}

// Sources at different intervals: each reading counts for its own in the day's figures, and the
// facts list each interval. 1 March 18:00 60 dB for an hour, then 18:01 70 dB for a minute:
// Leq = 10·log10((3600·10^6 + 60·10^7) / 3660) = 60.6 (at one interval each it would be 67.4).
TEST(ReportRows, ADayCountsEachReadingForItsOwnInterval)
{
    TzGuard zone("Asia/Shanghai");
    SurveyReadings s = Readings({Shanghai(1, 18, 0), Shanghai(1, 18, 1)}, {60.0f, 70.0f}, Params("A1", u"T"));
    s.interval = 3600;
    // In the order of the readings: the 60 dB one stands for an hour, the 70 dB one for a minute.
    s.intervals = {3600, 60};
    s.sources.front().interval = 3600;
    // The second source is a copy of the first, differing only in the interval set on the next
    // line.
    s.sources.push_back(s.sources.front());
    s.sources.back().interval = 60;
    const SurveyReport report = MakeSurveyReport(s, QString(), AssessmentPeriods{}, 0);
    const ReportTable days = ReportDayTable(report);
    ASSERT_EQ(days.rows.size(), 1u);
    // Lday equals Leq because both readings fall by day. Lmax takes no account of the intervals
    // and stays at 70.
    EXPECT_EQ(days.rows[0], QStringList({"01/03/2026", "2", "60.6", "60.6", "-", "-", "-", "70.0"}));
    ASSERT_TRUE(report.stats);
    // 3600 + 60: the covered time is the sum of the intervals, although the two readings are
    // stamped only a minute apart.
    EXPECT_EQ(report.stats->coveredSeconds, 3660);
    // Without this flag the test would pass when the row is missing, since the check inside the
    // loop would never run.
    bool listed = false;
    for (const StatsRow &row : ReportFactRows(report))
        if (row.title == QStringLiteral("Record Interval")) {
            EXPECT_EQ(row.text, QStringLiteral("1 Hour, 1 Min"));
            listed = true;
        }
    EXPECT_TRUE(listed);
}

TEST(ReportRows, TheHoursAreTheHourlySeries)
{
    TzGuard zone("Asia/Shanghai");
    const SurveyReport report = MakeSurveyReport(
        Readings({Shanghai(1, 8, 0), Shanghai(1, 8, 30), Shanghai(1, 10, 5)}, {60.0f, 70.0f, 55.55f}, Params("A1", u"T")),
        QString(), AssessmentPeriods{}, 0);
    const ReportTable hours = ReportHourTable(report);
    // Three readings give two rows: 09:00 has no reading and is left out, not shown as an empty
    // hour.
    ASSERT_EQ(hours.rows.size(), 2u);
    // The row carries the start of the hour, and its level is the energy mean of 60 and 70 dB, not
    // the arithmetic 65.
    EXPECT_EQ(hours.rows[0], QStringList({"01/03/26 08:00:00", "2", "67.4"}));
    // As a float 55.55 is stored slightly lower, about 55.549999, so one decimal gives 55.5 and
    // not 55.6.
    EXPECT_EQ(hours.rows[1], QStringList({"01/03/26 10:00:00", "1", "55.5"}));
}

// A session's gaps: each from the moment it began to the next reading, the first fifty listed and
// the rest counted; their number and total length among the facts.
TEST(ReportRows, TheGapsOfASessionListedAndSummedUp)
{
    TzGuard zone("Asia/Shanghai");
    struct Case {
        int gaps;
        const char *more;
        const char *fact; // "" for no fact row
    };
    // The total covers the gaps beyond the fiftieth too: 51 gaps of two minutes are 102 minutes,
    // 01:42:00.
    const Case cases[] = {{0, "", ""},
                          {1, "", "1, 00:02:00 in all"},
                          {50, "", "50, 01:40:00 in all"},
                          {51, "and 1 more", "51, 01:42:00 in all"},
                          {120, "and 70 more", "120, 04:00:00 in all"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gaps);
        // A reading, then a gap of two minutes, then the next reading, and so on.
        std::vector<std::int64_t> times;
        std::vector<float> levels;
        std::vector<int> gaps;
        std::int64_t t = Shanghai(1, 8, 0);
        // One turn takes three minutes: a reading at t, the gap's slot at t + 60, and the next
        // reading at t + 180, written by the next turn or after the loop.
        for (int i = 0; i < c.gaps; ++i) {
            times.push_back(t);
            levels.push_back(60.0f);
            // A gap is noted as the index of its slot, so the size has to be read before the slot
            // is pushed. In the first turn it is 1, the record at 08:01.
            gaps.push_back(int(times.size()));
            times.push_back(t + 60);
            levels.push_back(60.0f);
            t += 180;
        }
        // This reading gives the last gap its end. With no gaps it is the survey's only reading.
        times.push_back(t);
        levels.push_back(61.0f);
        SurveyReadings survey = Readings(times, levels, Params("A1", u"T"));
        survey.gaps = gaps;
        const SurveyReport report = MakeSurveyReport(survey, QString(), {}, 0);
        const ReportTable table = ReportGapTable(report);
        EXPECT_EQ(table.titles, QStringList({"Start", "Length"}));
        ASSERT_EQ(int(table.rows.size()), std::min(c.gaps, 50));
        EXPECT_EQ(table.more, QLatin1String(c.more));
        if (c.gaps > 0) {
            EXPECT_EQ(table.rows[0], QStringList({"01/03/26 08:01:00", "00:02:00"}));
        }
        if (c.gaps >= 50) {
            // The fiftieth gap starts 49 · 3 + 1 = 148 minutes after 08:00, at 10:28.
            EXPECT_EQ(table.rows[49], QStringList({"01/03/26 10:28:00", "00:02:00"}));
        }
        // Stays empty when no such row exists, so one comparison checks both the text and the
        // absence of the row.
        QString fact;
        for (const StatsRow &row : ReportFactRows(report)) {
            if (row.title == "Gaps")
                fact = row.text;
        }
        EXPECT_EQ(fact, QLatin1String(c.fact));
    }

    // A session that ended in a gap: its length is not known.
    SurveyReadings open = Readings({Shanghai(1, 8, 0), Shanghai(1, 8, 1)}, {60.0f, 60.0f}, Params("A1", u"T"));
    // The slot is the last record, so no reading follows to end the gap. It is listed with "-" and
    // adds nothing to the total.
    open.gaps = {1};
    const SurveyReport report = MakeSurveyReport(open, QString(), {}, 0);
    EXPECT_EQ(ReportGapTable(report).rows, (std::vector<QStringList>{{"01/03/26 08:01:00", "-"}}));
    QString fact;
    for (const StatsRow &row : ReportFactRows(report)) {
        if (row.title == "Gaps")
            fact = row.text;
    }
    EXPECT_EQ(fact, "1, 00:00:00 in all (the last one without an end)");

    // Gaps in a row (a file from elsewhere may hold them): each listed to the next reading, their
    // time counted once in the total.
    SurveyReadings twice = Readings({Shanghai(1, 8, 0), Shanghai(1, 8, 1), Shanghai(1, 8, 2), Shanghai(1, 8, 5)},
                                    {60.0f, 60.0f, 60.0f, 61.0f}, Params("A1", u"T"));
    // Both gaps run to the reading at 08:05, four minutes from 08:01 and three from 08:02. The
    // second lies within the first, so the total is four minutes, not seven.
    twice.gaps = {1, 2};
    const SurveyReport inRow = MakeSurveyReport(twice, QString(), {}, 0);
    EXPECT_EQ(ReportGapTable(inRow).rows,
              (std::vector<QStringList>{{"01/03/26 08:01:00", "00:04:00"}, {"01/03/26 08:02:00", "00:03:00"}}));
    // Otherwise the text of the survey before could stand in for a row that is missing here.
    fact.clear();
    for (const StatsRow &row : ReportFactRows(inRow)) {
        if (row.title == "Gaps")
            fact = row.text;
    }
    EXPECT_EQ(fact, "2, 00:04:00 in all");
}

// A survey file's excluded readings break its curve, but the report's gaps are the sources' own:
// time the instrument gave nothing, not time the user left out.
TEST(ReportRows, ExclusionsBreakTheCurveButAreNoGapsOfTheSources)
{
    TzGuard zone("Asia/Shanghai");
    // A reading a minute from 08:00 to 08:10, the source silent from 08:03 to 08:05.
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    for (int m = 0; m <= 10; ++m) {
        if (m == 4)
            continue;
        times.push_back(Shanghai(1, 8, m == 3 ? 3 : m));
        levels.push_back(60.0f);
    }
    struct Case {
        const char *name;
        int fromMinute, toMinute; // the excluded span, 08:mm
        int breaks;               // gap records the trend gets: the source's and the exclusion's
    };
    // Across the gap there are three breaks: the excluded 08:02, the source's own gap at 08:03,
    // and the excluded readings from 08:05 on. The span in the last case lies after the last
    // reading, so only the source's gap remains.
    const Case cases[] = {
        {"apart from the gap", 6, 8, 2},
        {"right after the gap", 5, 7, 2},
        {"running into the gap", 2, 4, 2},
        {"across the gap", 2, 7, 3},
        {"nothing excluded", 20, 21, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SurveyReadings survey = Readings(times, levels, Params("A1", u"T"));
        // Record 3 is the one at 08:03. With 08:04 skipped, the next record is 08:05, which makes
        // the gap two minutes long.
        survey.gaps = {3};
        SurveyContents contents;
        // Marks are in milliseconds, readings in seconds.
        contents.marks.push_back({1, SurveyMarkKind::Excluded, Shanghai(1, 8, c.fromMinute) * 1000,
                                  Shanghai(1, 8, c.toMinute) * 1000, QStringLiteral("wind"), {}, {}, 0});
        const SurveyReport report = MakeSurveyFileReport(survey, contents, QString(), {}, 0);
        // The report's survey carries the breaks of both kinds, while the gap table and the fact
        // row below must give only the source's one in all five cases.
        EXPECT_EQ(int(report.survey.gaps.size()), c.breaks);
        EXPECT_EQ(ReportGapTable(report).rows, (std::vector<QStringList>{{"01/03/26 08:03:00", "00:02:00"}}));
        QString fact;
        for (const StatsRow &row : ReportFactRows(report)) {
            if (row.title == "Gaps")
                fact = row.text;
        }
        EXPECT_EQ(fact, "1, 00:02:00 in all");
    }
}

TEST(ReportRows, TheFirstFiftyEpisodesAndHowManyMore)
{
    TzGuard zone("Asia/Shanghai");
    struct Case {
        int episodes;
        const char *more;
    };
    const Case cases[] = {{0, ""}, {1, ""}, {49, ""}, {50, ""}, {51, "and 1 more"}, {120, "and 70 more"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.episodes);
        // An episode every other minute: one reading at 90 dB + its number of tenths, then a quiet one.
        std::vector<std::int64_t> times;
        std::vector<float> levels;
        // One record more than two for an episode, so a quiet reading stands on both sides of a
        // loud one and the last episode is closed as well.
        for (int i = 0; i < 2 * c.episodes + 1; ++i) {
            times.push_back(Shanghai(1, 8, 0) + 60 * i);
            // The whole-number half of i is the episode's index from 0, so its level tells which
            // episode a row came from.
            levels.push_back(i % 2 ? 90.0f + 0.1f * float(i / 2) : 60.0f);
        }
        const ReportTable table =
            ReportEpisodeTable(MakeSurveyReport(Readings(times, levels, Params("A1", u"T")), QString(), {}, 0));
        EXPECT_EQ(table.titles, QStringList({"Start", "Duration", "Lmax"}));
        ASSERT_EQ(int(table.rows.size()), std::min(c.episodes, 50));
        EXPECT_EQ(table.more, QLatin1String(c.more));
        if (c.episodes >= 50) {
            // The fiftieth episode is record 99: 99 minutes after 08:00 is 09:39, and 90 + 49 ·
            // 0.1 is 94.9 dB.
            EXPECT_EQ(table.rows[49], QStringList({"01/03/26 09:39:00", "00:01:00", "94.9"}));
        }
        if (c.episodes > 0) {
            EXPECT_EQ(table.rows[0], QStringList({"01/03/26 08:01:00", "00:01:00", "90.0"}));
        }
    }
}

TEST(ReportRows, FactsOfSeveralRecordingsListEachSettingOnce)
{
    TzGuard zone("Asia/Shanghai");
    // The readings are out of order on purpose: the first reading must come out as 08:00, not the
    // 09:00 that leads the list.
    SurveyReadings s = Readings({Shanghai(1, 9, 0), Shanghai(1, 8, 0), Shanghai(1, 10, 0)}, {60.0f, 61.0f, 62.0f},
                                Params("A1", u"North, gate", 0, 450, 850));
    // A source without readings still adds its serial number and its speed to the facts.
    s.sources.push_back({QStringLiteral("/data/two.WRec"), Params("B2", u"North, gate", 1, 450, 850), 0, -1, -1});
    s.sources.push_back({QStringLiteral("three.WRec"), Params("A1", u"South", 0, 500, 800), 1, Shanghai(1, 10, 0),
                         Shanghai(1, 10, 0)});
    // Only the number of readings left out. They are not among the three records, and the count of
    // three does not include them.
    s.repeated = 3;
    const SurveyReport report = MakeSurveyReport(s, QString(), AssessmentPeriods{6, 18, 22}, 0);
    const std::vector<StatsRow> facts = ReportFactRows(report);
    std::vector<std::pair<QString, QString>> got;
    for (const StatsRow &r : facts)
        got.push_back({r.title, r.text});
    // Compared as a whole, so the order of the rows counts too. Test names are joined by
    // semicolons because a name may hold a comma itself, as the first one does.
    const std::vector<std::pair<QString, QString>> want = {
        {"Serial Number", "A1, B2"},
        {"Test Name", "North, gate; South"},
        {"First Reading", "01/03/26 08:00:00"},
        {"Last Reading", "01/03/26 10:00:00"},
        {"Readings", "3 (3 left out: an earlier source covers their time)"},
        {"Record Interval", "1 Min"},
        {"Weighting", "A"},
        {"Speed", "FAST, SLOW"},
        {"Alarm Limits", "L:45 H:85 dB, L:50 H:80 dB"},
        {"Assessment Periods", "Day 06-18, evening 18-22, night 22-06 (Lden adds 5 dB in the evening, 10 dB at night)"},
        {"Source Files", "3"},
    };
    EXPECT_EQ(got, want);

    const ReportTable sources = ReportSourceTable(report);
    EXPECT_EQ(sources.titles, QStringList({"File", "Serial Number", "Test Name", "First", "Last", "Readings"}));
    ASSERT_EQ(sources.rows.size(), 3u);
    // Only the file name is shown, without its folder.
    EXPECT_EQ(sources.rows[0],
              QStringList({"one.WRec", "A1", "North, gate", "01/03/26 08:00:00", "01/03/26 10:00:00", "3"}));
    EXPECT_EQ(sources.rows[1], QStringList({"two.WRec", "B2", "North, gate", "-", "-", "0"}));
    EXPECT_EQ(sources.rows[2], QStringList({"three.WRec", "A1", "South", "01/03/26 10:00:00", "01/03/26 10:00:00", "1"}));

    // The figures are counted against the first recording's limits, over the periods asked.
    EXPECT_EQ(report.highLimit, 85.0f);
    EXPECT_EQ(report.lowLimit, 45.0f);
    ASSERT_TRUE(report.stats);
    EXPECT_EQ(report.stats->periods, (AssessmentPeriods{6, 18, 22}));
    EXPECT_EQ(report.stats->count, 3);
}

TEST(ReportRows, ASessionsGapsCountInNoFigure)
{
    // A minute apart: 90, 90, a gap (the instrument lost; its slot holds a level that would
    // show in every figure), 90, 50 dB. High limit 85 dB.
    TzGuard zone("Asia/Shanghai");
    SurveyReadings s = Readings({Shanghai(1, 9, 0), Shanghai(1, 9, 1), Shanghai(1, 9, 2), Shanghai(1, 9, 3),
                                 Shanghai(1, 9, 4)},
                                {90.0f, 90.0f, 120.0f, 90.0f, 50.0f}, Params("A1", u"Gaps"));
    // Marks the 09:02 record, the one that holds 120 dB.
    s.gaps = {2};
    // Five records less the gap's slot.
    s.sources.back().keptCount = 4;
    const SurveyReport report = MakeSurveyReport(s, QString(), {}, 0);
    ASSERT_TRUE(report.stats);
    const NoiseStats &st = *report.stats;
    EXPECT_EQ(st.count, 4);
    EXPECT_EQ(st.coveredSeconds, 4 * 60);
    // Three readings of 90 dB and one of 50 dB give about 88.75 dB. The 120 dB slot would lift the
    // result above 110.
    EXPECT_NEAR(st.leq, 10.0 * std::log10((3.0 * 1e9 + 1e5) / 4.0), 1e-6);
    EXPECT_FLOAT_EQ(st.lmax, 90.0f);
    EXPECT_FLOAT_EQ(st.lmin, 50.0f);
    // The three readings of 90 dB. A fourth would mean that the slot was counted.
    EXPECT_EQ(st.aboveHigh.count, 3);
    // The gap ends an episode: the readings on either side of it are two minutes apart.
    ASSERT_EQ(st.episodes.size(), 2u);
    EXPECT_EQ(st.episodes[0].start, Shanghai(1, 9, 0));
    // Two readings of a minute each, 09:00 and 09:01. The gap's own minute is not added.
    EXPECT_EQ(st.episodes[0].seconds, 120);
    EXPECT_EQ(st.episodes[1].start, Shanghai(1, 9, 3));
    // The reading at 09:03 alone, as the 50 dB at 09:04 ends the episode.
    EXPECT_EQ(st.episodes[1].seconds, 60);

    // The tables count the same readings.
    const ReportTable days = ReportDayTable(report);
    ASSERT_EQ(days.rows.size(), 1u);
    EXPECT_EQ(days.rows[0][1], "4");
    // Formatted from the computed figure, so table and statistics cannot drift apart unnoticed.
    EXPECT_EQ(days.rows[0][2], QString::asprintf("%.1f", st.leq));
    EXPECT_EQ(days.rows[0][7], "90.0");
    const ReportTable hours = ReportHourTable(report);
    ASSERT_EQ(hours.rows.size(), 1u);
    EXPECT_EQ(hours.rows[0][1], "4");
    const ReportTable episodes = ReportEpisodeTable(report);
    EXPECT_EQ(episodes.rows.size(), 2u);
    bool readingsRow = false;
    for (const StatsRow &r : ReportFactRows(report))
        if (r.title == QLatin1String("Readings")) {
            EXPECT_EQ(r.text, "4");
            readingsRow = true;
        }
    EXPECT_TRUE(readingsRow);
}

// The title asked for wins, then the test name, and a fixed text serves when both are empty.
TEST(ReportRows, TitleAskedOrTheTestName)
{
    const SurveyReadings named = Readings({1772323200}, {60.0f}, Params("A1", u"Site 4, east gate"));
    EXPECT_EQ(MakeSurveyReport(named, QStringLiteral("Asked"), {}, 0).title, QStringLiteral("Asked"));
    EXPECT_EQ(MakeSurveyReport(named, QString(), {}, 0).title, QStringLiteral("Site 4, east gate"));
    EXPECT_EQ(MakeSurveyReport(Readings({}, {}, Params("A1", u"")), QString(), {}, 0).title,
              QStringLiteral("Noise survey"));
    // The last argument is the time of making, which the report passes on unchanged.
    const SurveyReport report = MakeSurveyReport(named, QString(), {}, 1772323200);
    EXPECT_EQ(report.madeAt, 1772323200);
    // Only the beginning is compared, so what follows the name may change without touching the
    // test.
    EXPECT_TRUE(report.program.startsWith(QStringLiteral("Orvelin Communication Tool ")));
    // Without readings the statistics are absent, not filled with zeros, so they have to be tested
    // before use.
    EXPECT_FALSE(MakeSurveyReport(Readings({}, {}, Params("A1", u"")), QString(), {}, 0).stats);
}

TEST(HourlyLeqScale, WholeTensAroundTheHours)
{
    struct Case {
        std::vector<double> leqs;
        double bottom, top;
    };
    // The top is the highest level rounded up to a ten, and 60.0 stays 60. The bottom is the
    // lowest rounded down to a ten, less ten more: 63.2 gives 60, then 50, and 59.99 gives 50,
    // then 40.
    const Case cases[] = {
        {{63.2}, 50.0, 70.0},
        {{60.0}, 50.0, 60.0},
        {{59.99, 70.01}, 40.0, 80.0},
        {{45.0, 88.8, 70.0}, 30.0, 90.0},
        {{}, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        std::vector<HourlyLeq> hours;
        for (double l : c.leqs)
            hours.push_back({0, l, 1});
        const HourlyLeqScale s = HourlyLeqScaleOf(hours);
        EXPECT_EQ(s.bottom, c.bottom) << c.leqs.size();
        EXPECT_EQ(s.top, c.top) << c.leqs.size();
    }
    const HourlyLeqScale s{50.0, 70.0};
    // (60 − 50) / (70 − 50). Levels outside the scale are held to 0 and 1, as the next two checks
    // show.
    EXPECT_EQ(s.Share(60.0), 0.5);
    EXPECT_EQ(s.Share(40.0), 0.0);
    EXPECT_EQ(s.Share(75.0), 1.0);
    // An empty scale has no height to divide by, and the share must come out as 0.
    EXPECT_EQ(HourlyLeqScale{}.Share(60.0), 0.0);
}

} // namespace
