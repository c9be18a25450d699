#pragma once
// The window decoration of a fixed-size dialog: a title and a close button, nothing to maximise
// or minimise (window managers offer both unless told otherwise).

#include <Qt>

inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                     | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                     | Qt::MSWindowsFixedSizeDialogHint;
