/*
 * Turns a comma-separated list of key=value pairs into SimOptions. Each item is split, matched
 * against the known keys and range-checked into a working copy, which replaces the caller's
 * options only once the whole text has passed. The first bad item ends the parse through Fail.
 * Keys the text does not name keep the values the caller passed in, and of a key given twice the
 * later one wins.
 */
#include "SimOptions.h"

#include <QStringList>

namespace {

// The result is false in every case, so a caller can set the message and leave in one return
// statement; a null error just drops the message.
bool Fail(QString *error, const QString &message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

// The three texts go in with a single arg call, so a value that itself contains %3 is shown as
// typed and not taken for a placeholder.
QString BadValue(const QString &key, const QString &value, const char *expected)
{
    return QStringLiteral("simulator option %1=%2: expected %3").arg(key, value, QLatin1String(expected));
}

} // namespace

bool ParseSimOptions(const QString &text, SimOptions &options, QString *error)
{
    SimOptions parsed = options;
    // Empty items are skipped, so "seed=2,,gap=0.1," parses as two. A comma always separates, so a
    // file name cannot contain one.
    const QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        // Only the first '=' splits: "state=a=b" gives the key state and the value "a=b".
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? item : item.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : item.mid(eq + 1).trimmed();
        if (eq < 0)
            return Fail(error, QStringLiteral("simulator option '%1' needs a value (key=value)").arg(key));
        bool ok = false;
        if (key == QLatin1String("records")) {
            const int n = value.toInt(&ok);
            // The message spells the limit out, so it has to change along with kMaxRecords.
            if (!ok || n < 0 || n > SimLimits::kMaxRecords)
                return Fail(error, BadValue(key, value, "a count from 0 to 32512"));
            parsed.records = n;
        } else if (key == QLatin1String("seed")) {
            // Base 0 goes by the prefix: "0x10" is 16, and "010" is octal, so 8.
            const qulonglong s = value.toULongLong(&ok, 0);
            if (!ok)
                return Fail(error, BadValue(key, value, "a whole number"));
            parsed.seed = s;
        } else if (key == QLatin1String("latency")) {
            if (value != QLatin1String("line") && value != QLatin1String("off"))
                return Fail(error, BadValue(key, value, "line or off"));
            parsed.lineLatency = value == QLatin1String("line");
        } else if (key == QLatin1String("sums")) {
            if (value != QLatin1String("on") && value != QLatin1String("off"))
                return Fail(error, BadValue(key, value, "on or off"));
            parsed.replySums = value == QLatin1String("on");
        } else if (key == QLatin1String("accel")) {
            const double x = value.toDouble(&ok);
            if (!ok || !(x > 0) || x > SimLimits::kMaxAccel)
                return Fail(error, BadValue(key, value, "a factor above 0, at most 1000000"));
            parsed.accel = x;
        } else if (key == QLatin1String("state")) {
            if (value.isEmpty())
                return Fail(error, BadValue(key, value, "a file name"));
            parsed.stateFile = value;
        } else if (key == QLatin1String("unplug") || key == QLatin1String("replug") || key == QLatin1String("clean")) {
            const int n = value.toInt(&ok);
            if (!ok || n < 0)
                return Fail(error, BadValue(key, value, "a count of 0 or more"));
            // One check serves three keys; the member pointer picks the field the count goes to.
            int SimOptions::*count = key == QLatin1String("unplug")   ? &SimOptions::unplugAfter
                                   : key == QLatin1String("replug") ? &SimOptions::replugAfter
                                                                    : &SimOptions::cleanExchanges;
            parsed.*count = n;
        } else if (key == QLatin1String("replay")) {
            if (value.isEmpty())
                return Fail(error, BadValue(key, value, "a cable trace's file name"));
            parsed.replayFile = value;
        } else if (key == QLatin1String("speed")) {
            const double x = value.toDouble(&ok);
            if (!ok || !(x >= 0) || x > SimLimits::kMaxReplaySpeed)
                return Fail(error, BadValue(key, value, "a factor from 0 to 1000 (0: without delays)"));
            parsed.replaySpeed = x;
        } else if (key == QLatin1String("usb")) {
            const int n = value.toInt(&ok);
            if (!ok || n < 0 || n > SimLimits::kMaxUsbPollMs)
                return Fail(error, BadValue(key, value, "milliseconds from 0 to 100"));
            parsed.usbPollMs = n;
        } else if (key == QLatin1String("gap")) {
            const double rate = value.toDouble(&ok);
            if (!ok || !(rate >= 0 && rate <= 1))
                return Fail(error, BadValue(key, value, "a rate from 0 to 1"));
            parsed.gap = rate;
        } else {
            // Any other key must be one of the fault rates. The table ties each key to its field,
            // so a new rate needs a row here: "corrupt=0.25" finds the fourth row and sets
            // faults.corrupt to 0.25.
            struct RateKey {
                const char *name;
                double SimFaultRates::*rate;
            };
            static const RateKey kRates[] = {
                {"drop", &SimFaultRates::drop},       {"short", &SimFaultRates::shortReply},
                {"long", &SimFaultRates::longReply},  {"corrupt", &SimFaultRates::corrupt},
                {"echo", &SimFaultRates::echo},       {"ident", &SimFaultRates::ident},
            };
            const RateKey *found = nullptr;
            for (const RateKey &r : kRates)
                if (key == QLatin1String(r.name))
                    found = &r;
            // Tested before the value is read, so a misspelt key is reported as unknown even when
            // its value is bad too.
            if (found == nullptr)
                return Fail(error, QStringLiteral("unknown simulator option '%1'").arg(key));
            const double rate = value.toDouble(&ok);
            if (!ok || !(rate >= 0 && rate <= 1))
                return Fail(error, BadValue(key, value, "a rate from 0 to 1"));
            parsed.faults.*found->rate = rate;
        }
    }
    options = parsed;
    return true;
}
