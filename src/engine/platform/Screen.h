// The device screen: size in pixels, pixel density and the safe area. The headless client has no
// display, so these are settings: the app sets them from its command line, tests set what they
// need (and put the defaults back with Reset).
#pragma once
#include "engine/util/Math.h"

namespace Engine {

namespace Screen {
int width();
int height();
float dpi();
// The part of the screen not covered by notches and rounded corners, in pixels, origin bottom-left.
Rect safeArea();

// Changes the screen size; the safe area becomes the whole screen.
void SetResolution(int width, int height);
void SetDpi(float dpi);
void SetSafeArea(Rect area);
// How long the idle screen stays on: a number of seconds, or NeverSleep, or SystemSetting (the
// device's own choice, the default).
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
int sleepTimeout();
void SetSleepTimeout(int value);

// 1080 x 1920 at 420 dpi, safe area the whole screen, the system's sleep setting.
void Reset();
} // namespace Screen

} // namespace Engine
