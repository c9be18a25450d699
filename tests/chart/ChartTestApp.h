#pragma once
// The QApplication the chart tests need for fonts and widgets, created once.

void EnsureChartTestApp();
