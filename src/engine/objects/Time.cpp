#include "engine/objects/Time.h"

#include "engine/objects/Runtime.h"

namespace Engine::Time {

namespace {
Runtime* R() { return Runtime::Current(); }
} // namespace

// Inside a fixed step, delta and time are the fixed step's, as fixed-step code expects.
float deltaTime() { return R() ? (R()->inFixedStep ? R()->fixedDeltaTime : R()->deltaTime) : 0.0f; }
float unscaledDeltaTime() { return R() ? R()->unscaledDeltaTime : 0.0f; }
float time() { return R() ? float(R()->inFixedStep ? R()->fixedTime : R()->time) : 0.0f; }
double timeAsDouble() { return R() ? R()->time : 0.0; }
float unscaledTime() { return R() ? float(R()->unscaledTime) : 0.0f; }
float realtimeSinceStartup() { return float(realtimeSinceStartupAsDouble()); }
double realtimeSinceStartupAsDouble() { return R() ? R()->Realtime() : 0.0; }
long long frameCount() { return R() ? R()->frameCount : 0; }
float timeScale() { return R() ? R()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
    if (R()) {
        R()->timeScale = scale < 0 ? 0 : scale;
    }
}
float fixedDeltaTime() { return R() ? R()->fixedDeltaTime : 0.02f; }
void SetFixedDeltaTime(float seconds) {
    if (R() && seconds > 0) {
        R()->fixedDeltaTime = seconds;
    }
}
float fixedTime() { return R() ? float(R()->fixedTime) : 0.0f; }
float maximumDeltaTime() { return R() ? R()->maximumDeltaTime : 1.0f / 3.0f; }
bool inFixedTimeStep() { return R() && R()->inFixedStep; }

} // namespace Engine::Time
