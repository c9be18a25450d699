// Lock indicators from the keyboard LEDs.

#include "KeyLocks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a folder of fake LEDs, one subfolder with a brightness file each, and checks the lock
// states read from it.
void AddLed(const QTemporaryDir &root, const QString &name, const char *brightness)
{
    QDir(root.path()).mkpath(name);
    QFile file(root.filePath(name + "/brightness"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(brightness);
}

TEST(KeyLocks, AnyLitKeyboardLedTurnsItsLockOn)
{
    QTemporaryDir root;
    AddLed(root, "input3::capslock", "0\n");
    AddLed(root, "input7::capslock", "1\n");
    AddLed(root, "input3::numlock", "1\n");
    AddLed(root, "input3::scrolllock", "0\n");
    AddLed(root, "phy0-led", "1\n");
    // Caps lock is on through input7 although input3 reads 0; the lit phy0-led changes no lock.
    EXPECT_EQ(ReadKeyLocks(root.path()), (KeyLockStates{true, true, false}));
    // A folder that does not exist reads as the default states.
    EXPECT_EQ(ReadKeyLocks(root.filePath("missing")), KeyLockStates{});
}

} // namespace
