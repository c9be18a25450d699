// The survey commands' one command-line reader: what each kind of command takes, the first bad
// argument reported, "--" ending the options, and the command's own options handed to it.
#include "CliSurveyOptions.h"

#include <gtest/gtest.h>

namespace {

// A case that expects this very text shows the reader answering with the usage instead of a
// message about one argument.
const QString kUsage = QStringLiteral("usage: x");

// As stats, plot and report take them.
const CliSurveyOptionRules kStats{QStringLiteral("stats"), kUsage, false, true, true, true};
// The four flags go by position. The cases below show the first as the need for an output file and
// the last as naming an unknown option in a message, where plot gives its usage instead. With the
// middle two off, --periods and --occupational end in the usage too.
const CliSurveyOptionRules kPlot{QStringLiteral("plot"), kUsage, true, false, false, false};
// Report needs an output and takes periods and limits, so one command line under these rules can
// carry all the options tried further down.
const CliSurveyOptionRules kReport{QStringLiteral("report"), kUsage, true, true, true, false};

// error is compared for each case, paths and out only where error is empty, so the failing cases
// leave both empty.
struct Case {
    const char *name;
    const CliSurveyOptionRules *rules;
    QStringList args;
    QString error;     // empty: read
    QStringList paths; // when read
    QString out;
};

TEST(CliSurveyOptions, EachCommandTakesItsOptionsAndReportsTheFirstBadOne)
{
    // The expected error is the whole message. With --days 0 followed by --from x the one about
    // --days must come back, as it stands first. In --, -x.WMon, -- the first -- ends the options
    // and the second is a file name, giving two paths.
    const Case cases[] = {
        {"files alone", &kStats, {"a.WMon", "b.WRec"}, {}, {"a.WMon", "b.WRec"}, {}},
        {"no file", &kStats, {"--days", "3"}, kUsage, {}, {}},
        {"after -- a dash is a file", &kStats, {"--", "-x.WMon", "--"}, {}, {"-x.WMon", "--"}, {}},
        {"stats names an unknown option", &kStats, {"a.WMon", "--nope"}, QStringLiteral("stats: unexpected argument '--nope'"), {}, {}},
        {"stats has no output", &kStats, {"a.WMon", "-o", "x"}, QStringLiteral("stats: unexpected argument '-o'"), {}, {}},
        {"plot shows its usage for an unknown option", &kPlot, {"a.WMon", "-o", "p.png", "--nope"}, kUsage, {}, {}},
        {"plot takes no periods", &kPlot, {"a.WMon", "-o", "p.png", "--periods", "7,19,23"}, kUsage, {}, {}},
        {"plot takes --between but no limits", &kPlot, {"a.WMon", "-o", "p.png", "--occupational"}, kUsage, {}, {}},
        {"the output is needed", &kPlot, {"a.WMon"}, kUsage, {}, {}},
        {"an output without its value", &kReport, {"a.WMon", "-o"}, kUsage, {}, {}},
        {"--output", &kReport, {"--output", "r.pdf", "a.WMon"}, {}, {"a.WMon"}, QStringLiteral("r.pdf")},
        {"a bad date", &kReport, {"a.WMon", "-o", "r.pdf", "--from", "2026-13-01"},
         QStringLiteral("report: --from takes a date as YYYY-MM-DD, not '2026-13-01'"), {}, {}},
        {"the first bad one wins", &kStats, {"a.WMon", "--days", "0", "--from", "x"},
         QStringLiteral("stats: --days takes a whole number from 1 to 300"), {}, {}},
        {"a date option without its value", &kStats, {"a.WMon", "--to"}, QStringLiteral("stats: --to needs a value"), {}, {}},
        {"periods without a value", &kReport, {"a.WMon", "-o", "r.pdf", "--periods"},
         QStringLiteral("report: --periods needs a value"), {}, {}},
        {"date options that conflict", &kStats, {"a.WMon", "--days", "3", "--months", "2"},
         QStringLiteral("stats: choose one of --from/--to, --days and --months"), {}, {}},
        {"between with one time", &kPlot, {"a.WMon", "-o", "p.png", "--between", "2026-01-01 00:00:00"},
         QStringLiteral("plot: --between needs two times"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliSurveyOptions o;
        const QString error = ParseSurveyOptions(c.args, *c.rules, o);
        EXPECT_EQ(error, c.error);
        // Only a successful parse has its values looked at; what a failed one leaves in o is not
        // part of the check.
        if (c.error.isEmpty()) {
            EXPECT_EQ(o.paths, c.paths);
            EXPECT_EQ(o.out, c.out);
        }
    }
}

TEST(CliSurveyOptions, TheValuesReachTheOptions)
{
    CliSurveyOptions o;
    ASSERT_EQ(ParseSurveyOptions({"a.WMon", "--periods", "6,18,22", "--days", "3", "--between", "2026-01-01 00:00:00",
                                  "2026-01-02 00:00:00", "--limits", "day=55,evening=50,night=45", "--occupational",
                                  "-o", "r.pdf"},
                                 kReport, o),
              QString());
    EXPECT_EQ(o.periods, (AssessmentPeriods{6, 18, 22}));
    EXPECT_EQ(o.dates.days, 3);
    // --between takes the two arguments after it, so both ends must be set.
    EXPECT_TRUE(o.assess.betweenFrom && o.assess.betweenTo);
    EXPECT_TRUE(o.assess.limits.has_value());
    EXPECT_TRUE(o.assess.occupational);
}

TEST(CliSurveyOptions, TheCommandsOwnOptionsComeFirstAndMayFail)
{
    bool json = false;
    int asked = 0;
    // The reader's callback: true means the argument was taken, false leaves it to the shared
    // options. A bad value still returns true and reports itself through error.
    const CliOwnOption own = [&](const QStringList &args, qsizetype &i, QString &error) {
        ++asked;
        if (args.at(i) == QLatin1String("--json")) {
            json = true;
            return true;
        }
        // The value is looked for only if one follows; ++i then moves the reader past it, so that
        // 10x10 is not read as a file.
        if (args.at(i) == QLatin1String("--size") && i + 1 < args.size()) {
            if (args.at(++i) != QLatin1String("10x10"))
                error = QStringLiteral("bad size");
            return true;
        }
        return false;
    };
    CliSurveyOptions o;
    EXPECT_EQ(ParseSurveyOptions({"--json", "a.WMon", "--", "--json"}, kStats, o, own), QString());
    EXPECT_TRUE(json);
    EXPECT_EQ(asked, 1); // files are never offered to it
    EXPECT_EQ(o.paths, (QStringList{"a.WMon", "--json"}));
    CliSurveyOptions p;
    // 9x9 fails in the callback before --nope is reached, so its message wins over the usage that
    // plot gives for an unknown option.
    EXPECT_EQ(ParseSurveyOptions({"a.WMon", "-o", "p.png", "--size", "9x9", "--nope"}, kPlot, p, own), QStringLiteral("bad size"));
}

} // namespace
