#pragma once
// The chart's picture as a PNG file's bytes, encoded for speed. A one-shot plot
// of a full memory at 1920 x 1080 spent more time in Qt's PNG writer (every
// row tried with all five filters) than in drawing. Here every row takes the
// "Up" filter (the difference to the row above: a black plot with a few lines
// is mostly zeros then) and zlib its fastest level; the file is a little larger
// and decodes to the same pixels.
//
// The file is 8-bit RGB, without alpha, with the image's resolution (pHYs) as
// Qt writes it.

#include <QByteArray>
#include <QImage>

// png receives the whole file. False (png empty) for a null image or one with
// an alpha channel (the chart's pictures are opaque), or when libpng fails.
bool EncodeTrendPng(const QImage& image, QByteArray& png);
