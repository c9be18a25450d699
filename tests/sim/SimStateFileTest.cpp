/*
 * Checks that a simulated instrument's memory survives encoding to bytes and saving to a file, and
 * that selection strings and an environment variable create the right bridge. The codec tests take
 * a sample memory, encode it, damage or decode the bytes and compare the results. The tests that
 * depend on elapsed time use a hand-moved host clock, so a run lasting an hour takes no real time
 * and gives exact readings. Files go into a temporary folder that belongs to each test, so no
 * saved state passes from one test to another.
 */
#include "BridgeFactory.h"
#include "SimBridge.h"
#include "SimChipBridge.h"
#include "SimStateFile.h"
#include "SimTestSupport.h"
#include "WriteSteps.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The host is declared before the instrument, because the function from Fn() holds a pointer to it
// and must not outlive it. The memory is returned by value, so it stays usable after both are
// gone.
SimMemory SomeMemory()
{
    ManualHost host;
    SimInstrument sim(5, 40, host.Fn(), 1.0);
    return sim.Memory();
}

bool SameMemory(const SimMemory &a, const SimMemory &b)
{
    // The round trip proves only what is compared here: a field added to SimMemory but not to this
    // list could be lost in the file unnoticed.
    return a.programmed == b.programmed && a.recording == b.recording && a.hasSettings == b.hasSettings
        && a.hasRecording == b.hasRecording && a.recordingActive == b.recordingActive && a.readings == b.readings
        && a.levelSeed == b.levelSeed && a.deviceMs == b.deviceMs && a.hostMs == b.hostMs;
}

TEST(SimStateFile, MemoryRoundTrips)
{
    const SimMemory memory = SomeMemory();
    const QByteArray bytes = EncodeSimMemory(memory);
    // Each reading takes two bytes after the fixed header, so 40 readings add 80 bytes.
    EXPECT_EQ(bytes.size(), SimStateLayout::kHeaderSize + 2 * 40);
    SimMemory back;
    ASSERT_TRUE(DecodeSimMemory(bytes, back, nullptr));
    EXPECT_TRUE(SameMemory(memory, back));
}

TEST(SimStateFile, TheStateIsSyncedThenItsFolder)
{
    QTemporaryDir dir;
    WriteSteps steps;
    QString error;
    ASSERT_TRUE(SaveSimState(dir.filePath("state.bin"), SomeMemory(), &error)) << error.toStdString();
    EXPECT_EQ(steps.FilesBegun(), 1);
    EXPECT_EQ(steps.SyncedFiles(), 1);
}

TEST(SimStateFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const QByteArray good = EncodeSimMemory(SomeMemory());
    // Each case spoils one thing in a copy of a good file, so a refusal can be traced to that one
    // check. The magic fills bytes 0 to 7, which puts the version at 8.
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray version = good;
    version[8] = 2;
    QByteArray flags = good;
    flags[36] = char(0x80);
    QByteArray count = good;
    // The count is stored low byte first at 197 and 198: 41 here needs 82 bytes of readings where
    // the file has 80.
    count[197] = char(41); // claims one reading more than the file holds
    QByteArray huge = good;
    huge[197] = char(0xFF);
    huge[198] = char(0xFF); // 65535 readings
    const QByteArray cases[] = {QByteArray(), good.left(100), good.chopped(1), good + "x", wrongMagic, version,
                                flags,        count,          huge};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SimMemory memory;
        // A marker value: if decoding wrote to its output before finding the damage, 99 would be
        // gone.
        memory.levelSeed = 99;
        QString error;
        EXPECT_FALSE(DecodeSimMemory(cases[i], memory, &error)) << i;
        EXPECT_FALSE(error.isEmpty()) << i;
        EXPECT_EQ(memory.levelSeed, 99u) << i;
    }
}

TEST(SimStateFile, AnInstrumentLivesOnBetweenRuns)
{
    QTemporaryDir dir;
    ManualHost host;
    SimOptions options;
    options.records = 0;
    options.lineLatency = false;
    options.stateFile = dir.filePath(QStringLiteral("meter.sim"));

    std::uint32_t clock = 0;
    std::vector<std::uint16_t> readings;
    {
        SimBridge first(options, host.Fn());
        ASSERT_TRUE(first.LoadState(nullptr)); // no file yet: a fresh instrument
        first.PressButton();                   // 5 s interval, 100 readings
        host.Advance(60);
        // Read before the scope ends, while the host clock stands still, so it matches the second
        // that the destructor saves.
        clock = first.Memory().deviceMs / 1000;
    } // saved here
    ASSERT_TRUE(QFile::exists(options.stateFile));

    host.Advance(3600); // an hour between the two runs
    SimBridge second(options, host.Fn());
    ASSERT_TRUE(second.LoadState(nullptr));
    const SimMemory memory = second.Memory();
    EXPECT_EQ(memory.deviceMs / 1000, clock + 3600);
    // 100 readings at 5 s need 500 s, and 60 s plus 3600 s have passed, so the rest were filled in
    // from the time between the runs.
    EXPECT_EQ(memory.readings.size(), 100u); // the recording went on and finished
    EXPECT_FALSE(memory.recordingActive);
}

// A state file may carry any 64-bit clock reading and PC time. One far from the PC's clock
// runs the instrument's clock to the end of its count or holds it at the start, and the
// instrument still answers and saves (the arithmetic saturates instead of overflowing).
TEST(SimStateFile, AClockFarFromThePcsStopsAtTheEndsOfTheCount)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t deviceMs, hostMs;
        std::uint32_t count;
    } cases[] = {
        {kMax, kMin, 0xFFFFFFFF},
        {kMin, kMax, 0},
        {6989588419005972480, 5981419131201803266, 0}, // the PC's clock long before the reading
        {0, kMin, 0xFFFFFFFF},
        {kMax, kMax, 0},
    };
    for (const auto &c : cases) {
        ManualHost host;
        SimInstrument sim(1, 0, host.Fn(), 2.0);
        // Starting from a real instrument's memory keeps the other fields consistent, so only the
        // clock pair and the active recording are put to the test.
        SimMemory memory = sim.Memory();
        memory.deviceMs = c.deviceMs;
        memory.hostMs = c.hostMs;
        memory.recordingActive = true;
        sim.Restore(memory);
        EXPECT_EQ(sim.Clock().Now(), c.count) << c.deviceMs << " " << c.hostMs;
        EXPECT_EQ(Ask(sim, BuildLiveValuesRequest()).size(), 18u);
        SimMemory back;
        EXPECT_TRUE(DecodeSimMemory(EncodeSimMemory(sim.Memory()), back, nullptr));
    }
}

TEST(SimStateFile, ABadStateFileStopsTheSimulatorFromStarting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.sim"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first eight bytes are the right magic, so the refusal has to come from a later check
    // than that one.
    file.write("ORVSIMST but then nothing of use");
    file.close();

    QString error;
    EXPECT_EQ(CreateBridge(QStringLiteral("sim:latency=off,state=") + path, &error), nullptr);
    EXPECT_TRUE(error.contains(path));
    EXPECT_EQ(file.size(), 32); // left as it was
}

TEST(BridgeFactory, SelectionsAndTheirErrors)
{
    QString error;
    EXPECT_NE(dynamic_cast<SimBridge *>(CreateBridge(QStringLiteral("sim"), &error).get()), nullptr);
    auto sim = CreateBridge(QStringLiteral("sim:records=5,latency=off"), &error);
    ASSERT_NE(dynamic_cast<SimBridge *>(sim.get()), nullptr);
    EXPECT_EQ(static_cast<SimBridge *>(sim.get())->Memory().readings.size(), 5u);
    EXPECT_TRUE(sim->IsSimulated()); // the program says so on screen
    auto chip = CreateBridge(QStringLiteral("sim-chip:records=4,latency=off"), &error);
    ASSERT_NE(dynamic_cast<SimChipBridge *>(chip.get()), nullptr);
    EXPECT_EQ(static_cast<SimChipBridge *>(chip.get())->Memory().readings.size(), 4u);
    EXPECT_TRUE(chip->IsSimulated());

    auto real = CreateBridge(QString(), &error);
    ASSERT_NE(real, nullptr);
#ifdef _WIN32
    EXPECT_EQ(real->DeviceInterfaceClass(), QStringLiteral("{4D1E55B2-F16F-11CF-88CB-001111000030}")); // HID's class
#else
    EXPECT_EQ(real->DeviceInterfaceClass(), QStringLiteral("hidraw"));
#endif
    EXPECT_FALSE(real->IsSimulated());

    // A name that merely begins with "sim" is not accepted as the simulator.
    EXPECT_EQ(CreateBridge(QStringLiteral("simulator"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("ORVELIN_BRIDGE")));
    EXPECT_EQ(CreateBridge(QStringLiteral("sim:records=x"), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("records")));

    qputenv(kBridgeVariable, "sim:records=3,latency=off");
    auto fromEnv = CreateBridgeFromEnvironment(&error);
    // The environment belongs to the whole process, so the variable is removed before an assertion
    // can leave the test and let it reach later ones.
    qunsetenv(kBridgeVariable);
    ASSERT_NE(dynamic_cast<SimBridge *>(fromEnv.get()), nullptr);
    EXPECT_EQ(static_cast<SimBridge *>(fromEnv.get())->Memory().readings.size(), 3u);
}

} // namespace
