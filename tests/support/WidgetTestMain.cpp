// Main of the test programs that make widgets: one QApplication for the whole run, created
// before the first widget and destroyed after the last. It runs headless also when started by
// hand or by ctest's test discovery, which does not pass the test environment.

#include "ApplicationFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterShippedFonts(); // the program's stand-in faces where the system has none (Windows)
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
