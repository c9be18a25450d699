// Main of the test programs that make widgets: one QApplication for the whole run, created
// before the first widget and destroyed after the last. It runs headless also when started by
// hand or by ctest's test discovery, which does not pass the test environment.
//
// A program built with ORV_TEST_SCREEN_JSON puts its windows on the offscreen screen that file
// describes (a desktop's size instead of the platform's 800 x 600), and one built with
// ORV_TEST_SCALE_FACTOR runs at that interface scale, as QT_SCALE_FACTOR sets it for a user.

#include "ApplicationFonts.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
#ifdef ORV_TEST_SCREEN_JSON
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ORV_TEST_SCREEN_JSON);
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    }
#ifdef ORV_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", ORV_TEST_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    RegisterShippedFonts(); // the program's stand-in faces where the system has none (Windows)
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
