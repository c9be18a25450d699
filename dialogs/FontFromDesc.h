#pragma once
// Real fonts from FontDesc records. A FontDesc gives the cell height (ascent plus descent) and the
// average character width in pixels, as the meter and the forms were laid out with; the face
// is found through a short list of metric-compatible substitutes.

#include "FontDesc.h"

#include <QFont>
#include <QStringList>

// Families to ask for, best first: the named face, then its metric-compatible stand-ins.
QStringList FontFamiliesFor(const QString &face);

// Registers the stand-ins with Qt, so that a font made with one of the program's face names
// anywhere (the chart's labels among them) finds its stand-in. Once, at the start of a program.
void InstallFontStandIns();

// A font whose line height is desc.height pixels and whose average character width is
// desc.width (0 leaves the face's own); the weight is clamped to what Qt accepts.
QFont FontFromDesc(const FontDesc &desc);

// A font of the given em size in pixels (the way dialog fonts are given in points).
QFont FontOfPixelSize(const QString &face, int pixels, int weight = 400);
