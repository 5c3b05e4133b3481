/*
 * Keeps the screen's settings in one static record that getters read and setters change at once,
 * with no notification to callers. The record's member defaults are the reset state, so a new
 * setting needs its default there.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace Engine::Screen {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 420.0f;

struct State {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    Rect safeArea{0, 0, float(kDefaultWidth), float(kDefaultHeight)};
    int sleepTimeout = SystemSetting;
};

State& S() {
    static State state;
    return state;
}
} // namespace

int width() {
    return S().width;
}
int height() {
    return S().height;
}
float dpi() {
    return S().dpi;
}
Rect safeArea() {
    return S().safeArea;
}

void SetResolution(int w, int h) {
    // Sizes below 1 become 1: SetResolution(0, 1920) gives 1 x 1920.
    S().width = std::max(1, w);
    S().height = std::max(1, h);
    // Discards an area set earlier, so SetSafeArea has to follow this call.
    S().safeArea = Rect(0, 0, float(S().width), float(S().height));
}

void SetDpi(float value) {
    S().dpi = value;
}
void SetSafeArea(Rect area) {
    S().safeArea = area;
}
int sleepTimeout() {
    return S().sleepTimeout;
}
void SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}

void Reset() {
    S() = State{};
}

} // namespace Engine::Screen
