#pragma once
// The free faces shipped with the program, registered with Qt as application fonts, so that
// the stand-ins of InstallFontStandIns (Liberation, DejaVu) exist where the system has none:
// Windows has neither, and Qt's offscreen platform on Windows knows no system font at all
// (without them every glyph there is an empty box).

// Registers every .ttf, .ttc and .otf file of the folders in ORVELIN_FONTS (separated as PATH is),
// or else of "fonts" beside the program; returns how many Qt took. Call it after the
// QGuiApplication is made and before the first text is laid out. On Linux, where fontconfig
// has the faces through the package's dependencies, neither folder is there and nothing is done.
int RegisterShippedFonts();
