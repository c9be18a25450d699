#pragma once
// The QGuiApplication the report tests need for fonts, made once.

void EnsureReportTestApp();
