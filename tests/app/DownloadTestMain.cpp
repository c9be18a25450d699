// The download tests need a QApplication for the whole run, without a display unless one is
// asked for (test discovery at build time runs this program too).
//
// Under ThreadSanitizer: Qt's own libraries are not instrumented, and QtGui converts and draws
// large images on its private thread pool, synchronised by means the sanitizer cannot see. Its
// allocations and copies there would be reported as races although no code of ours takes part.
// ignore_noninstrumented_modules makes the sanitizer skip memory calls made from uninstrumented
// libraries; every access of our own code (the worker, the frame, the link, the simulator) is
// still checked.

#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
