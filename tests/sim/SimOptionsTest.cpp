/*
 * Checks how the simulator's option text, a comma-separated list of key=value pairs, becomes a
 * SimOptions. One test covers the defaults and one value for every key it names; the other feeds
 * in bad entries and checks that the error names the key and that the options passed in stay as
 * they were.
 */
#include "SimOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SimOptions, DefaultsAndEveryOption)
{
    SimOptions o;
    ASSERT_TRUE(ParseSimOptions(QString(), o, nullptr));
    EXPECT_EQ(o.records, 1000);
    EXPECT_TRUE(o.lineLatency);
    EXPECT_TRUE(o.replySums);
    EXPECT_FALSE(o.faults.Any());

    // 32512 is the largest record count taken; the next test has 32513 refused.
    ASSERT_TRUE(ParseSimOptions(QStringLiteral("records=32512,seed=7,latency=off,accel=600,state=/tmp/x.sim,"
                                               "drop=0.1,short=0.2,long=0.3,corrupt=0.4,echo=0.5,ident=1,"
                                               "unplug=40,replug=3,clean=6,sums=off"),
                                o, nullptr));
    EXPECT_EQ(o.records, 32512);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_FALSE(o.lineLatency);
    EXPECT_DOUBLE_EQ(o.accel, 600);
    EXPECT_EQ(o.stateFile, QStringLiteral("/tmp/x.sim"));
    EXPECT_DOUBLE_EQ(o.faults.drop, 0.1);
    EXPECT_DOUBLE_EQ(o.faults.shortReply, 0.2);
    EXPECT_DOUBLE_EQ(o.faults.longReply, 0.3);
    EXPECT_DOUBLE_EQ(o.faults.corrupt, 0.4);
    EXPECT_DOUBLE_EQ(o.faults.echo, 0.5);
    EXPECT_DOUBLE_EQ(o.faults.ident, 1);
    EXPECT_EQ(o.unplugAfter, 40);
    EXPECT_EQ(o.replugAfter, 3);
    EXPECT_EQ(o.cleanExchanges, 6);
    EXPECT_FALSE(o.replySums);
    // replySums is false when this call starts, so the true below comes from this call.
    ASSERT_TRUE(ParseSimOptions(QStringLiteral("sums=on"), o, nullptr));
    EXPECT_TRUE(o.replySums);
}

TEST(SimOptions, BadOptionsAreRefusedWholeWithTheirName)
{
    const char *bad[] = {"records=32513", "records=-1", "records=many", "seed=x",    "latency=fast",
                         "accel=0",       "accel=-2",   "drop=1.5",     "echo=-0.1", "ident=often",
                         "unplug=-1",     "clean=x",     "colour=red", "records",      "state=",
                         "sums=no"};
    for (const char *text : bad) {
        SimOptions o;
        // Differs from the default of 1000, so a reset to the defaults would show as well.
        o.records = 5;
        QString error;
        // The valid seed=9 comes first and must not be kept when the entry after it is refused.
        EXPECT_FALSE(ParseSimOptions(QStringLiteral("seed=9,") + QLatin1String(text), o, &error)) << text;
        // An entry without an equals sign, such as records, yields its whole text as the key.
        const QString key = QString::fromLatin1(text).section(QLatin1Char('='), 0, 0);
        EXPECT_TRUE(error.contains(key)) << error.toStdString();
        EXPECT_EQ(o.records, 5); // unchanged
        EXPECT_EQ(o.seed, 1u);
    }
}

} // namespace
