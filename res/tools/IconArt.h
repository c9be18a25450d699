#pragma once
// Small pictures: the ten status lamps, the toolbar buttons and the application icon.

#include <QImage>

namespace IconArt {

inline constexpr int kLampCount = 10;
// Lamp i (0 red, 1 green, 2 blue, 3 yellow, 4 light red, 5 orange, 6 pink, 7 dark grey,
// 8 light grey, 9 white): a glossy round lamp on white, 16 x 16. Pure white appears only
// outside the lamp, since the status bar takes white as transparent.
QImage StatusLamp(int index);

// The toolbar button of a command, drawn on a transparent square of size pixels (16 or 32);
// a null image for commands without a button.
QImage ToolbarIcon(int commandId, int size);

// The program's icon at size x size pixels.
QImage AppIcon(int size);

} // namespace IconArt
