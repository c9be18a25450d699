/*
 * Creates a QApplication unless one exists, and leaves it undeleted.
 */
#include "ChartTestApp.h"

#include <QApplication>

void EnsureChartTestApp()
{
    if (QApplication::instance())
        return;
    // Static because QApplication refers to argc and argv throughout its life.
    static int argc = 1;
    static char name[] = "chart_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
