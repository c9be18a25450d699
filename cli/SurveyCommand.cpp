// orvelin-cli survey new|add|extract|mark|unmark|check|conditions|set|remove|show|rating|limits: makes and
// marks survey files (.WSur). Times on the line are local YYYY-MM-DD HH:MM:SS or ISO 8601 with
// an offset (SurveyTime); sources and marks are numbered from 1, as show lists them. rating
// and limits keep the assessments' settings in the survey, which stats and report use.

#include "AssessmentSettings.h"
#include "CliCommand.h"
#include "SurveyTime.h"

#include "DeviceTime.h"
#include "RecordRowTexts.h"
#include "SafeFileWriter.h"
#include "SurveyFile.h"
#include "SurveySchema.h"
#include "SurveyTenths.h"
#include "SurveyWriter.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// Shown whole when the shape of the line is wrong: no arguments, no survey, or too few or too many
// operands. A fault in one option gets a line of its own instead.
const char kUsage[] =
    "usage: orvelin-cli survey new OUT.WSur FILE... [--title T] [--site S] [--client C] [--operator O] [--purpose P]\n"
    "       orvelin-cli survey add S.WSur FILE...\n"
    "       orvelin-cli survey extract S.WSur N -o FILE\n"
    "       orvelin-cli survey mark S.WSur --from TIME --to TIME (--exclude REASON | --residual | --specific | --note TEXT) [--text NOTE]\n"
    "       orvelin-cli survey unmark S.WSur N\n"
    "       orvelin-cli survey check S.WSur --time TIME --reference DB --reading DB [--calibrator TEXT]\n"
    "       orvelin-cli survey conditions S.WSur --from TIME --to TIME [--wind MS] [--rain] [--temperature C] [--invalid] [--text NOTE]\n"
    "       orvelin-cli survey set S.WSur [--title T] [--site S] [--client C] [--operator O] [--purpose P] [--notes TEXT]\n"
    "       orvelin-cli survey remove S.WSur N\n"
    "       orvelin-cli survey rating S.WSur [--tonal N] [--impulsive N] [--intermittent N] [--other N]\n"
    "       orvelin-cli survey limits S.WSur --limits day=DB,evening=DB,night=DB[,lden=DB][,lnight=DB][,nightmax=DB]\n"
    "       orvelin-cli survey show S.WSur [--json]";

// The options each action takes: with a value, or alone.
const std::set<QString> kValued = {"--title", "--site", "--client", "--operator", "--purpose", "--notes",
                                   "--from",  "--to",   "--exclude", "--note",    "--text",    "--time",
                                   "--reference", "--reading", "--calibrator", "--wind", "--temperature", "-o",
                                   "--tonal", "--impulsive", "--intermittent", "--other", "--limits"};
// ParseLine takes any accepted option that is not in this set as one with a value, so a new flag
// must be listed here or it would swallow the argument after it.
const std::set<QString> kFlags = {"--residual", "--specific", "--rain", "--invalid", "--json"};

// What one action accepts: its options, and how many operands may follow the survey. ParseLine
// holds the line to this, which is why RunExtract and RunRemove can take operands.first() without
// testing for an empty list.
struct Action {
    const char *name;
    std::set<QString> options;
    int leastOperands; // after the survey
    int mostOperands;
};

// Where both counts are 1 the operand is the number of a source or mark; for new and add the
// operands are files, at least one, with 100000 as the ceiling.
const Action kActions[] = {
    {"new", {"--title", "--site", "--client", "--operator", "--purpose"}, 1, 100000},
    {"add", {}, 1, 100000},
    {"extract", {"-o"}, 1, 1},
    {"mark", {"--from", "--to", "--exclude", "--residual", "--specific", "--note", "--text"}, 0, 0},
    {"unmark", {}, 1, 1},
    {"check", {"--time", "--reference", "--reading", "--calibrator"}, 0, 0},
    {"conditions", {"--from", "--to", "--wind", "--rain", "--temperature", "--invalid", "--text"}, 0, 0},
    {"set", {"--title", "--site", "--client", "--operator", "--purpose", "--notes"}, 0, 0},
    {"remove", {}, 1, 1},
    {"rating", {"--tonal", "--impulsive", "--intermittent", "--other"}, 0, 0},
    {"limits", {"--limits"}, 0, 0},
    {"show", {"--json"}, 0, 0},
};

// The command line as ParseLine has split it. Once ParseLine returns an empty string, action is
// set, survey is not empty and the operands are within the action's counts; the Run functions rely
// on that and do not test it again.
struct Line {
    const Action *action = nullptr;
    QString survey;
    QStringList operands;
    std::map<QString, QString> values;
    std::set<QString> flags;
    // True for a flag and for an option with a value, even an empty value, so --title "" counts as
    // given.
    bool Has(const char *option) const { return values.count(QString::fromLatin1(option)) || flags.count(QString::fromLatin1(option)); }
    // An option left out and one given as an empty text both read as an empty string here; where
    // the difference matters, as in RunSet, ask Has.
    QString Value(const char *option) const
    {
        const auto it = values.find(QString::fromLatin1(option));
        return it != values.end() ? it->second : QString();
    }
};

// An empty line stands for the whole usage text. The status is kUsage, for a command line that is
// wrong; a survey or file that fails gives kFailed.
int Usage(const QString &line) { return FailWith(CliStatus::kUsage, line.isEmpty() ? QString::fromLatin1(kUsage) : line); }

// Fills line and returns an empty string, or returns the message to show. The first argument must
// be the action; after it options and operands may come in any order, and the first operand is the
// survey. No file is touched here, so a bad line leaves the survey alone.
QString ParseLine(const QStringList &args, Line &line)
{
    if (args.isEmpty())
        return QString::fromLatin1(kUsage);
    // a is a reference into the static table, so the pointer kept in line stays valid after the
    // loop.
    for (const Action &a : kActions)
        if (args.first() == QLatin1String(a.name))
            line.action = &a;
    if (line.action == nullptr)
        return QStringLiteral("survey: unknown action '%1'").arg(args.first());
    const QString command = QStringLiteral("survey ") + QLatin1String(line.action->name);
    bool operands = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // From the end of options on, an argument that starts with a dash is an operand like the
        // others, which lets a file with such a name be given. A second end marker is then an
        // operand too.
        if (!operands && IsOptionsEnd(arg)) {
            operands = true;
        } else if (!operands && arg.startsWith(QLatin1Char('-'))) {
            // Tested against the action's own options, so --wind is refused for mark although
            // conditions takes it.
            if (!line.action->options.count(arg))
                return QStringLiteral("%1: unexpected argument '%2'").arg(command, arg);
            // A repeat is an error rather than the last one winning, so two different --from times
            // cannot pass unnoticed.
            if (line.values.count(arg) || line.flags.count(arg))
                return QStringLiteral("%1: %2 is given twice").arg(command, arg);
            if (kFlags.count(arg)) {
                line.flags.insert(arg);
            } else {
                if (i + 1 >= args.size())
                    return QStringLiteral("%1: %2 needs a value").arg(command, arg);
                // The next argument is the value whatever it looks like, so --temperature -5
                // works. The ++i keeps the loop from reading it again as an option or operand.
                line.values[arg] = args.at(++i);
            }
        } else if (line.survey.isEmpty()) {
            line.survey = arg;
        } else {
            line.operands << arg;
        }
    }
    // Counted once the whole line is read, as options may stand between operands. For extract,
    // S.WSur 2 leaves one operand and passes; S.WSur 2 3 leaves two, above its most of 1, and
    // brings up the usage.
    if (line.survey.isEmpty() || line.operands.size() < line.action->leastOperands
        || line.operands.size() > line.action->mostOperands)
        return QString::fromLatin1(kUsage);
    return {};
}

// Sources and marks are numbered from 1, so 0, -3, 2x and an empty text all give nothing. Whether
// the survey holds that number is left to the caller or the writer.
std::optional<std::int64_t> Number(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok && n >= 1 ? std::optional<std::int64_t>(n) : std::nullopt;
}

// As the times are given on the line, local.
QString Ms(std::int64_t ms) { return SurveyTimeText(ms); }
// Levels, wind and temperature are held as whole tenths in an int, 940 for 94.0 dB, and turned to
// text only for showing.
QString TenthsText(int tenths) { return SurveyTenthsText(tenths); }
std::optional<int> Tenths(const QString &text, SurveyTenthsRange range) { return ParseSurveyTenths(text, range); }

// Gives kOk, or the failure's status from FailWith. Callers test it with if (const int status =
// ...), which relies on kOk being 0 and the failures not.
int OpenWriter(const QString &path, SurveyWriter &writer)
{
    if (!writer.Open(path))
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be opened!\n%2").arg(path, writer.ErrorText()));
    return CliStatus::kOk;
}

int Failed(const SurveyWriter &writer) { return FailWith(CliStatus::kFailed, writer.ErrorText()); }

// Returns as OpenWriter does. The reader's own error text is used when there is one; only when it
// is empty is the error code asked whether the file is of another kind. With neither, the message
// ends after its second line.
int OpenReader(const QString &path, SurveyFile &survey)
{
    if (!survey.Open(path)) {
        QString message = QStringLiteral("File:%1\nCan not be opened!").arg(path);
        if (!survey.ErrorText().isEmpty())
            message += QLatin1Char('\n') + survey.ErrorText();
        else if (survey.Error() == SurveyFileError::NotSurvey)
            message += QStringLiteral("\nIt is not a survey file.");
        return FailWith(CliStatus::kFailed, message);
    }
    return CliStatus::kOk;
}

// --from/--to as a span; the line to show when bad.
QString TakeSpan(const Line &line, std::int64_t &fromMs, std::int64_t &toMs)
{
    const QString command = QStringLiteral("survey ") + QLatin1String(line.action->name);
    if (!line.Has("--from") || !line.Has("--to"))
        return QStringLiteral("%1: --from and --to are both needed").arg(command);
    QString why;
    const std::optional<std::int64_t> from = ParseSurveyTime(line.Value("--from"), why);
    if (!from)
        return QStringLiteral("%1: --from: %2").arg(command, why);
    const std::optional<std::int64_t> to = ParseSurveyTime(line.Value("--to"), why);
    if (!to)
        return QStringLiteral("%1: --to: %2").arg(command, why);
    // Equal times are refused as well, since a span must have a length. The caller's values are
    // set only after this test, so on an error they are left as they were.
    if (*to <= *from)
        return QStringLiteral("%1: --to must come after --from").arg(command);
    fromMs = *from;
    toMs = *to;
    return {};
}

// Ties each option to the key its fact is stored under. RunSet walks this table, so a new fact
// needs a row here as well as its name among the options in kActions. RunNew does not use it and
// fills SurveyFacts field by field.
const std::pair<const char *, const char *> kFactOptions[] = {
    {"--title", SurveySchema::Meta::kTitle},       {"--site", SurveySchema::Meta::kSite},
    {"--client", SurveySchema::Meta::kClient},     {"--operator", SurveySchema::Meta::kOperator},
    {"--purpose", SurveySchema::Meta::kPurpose},   {"--notes", SurveySchema::Meta::kNotes},
};

// Prints nothing when the survey has no source n, as Source then gives null.
void PrintSource(const SurveyFile &survey, std::int64_t n)
{
    if (const SurveySourceInfo *s = survey.Source(n))
        Out() << "Source " << s->n << ": " << PrintableText(s->name) << ' ' << s->sha256 << '\n';
}

// Facts not given on the line stay empty. Create returns why it failed, or an empty text on
// success. The survey is then opened again to print its sources, so the numbers and digests shown
// are those the file holds.
int RunNew(const Line &line)
{
    SurveyFacts facts;
    facts.title = line.Value("--title");
    facts.site = line.Value("--site");
    facts.client = line.Value("--client");
    facts.operatorName = line.Value("--operator");
    facts.purpose = line.Value("--purpose");
    if (const QString why = SurveyWriter::Create(line.survey, facts, line.operands); !why.isEmpty())
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be saved!\n%2").arg(line.survey, why));
    SurveyFile survey;
    if (const int status = OpenReader(line.survey, survey))
        return status;
    for (const SurveySourceInfo &s : survey.Contents().sources)
        PrintSource(survey, s.n);
    return CliStatus::kOk;
}

int RunAdd(const Line &line)
{
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    // One change: every file goes in, or none does and the survey stays as it was.
    std::vector<std::int64_t> added;
    if (!writer.AddSources(line.operands, &added))
        return Failed(writer);
    // Closed before the reader opens the same path, so this command does not hold the survey
    // twice. Only the numbers collected in added are printed, not the sources that were there
    // before.
    writer.Close();
    SurveyFile survey;
    if (const int status = OpenReader(line.survey, survey))
        return status;
    for (const std::int64_t n : added)
        PrintSource(survey, n);
    return CliStatus::kOk;
}

// Checks the number, the -o option and the source before the output is opened, so a wrong line or
// an unknown source does nothing to FILE. Once the output is open, the way out is through either
// Commit or Cancel.
int RunExtract(const Line &line)
{
    const std::optional<std::int64_t> n = Number(line.operands.first());
    if (!n)
        return Usage(QStringLiteral("survey extract: N is a source's number, from 1"));
    if (!line.Has("-o"))
        return Usage(QStringLiteral("survey extract: -o FILE is needed"));
    SurveyFile survey;
    if (const int status = OpenReader(line.survey, survey))
        return status;
    if (survey.Source(*n) == nullptr)
        return FailWith(CliStatus::kFailed, QStringLiteral("The survey has no source %1").arg(*n));
    const QString out = line.Value("-o");
    SafeFileWriter file(out, {line.survey});
    if (!file.Open())
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be saved!\n%2").arg(out, file.ErrorText()));
    // The bytes are written as they come and kept only once all match their SHA-256.
    if (!survey.ReadSource(*n, [&file](std::span<const char> bytes) { return file.Write(bytes); })) {
        // Stopped is what comes of the callback returning false, so the output file's text tells
        // the cause; for other errors the survey's text does. It is taken before Cancel, while it
        // is still that of the failed write.
        const QString why = survey.Error() == SurveyFileError::Stopped ? file.ErrorText() : survey.ErrorText();
        file.Cancel();
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be saved!\n%2").arg(out, why));
    }
    // Every write may have succeeded and this still fail, so its result decides whether the
    // command did.
    if (!file.Commit())
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nCan not be saved!\n%2").arg(out, file.ErrorText()));
    return CliStatus::kOk;
}

// The line is checked in full before the survey is opened for writing, and a bad one returns
// kUsage. On success the new mark's number is printed alone on its line, in the form unmark takes.
int RunMark(const Line &line)
{
    SurveyMark mark;
    if (const QString why = TakeSpan(line, mark.fromMs, mark.toMs); !why.isEmpty())
        return Usage(why);
    // Each test counts as 0 or 1, so --residual with --note makes 2 and a line with none of the
    // four makes 0; both are refused. --text is not counted, as it names no kind and may go with
    // any.
    const int kinds = int(line.Has("--exclude")) + int(line.Has("--residual")) + int(line.Has("--specific"))
                      + int(line.Has("--note"));
    if (kinds != 1)
        return Usage(QStringLiteral("survey mark: give one of --exclude REASON, --residual, --specific and --note TEXT"));
    if (line.Has("--exclude")) {
        mark.kind = SurveyMarkKind::Excluded;
        // Trimmed before the test, so a reason of nothing but spaces is refused like an empty one.
        // Trimming takes line breaks off the ends only; one in the middle is what the second test
        // catches.
        mark.reason = line.Value("--exclude").trimmed();
        if (mark.reason.isEmpty() || mark.reason.contains(QLatin1Char('\n')))
            return Usage(QStringLiteral("survey mark: --exclude takes a reason of a word or a line"));
    } else if (line.Has("--residual")) {
        mark.kind = SurveyMarkKind::Residual;
    } else if (line.Has("--specific")) {
        mark.kind = SurveyMarkKind::Specific;
    } else {
        mark.kind = SurveyMarkKind::Note;
    }
    // For a note its own value is the text; for the other kinds it comes from --text, empty if not
    // given. With both, neither is lost: --note Train --text "two passes" is kept as Train with
    // "two passes" on the line below.
    mark.text = line.Has("--note") ? line.Value("--note") : line.Value("--text");
    if (line.Has("--note") && line.Has("--text"))
        mark.text += QLatin1Char('\n') + line.Value("--text");
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    const std::optional<std::int64_t> n = writer.AddMark(mark);
    if (!n)
        return Failed(writer);
    Out() << *n << '\n';
    return CliStatus::kOk;
}

// Serves unmark (mark is true) and remove (mark is false), which differ only in the writer's call.
// The action's name in the message is read from the line, so it fits either. Nothing is printed on
// success.
int RunRemove(const Line &line, bool mark)
{
    const std::optional<std::int64_t> n = Number(line.operands.first());
    if (!n)
        return Usage(QStringLiteral("survey %1: N is a number, from 1").arg(QLatin1String(line.action->name)));
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    if (!(mark ? writer.RemoveMark(*n) : writer.RemoveSource(*n)))
        return Failed(writer);
    return CliStatus::kOk;
}

// The time, the reference and the reading are required; a calibrator not given is kept as an empty
// text. On success the new check's number is printed, as for a mark.
int RunCheck(const Line &line)
{
    if (!line.Has("--time") || !line.Has("--reference") || !line.Has("--reading"))
        return Usage(QStringLiteral("survey check: --time, --reference and --reading are needed"));
    SurveyCheck check;
    QString why;
    const std::optional<std::int64_t> time = ParseSurveyTime(line.Value("--time"), why);
    if (!time)
        return Usage(QStringLiteral("survey check: --time: %1").arg(why));
    check.timeMs = *time;
    // Both are parsed before either is tested, as one message serves the two. With 94.0 and 93.8
    // the check holds 940 and 938.
    const std::optional<int> reference = Tenths(line.Value("--reference"), kSurveyLevelRange);
    const std::optional<int> reading = Tenths(line.Value("--reading"), kSurveyLevelRange);
    if (!reference || !reading)
        return Usage(QStringLiteral("survey check: --reference and --reading take a level in dB from 0 to 200, to a tenth"));
    check.referenceTenths = *reference;
    check.readingTenths = *reading;
    check.calibrator = line.Value("--calibrator");
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    const std::optional<std::int64_t> n = writer.AddCheck(check);
    if (!n)
        return Failed(writer);
    Out() << *n << '\n';
    return CliStatus::kOk;
}

// Only the span is required. Wind and temperature not given stay unset, which is shown apart from
// a measured 0, while rain and invalid have no third state: leaving out --rain records that there
// was none.
int RunConditions(const Line &line)
{
    SurveyCondition c;
    if (const QString why = TakeSpan(line, c.fromMs, c.toMs); !why.isEmpty())
        return Usage(why);
    if (line.Has("--wind")) {
        // The option was given, so an unset result here means a bad value. Without the test below
        // it would be kept as if the wind had not been measured.
        c.windTenths = Tenths(line.Value("--wind"), kSurveyWindRange);
        if (!c.windTenths)
            return Usage(QStringLiteral("survey conditions: --wind takes m/s from 0 to 100, to a tenth"));
    }
    if (line.Has("--temperature")) {
        c.temperatureTenths = Tenths(line.Value("--temperature"), kSurveyTemperatureRange);
        if (!c.temperatureTenths)
            return Usage(QStringLiteral("survey conditions: --temperature takes degrees C from -100 to 100, to a tenth"));
    }
    c.rain = line.Has("--rain");
    c.invalid = line.Has("--invalid");
    c.text = line.Value("--text");
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    const std::optional<std::int64_t> n = writer.AddCondition(c);
    if (!n)
        return Failed(writer);
    Out() << *n << '\n';
    return CliStatus::kOk;
}

// Changes only the facts named on the line and hands them to the writer in one call. Has decides,
// not the value, so --site "" is passed on as a change to an empty text. A line that names none is
// refused before the survey is opened.
int RunSet(const Line &line)
{
    std::vector<SurveyFactChange> changes;
    for (const auto &[option, key] : kFactOptions)
        if (line.Has(option))
            changes.push_back({key, line.Value(option)});
    if (changes.empty())
        return Usage(QStringLiteral("survey set: give a fact to set"));
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    return writer.SetFacts(changes) ? CliStatus::kOk : Failed(writer);
}

// The corrections stored, those given changed; with none given, those stored are shown.
int RunRating(const Line &line)
{
    // Read first even when there is something to write, because corrections not named on the line
    // keep their stored values: with tonal 2 stored, --impulsive 3 leads to both being written.
    SurveyFile survey;
    if (const int status = OpenReader(line.survey, survey))
        return status;
    QStringList problems;
    const AssessmentSettings stored = AssessmentSettingsOf(survey.Contents().settings, &problems);
    // Closed before the writer further down opens the same file; what is needed has been taken
    // into stored and problems.
    survey.Close();
    for (const QString &problem : problems)
        Err() << "survey rating: " << problem << '\n';
    // With no corrections stored, the type's own defaults are the starting point, and they are
    // what is printed when no option is given.
    RatingCorrections corrections = stored.corrections.value_or(RatingCorrections{});
    struct Option {
        const char *name;
        // A pointer to member, so that one loop can check and set all four corrections.
        int RatingCorrections::*field;
        std::vector<int> allowed;
    };
    const Option options[] = {{"--tonal", &RatingCorrections::tonal, {0, 2, 4, 6}},
                              {"--impulsive", &RatingCorrections::impulsive, {0, 3, 6, 9}},
                              {"--intermittent", &RatingCorrections::intermittent, {0, 3}},
                              {"--other", &RatingCorrections::other, {0, 3}}};
    bool changed = false;
    for (const Option &o : options) {
        if (!line.Has(o.name))
            continue;
        bool ok = false;
        const int v = line.Value(o.name).toInt(&ok);
        // Only the listed steps pass, not a range: --tonal 4 is taken, --tonal 3 and --tonal x are
        // not. A bad value returns before the writer is opened, so good ones earlier on the same
        // line are not stored either.
        if (!ok || std::find(o.allowed.begin(), o.allowed.end(), v) == o.allowed.end()) {
            QStringList allowed;
            for (const int a : o.allowed)
                allowed << QString::number(a);
            return Usage(QStringLiteral("survey rating: %1 takes %2 dB, not '%3'")
                             .arg(QLatin1String(o.name), allowed.join(QStringLiteral(", ")), line.Value(o.name)));
        }
        corrections.*(o.field) = v;
        changed = true;
    }
    // With no option given, the survey is never opened for writing. An option that repeats the
    // stored value still counts as a change and is written.
    if (changed) {
        SurveyWriter writer;
        if (const int status = OpenWriter(line.survey, writer))
            return status;
        if (!writer.SetSetting(QString::fromLatin1(AssessmentSettingKey::kCorrections), RatingCorrectionsSetting(corrections)))
            return Failed(writer);
    }
    Out() << RatingCorrectionsSetting(corrections) << '\n';
    return CliStatus::kOk;
}

// Unlike rating, this neither reads nor merges what was stored: the set parsed from the line is
// written as the whole setting, so a line with day= alone does not carry over an earlier night
// limit. The text printed is the one stored, not the one typed.
int RunLimits(const Line &line)
{
    if (!line.Has("--limits"))
        return Usage(QStringLiteral("survey limits: --limits is needed"));
    const std::optional<PeriodLimitSet> limits = ParsePeriodLimits(line.Value("--limits"));
    if (!limits)
        return Usage(QStringLiteral("survey limits: --limits takes day=DB,evening=DB,night=DB,lden=DB,lnight=DB,nightmax=DB "
                                    "(any of them, each once, 0 to 200 dB to 0.1), not '%1'")
                         .arg(line.Value("--limits")));
    SurveyWriter writer;
    if (const int status = OpenWriter(line.survey, writer))
        return status;
    if (!writer.SetSetting(QString::fromLatin1(AssessmentSettingKey::kLimits), PeriodLimitsSetting(*limits)))
        return Failed(writer);
    Out() << PeriodLimitsSetting(*limits) << '\n';
    return CliStatus::kOk;
}

// A missing time is a bare null, not a quoted one, so a reader of the JSON can tell it from a
// text.
QString OptionalJson(const std::optional<std::int64_t> &ms)
{
    return ms ? JsonString(Ms(*ms)) : QStringLiteral("null");
}

// Writes one object by hand, piece by piece, so the brackets opened in one statement are closed in
// a later one; keep the order when adding a field. Tenths go out unquoted, which needs TenthsText
// to give a valid JSON number such as 93.8.
void ShowJson(const SurveyContents &c)
{
    QTextStream &out = Out();
    const SurveyFacts &f = c.facts;
    out << "{\"title\":" << JsonString(f.title) << ",\"site\":" << JsonString(f.site) << ",\"client\":"
        << JsonString(f.client) << ",\"operator\":" << JsonString(f.operatorName) << ",\"purpose\":"
        << JsonString(f.purpose) << ",\"notes\":" << JsonString(f.notes) << ",\"sources\":[";
    // The comma goes before each element but the first, so an empty list comes out as [] and none
    // is left hanging at the end. The lists below do the same.
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
        const SurveySourceInfo &s = c.sources[i];
        out << (i ? "," : "") << "{\"n\":" << s.n << ",\"name\":" << JsonString(s.name) << ",\"kind\":"
            << JsonString(s.kind) << ",\"sha256\":" << JsonString(s.sha256) << ",\"bytes\":" << s.bytes
            << ",\"snapshot\":" << (s.snapshot ? "true" : "false") << ",\"serialNumber\":" << JsonString(s.serialNumber)
            << ",\"readings\":" << s.readings << ",\"first\":" << OptionalJson(s.firstMs) << ",\"last\":"
            << OptionalJson(s.lastMs) << '}';
    }
    out << "],\"marks\":[";
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
        const SurveyMark &m = c.marks[i];
        // The kind is put between quotes without JsonString, so the names SurveyMarkKindName gives
        // must need no escaping.
        out << (i ? "," : "") << "{\"n\":" << m.n << ",\"kind\":\"" << SurveyMarkKindName(m.kind) << "\",\"from\":"
            << JsonString(Ms(m.fromMs)) << ",\"to\":" << JsonString(Ms(m.toMs)) << ",\"reason\":" << JsonString(m.reason)
            << ",\"text\":" << JsonString(m.text) << ",\"by\":" << JsonString(m.madeBy) << ",\"made\":"
            << JsonString(Ms(m.madeMs)) << '}';
    }
    out << "],\"checks\":[";
    for (std::size_t i = 0; i < c.checks.size(); ++i) {
        const SurveyCheck &k = c.checks[i];
        out << (i ? "," : "") << "{\"n\":" << k.n << ",\"time\":" << JsonString(Ms(k.timeMs)) << ",\"calibrator\":"
            << JsonString(k.calibrator) << ",\"reference\":" << TenthsText(k.referenceTenths) << ",\"reading\":"
            << TenthsText(k.readingTenths) << '}';
    }
    // Worked out from the checks at each showing. It is null when they yield no drift, which is
    // not the same as a drift of 0.
    const std::optional<int> drift = SurveyDriftTenths(c.checks);
    out << "],\"drift\":" << (drift ? TenthsText(*drift) : QStringLiteral("null")) << ",\"conditions\":[";
    for (std::size_t i = 0; i < c.conditions.size(); ++i) {
        const SurveyCondition &k = c.conditions[i];
        out << (i ? "," : "") << "{\"n\":" << k.n << ",\"from\":" << JsonString(Ms(k.fromMs)) << ",\"to\":"
            << JsonString(Ms(k.toMs)) << ",\"wind\":" << (k.windTenths ? TenthsText(*k.windTenths) : QStringLiteral("null"))
            << ",\"rain\":" << (k.rain ? "true" : "false") << ",\"temperature\":"
            << (k.temperatureTenths ? TenthsText(*k.temperatureTenths) : QStringLiteral("null"))
            << ",\"invalid\":" << (k.invalid ? "true" : "false") << ",\"text\":" << JsonString(k.text) << '}';
    }
    // The assessments' settings as stored, each key once (the table's key is unique).
    out << "],\"settings\":{";
    // An object rather than a list, with each value a quoted text even where it holds numbers.
    for (std::size_t i = 0; i < c.settings.size(); ++i)
        out << (i ? "," : "") << JsonString(c.settings[i].first) << ':' << JsonString(c.settings[i].second);
    out << "}}\n";
}

// Gives each list as a count, a heading line and rows split by tabs. The headings and the rows are
// separate statements that must keep the same columns in the same order. Created and Changed are
// printed here but are not among the JSON's fields.
void ShowText(const SurveyContents &c)
{
    QTextStream &out = Out();
    const SurveyFacts &f = c.facts;
    const auto p = [](const QString &t) { return PrintableText(t); };
    out << "Title: " << p(f.title) << "\nSite: " << p(f.site) << "\nClient: " << p(f.client) << "\nOperator: "
        << p(f.operatorName) << "\nPurpose: " << p(f.purpose) << "\nNotes: " << p(f.notes) << "\nCreated: "
        << Ms(f.createdMs) << "\nChanged: " << Ms(f.changedMs) << '\n';
    out << "Sources: " << c.sources.size() << "\nNo.\tName\tKind\tSerial\tReadings\tFirst\tLast\tSHA-256\n";
    // A missing first or last time is printed as -, so a row keeps its eight columns. A snapshot
    // is noted within the kind's column for the same reason.
    for (const SurveySourceInfo &s : c.sources)
        out << s.n << '\t' << p(s.name) << '\t' << s.kind << (s.snapshot ? " (snapshot)" : "") << '\t'
            << p(s.serialNumber) << '\t' << s.readings << '\t' << (s.firstMs ? Ms(*s.firstMs) : QStringLiteral("-"))
            << '\t' << (s.lastMs ? Ms(*s.lastMs) : QStringLiteral("-")) << '\t' << s.sha256 << '\n';
    out << "Marks: " << c.marks.size() << "\nNo.\tKind\tFrom\tTo\tReason\tNote\tBy\n";
    for (const SurveyMark &m : c.marks)
        out << m.n << '\t' << SurveyMarkKindName(m.kind) << '\t' << Ms(m.fromMs) << '\t' << Ms(m.toMs) << '\t'
            << p(m.reason) << '\t' << p(m.text) << '\t' << p(m.madeBy) << '\n';
    out << "Checks: " << c.checks.size() << "\nNo.\tTime\tCalibrator\tReference(dB)\tReading(dB)\n";
    for (const SurveyCheck &k : c.checks)
        out << k.n << '\t' << Ms(k.timeMs) << '\t' << p(k.calibrator) << '\t' << TenthsText(k.referenceTenths) << '\t'
            << TenthsText(k.readingTenths) << '\n';
    const std::optional<int> drift = SurveyDriftTenths(c.checks);
    out << "Drift: " << (drift ? TenthsText(*drift) + QStringLiteral(" dB") : QStringLiteral("-")) << '\n';
    out << "Conditions: " << c.conditions.size() << "\nNo.\tFrom\tTo\tWind(m/s)\tRain\tTemperature(C)\tInvalid\tNote\n";
    // Unset wind or temperature is a dash, never 0, so a value not measured does not pass for a
    // calm or a freezing one.
    for (const SurveyCondition &k : c.conditions)
        out << k.n << '\t' << Ms(k.fromMs) << '\t' << Ms(k.toMs) << '\t'
            << (k.windTenths ? TenthsText(*k.windTenths) : QStringLiteral("-")) << '\t' << (k.rain ? "yes" : "no") << '\t'
            << (k.temperatureTenths ? TenthsText(*k.temperatureTenths) : QStringLiteral("-")) << '\t'
            << (k.invalid ? "yes" : "no") << '\t' << p(k.text) << '\n';
    out << "Settings: " << c.settings.size() << "\nKey\tValue\n";
    for (const auto &[key, value] : c.settings)
        out << p(key) << '\t' << p(value) << '\n';
}

int RunShow(const Line &line)
{
    SurveyFile survey;
    if (const int status = OpenReader(line.survey, survey))
        return status;
    // A stored setting that stats and report would leave out is said, as they say it.
    QStringList problems;
    // Called for the problems alone; the settings it returns are dropped, and those shown below
    // are as stored. The problems go to Err, so the JSON on Out is not mixed with them, and they
    // do not change the status.
    AssessmentSettingsOf(survey.Contents().settings, &problems);
    for (const QString &problem : problems)
        Err() << "survey show: " << problem << '\n';
    if (line.Has("--json"))
        ShowJson(survey.Contents());
    else
        ShowText(survey.Contents());
    return CliStatus::kOk;
}

} // namespace

// Parses the line, hands it to one Run function by the action's name and returns its status. The
// last branch has no test of its own: ParseLine lets through only names from kActions, and show is
// the one not compared. A new row in that table therefore needs a branch here, or it would run as
// show.
int RunSurvey(const QStringList &args)
{
    Line line;
    if (const QString why = ParseLine(args, line); !why.isEmpty())
        return Usage(why);
    const QString name = QLatin1String(line.action->name);
    int status = CliStatus::kOk;
    if (name == QLatin1String("new"))
        status = RunNew(line);
    else if (name == QLatin1String("add"))
        status = RunAdd(line);
    else if (name == QLatin1String("extract"))
        status = RunExtract(line);
    else if (name == QLatin1String("mark"))
        status = RunMark(line);
    else if (name == QLatin1String("unmark"))
        status = RunRemove(line, true);
    else if (name == QLatin1String("remove"))
        status = RunRemove(line, false);
    else if (name == QLatin1String("check"))
        status = RunCheck(line);
    else if (name == QLatin1String("conditions"))
        status = RunConditions(line);
    else if (name == QLatin1String("set"))
        status = RunSet(line);
    else if (name == QLatin1String("rating"))
        status = RunRating(line);
    else if (name == QLatin1String("limits"))
        status = RunLimits(line);
    else
        status = RunShow(line);
    // Done once for all actions, after failures too, so the Run functions write to Out without
    // flushing it themselves.
    Out().flush();
    return status;
}
