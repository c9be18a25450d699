#pragma once
// Caps, Num and Scroll Lock as the keyboard LEDs show them. Linux exposes every keyboard LED
// under /sys/class/leds as "<input>::capslock" and so on; a lock counts as on when any
// keyboard's LED is lit. Without such LEDs (no keyboard, a virtual display) all read off.

#include <QString>

struct KeyLockStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const KeyLockStates &) const = default;
};

inline constexpr char kLedsRoot[] = "/sys/class/leds";

KeyLockStates ReadKeyLocks(const QString &ledsRoot = QLatin1String(kLedsRoot));
