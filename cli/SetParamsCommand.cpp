// orvelin-cli set-params KEY=VALUE...: edits the programmed parameter set under the rules of the
// Set Parameters dialog and writes it. Keys are the block's fields:
//   address=1..254  serialNumber=TEXT(<=10)  testName=TEXT(<=18)  totalRecords=1..32512
//   intervalValue=1..60 (1..24 with hours)  intervalUnit=sec|min|hour
//   alarmLow=0..150  alarmHigh=0..150 (whole dB)  sampleSpeed=fast|slow  weighting=A|C
//   startMode=manual|immediately
// One bad setting refuses the whole command before anything is written.

#include "CliCommand.h"
#include "CliLink.h"

#include "SetParamForm.h"
#include "SetParamTemplate.h"

#include <map>
#include <optional>

namespace {

const QString kCommand = QStringLiteral("set-params");

// A choice among names, case ignored: its index, or none.
std::optional<int> Choice(const QString &value, std::initializer_list<const char *> names)
{
    int i = 0;
    for (const char *name : names) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return std::nullopt;
}

struct Setting {
    const char *key;
    int controlId; // the dialog field it fills
};

const Setting kSettings[] = {
    {"address", SetParamId::Address},       {"serialNumber", SetParamId::Serial},
    {"testName", SetParamId::TestName},     {"totalRecords", SetParamId::Total},
    {"intervalValue", SetParamId::Interval}, {"intervalUnit", SetParamId::IntervalUnit},
    {"alarmLow", SetParamId::NoiseLow},     {"alarmHigh", SetParamId::NoiseHigh},
    {"sampleSpeed", SetParamId::SpeedFast}, {"weighting", SetParamId::WeightingA},
    {"startMode", SetParamId::StartManual},
};

const Setting *FindSetting(const QString &key)
{
    for (const Setting &s : kSettings)
        if (key == QLatin1String(s.key))
            return &s;
    return nullptr;
}

QString KeyOf(int controlId)
{
    for (const Setting &s : kSettings)
        if (s.controlId == controlId)
            return QLatin1String(s.key);
    return QStringLiteral("?");
}

// The dialog's own messages, without the zero-width spaces some of them carry.
QString Plain(const QString &message)
{
    QString text = message;
    text.remove(QChar(0x200B));
    return text;
}

int Refuse(const QString &why)
{
    const bool ended = why.endsWith(QLatin1Char('.')) || why.endsWith(QLatin1Char('!'));
    return FailWith(CliStatus::kUsage, QStringLiteral("%1: %2%3 Nothing was changed.")
                                           .arg(kCommand, why, ended ? QString() : QStringLiteral(".")));
}

// Puts one KEY=VALUE into the dialog's fields; an error text when it cannot.
std::optional<QString> Assign(const QString &assignment, SetParamFields &fields, std::map<int, QString> &given)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return QStringLiteral("'%1' is not KEY=VALUE").arg(assignment);
    const QString key = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    const Setting *setting = FindSetting(key);
    if (setting == nullptr)
        return QStringLiteral("unknown key '%1'").arg(key);
    given[setting->controlId] = assignment;
    std::optional<int> choice;
    switch (setting->controlId) {
    case SetParamId::Address: fields.address = value; break;
    case SetParamId::Serial: fields.serial = value; break;
    case SetParamId::TestName: fields.testName = value; break;
    case SetParamId::Total:
        if (const auto message = SetParamForm::CheckTotalTyped(value))
            return QStringLiteral("%1: %2").arg(assignment, Plain(message->text));
        fields.total = value;
        break;
    case SetParamId::Interval: fields.interval = value; break;
    case SetParamId::IntervalUnit:
        if (!(choice = Choice(value, {"sec", "min", "hour"})))
            return QStringLiteral("%1: the unit is sec, min or hour").arg(assignment);
        fields.intervalUnit = *choice;
        break;
    case SetParamId::NoiseLow: fields.noiseLow = value; break;
    case SetParamId::NoiseHigh: fields.noiseHigh = value; break;
    case SetParamId::SpeedFast:
        if (!(choice = Choice(value, {"fast", "slow"})))
            return QStringLiteral("%1: the sample level is fast or slow").arg(assignment);
        fields.speed = *choice;
        break;
    case SetParamId::WeightingA:
        if (!(choice = Choice(value, {"A", "C"})))
            return QStringLiteral("%1: the weighting is A or C").arg(assignment);
        fields.weighting = *choice;
        break;
    case SetParamId::StartManual:
        if (!(choice = Choice(value, {"manual", "immediately"})))
            return QStringLiteral("%1: the start mode is manual or immediately").arg(assignment);
        fields.startMode = *choice;
        break;
    }
    return std::nullopt;
}

// The block the dialog would build from `opened` with the settings typed in; the reason when it
// would refuse them.
std::optional<QString> Edit(const ParamBlock &opened, const QStringList &assignments, ParamBlock &block)
{
    block = SetParamForm::OpeningBlock(opened);
    SetParamForm form;
    SetParamFields fields = form.Show(block);
    std::map<int, QString> given;
    for (const QString &a : assignments)
        if (const auto error = Assign(a, fields, given))
            return error;
    if (const auto message = form.Accept(fields, block)) {
        const auto it = given.find(message->controlId);
        const QString what = it != given.end() ? it->second : KeyOf(message->controlId);
        return QStringLiteral("%1: %2").arg(what, Plain(message->text));
    }
    return std::nullopt;
}

} // namespace

int RunSetParams(const QStringList &arguments)
{
    QStringList args = arguments;
    CliLink cli;
    cli.TakeOptions(args);
    if (args.isEmpty())
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli set-params KEY=VALUE..."));

    // The command line is checked whole on a default block first, so a mistake is caught before
    // the instrument is touched.
    ParamBlock block;
    if (const auto error = Edit(ZeroParamBlock(), args, block))
        return Refuse(*error);

    if (const int status = cli.Connect())
        return status;
    if (!cli.ReadLive(kCommand))
        return CliStatus::kExchange;
    // Like the dialog: it opens on the programmed set, or on the defaults when the instrument
    // holds none (or it was never written by this program).
    ParamBlock current = ZeroParamBlock();
    if ((cli.Live().statusBits & LiveValues::kHasSettings)
        && !cli.Link().ReadParamBlock(InstrumentLink::ParamMode::Programmed, current))
        return ExchangeFailed(kCommand, QStringLiteral("the programmed parameters could not be read"));
    if (const auto error = Edit(current, args, block))
        return Refuse(*error);

    if (!cli.Link().WriteParamBlock(block))
        return ExchangeFailed(kCommand, QStringLiteral("the parameters could not be written"));
    Out() << (block.startMode != 0 ? "The meter is recording data...\n"
                                   : "To recording data,you must press the button on the meter.\n");
    Out().flush();
    return CliStatus::kOk;
}
