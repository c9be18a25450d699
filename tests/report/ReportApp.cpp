/*
 * Makes a QGuiApplication unless one exists; its argc and argv must outlive it.
 */
#include "ReportApp.h"

#include <QGuiApplication>

void EnsureReportTestApp()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "report_tests";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}
