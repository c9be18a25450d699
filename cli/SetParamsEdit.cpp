/*
 * Turns KEY=VALUE arguments into a parameter block by filling in the dialog's form in code instead
 * of by hand. EditParamBlock opens the form on a starting block, has Assign write each argument
 * into the fields the form showed, then lets the form judge them all at once. Fields no argument
 * names keep what the form showed. The table of settings is read both ways: from key to control id
 * when an argument is taken, and back when a refusal must be named.
 */
#include "SetParamsEdit.h"

#include "SetParamForm.h"
#include "SetParamTemplate.h"

#include <map>

namespace {

// A choice among names, case ignored: its index, or none.
std::optional<int> Choice(const QString &value, std::initializer_list<const char *> names)
{
    // The index is the stored value, so the order of the names passed in matters: "min" among sec,
    // min, hour gives 1.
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

// Each id here needs a case in Assign's switch, which has no default: a key without one would be
// accepted and change nothing.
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
    // Keys must match in case, unlike the values Choice compares: "alarmlow" is an unknown key.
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

// Puts one KEY=VALUE into the dialog's fields; an error text when it cannot.
std::optional<QString> Assign(const QString &assignment, SetParamFields &fields, std::map<int, QString> &given)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // Catches a missing '=' (-1) and an empty key (0). The first '=' splits, so "testName=a=b"
    // gives the value "a=b", and "testName=" an empty one.
    if (eq <= 0)
        return QStringLiteral("'%1' is not KEY=VALUE").arg(assignment);
    const QString key = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    const Setting *setting = FindSetting(key);
    if (setting == nullptr)
        return QStringLiteral("unknown key '%1'").arg(key);
    // Kept whole so a later refusal can quote it. A key given twice overwrites both this and the
    // field, so the last one wins.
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
        // The test is for having a value, not for being non-zero: "sec" gives index 0 and passes.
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

} // namespace

std::optional<QString> EditParamBlock(const ParamBlock &opened, const QStringList &assignments, ParamBlock &block)
{
    // Set before any argument is read, so a return from the loop leaves the opening block here.
    block = SetParamForm::OpeningBlock(opened);
    SetParamForm form;
    SetParamFields fields = form.Show(block);
    std::map<int, QString> given;
    // The first bad argument ends the work. Accept runs only after the loop, so alarmLow and
    // alarmHigh can come in either order.
    for (const QString &a : assignments)
        if (const auto error = Assign(a, fields, given))
            return error;
    if (const auto message = form.Accept(fields, block)) {
        // The order of the two limits is told at the low one; when only the high one was
        // given, that is the setting to name.
        auto it = given.find(message->controlId);
        if (it == given.end() && message->controlId == SetParamId::NoiseLow)
            it = given.find(SetParamId::NoiseHigh);
        // The argument as typed if there was one, otherwise just the key of the field refused.
        const QString what = it != given.end() ? it->second : KeyOf(message->controlId);
        return QStringLiteral("%1: %2").arg(what, Plain(message->text));
    }
    return std::nullopt;
}

