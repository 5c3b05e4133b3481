/*
 * Forwards every call to the current runtime's clock, which is looked up afresh each time. Without
 * a runtime, reads give fixed fallback values and setters do nothing.
 */
#include "engine/objects/Time.h"

#include "engine/objects/Clock.h"
#include "engine/objects/Runtime.h"

namespace Engine::Time {

namespace {
Clock* C() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->clock() : nullptr;
}
} // namespace

float deltaTime() {
    return C() ? C()->deltaTime() : 0.0f;
}
float unscaledDeltaTime() {
    return C() ? C()->unscaledDeltaTime() : 0.0f;
}
float time() {
    return C() ? float(C()->FrameTime()) : 0.0f;
}
double timeAsDouble() {
    return C() ? C()->time() : 0.0;
}
float unscaledTime() {
    return C() ? float(C()->unscaledTime()) : 0.0f;
}
// Float steps widen as time grows, to about 0.008 s past 100000 s, so long measurements are better
// taken from the double version.
float realtimeSinceStartup() { return float(realtimeSinceStartupAsDouble()); }
double realtimeSinceStartupAsDouble() {
    return C() ? C()->Realtime() : 0.0;
}
long long frameCount() {
    return C() ? C()->frameCount() : 0;
}
float timeScale() {
    // Falls back to 1, not 0, so that multiplying by it changes nothing.
    return C() ? C()->timeScale() : 1.0f;
}
void SetTimeScale(float scale) {
    if (C()) {
        C()->SetTimeScale(scale);
    }
}
float fixedDeltaTime() {
    // A non-zero fallback keeps divisions by the step finite: 1 / 0.02 gives 50 steps per second.
    return C() ? C()->fixedDeltaTime() : 0.02f;
}
void SetFixedDeltaTime(float seconds) {
    if (C()) {
        C()->SetFixedDeltaTime(seconds);
    }
}
float fixedTime() {
    return C() ? float(C()->fixedTime()) : 0.0f;
}
float maximumDeltaTime() {
    return C() ? C()->maximumDeltaTime() : 1.0f / 3.0f;
}
bool inFixedTimeStep() {
    return C() && C()->inFixedStep();
}
void HoldRealTime(const void* holder, bool hold) {
    if (C()) {
        C()->HoldRealTime(holder, hold);
    }
}
bool realTimeHeld() {
    return C() && C()->RealTimeHeld();
}

} // namespace Engine::Time
