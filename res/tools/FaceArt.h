#pragma once
// The meter face (416 x 397: a grey instrument casing around the LCD panel with its unlit
// elements) and the background tile (30 x 38, light grey brushed texture).

#include <QImage>

namespace FaceArt {

QImage MeterFace();
QImage BackgroundTile();

} // namespace FaceArt
