// Frame time, as the runtime's clock gives it: real in the app, virtual in tests and --fast runs.
#pragma once

namespace Engine {

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
// Scaled time since start-up at full precision (for run-length checks).
double timeAsDouble();
float unscaledTime();
float realtimeSinceStartup();
double realtimeSinceStartupAsDouble();
long long frameCount();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float fixedTime();
float maximumDeltaTime();
// True while the fixed-step pass is running.
bool inFixedTimeStep();
// Holds the clock's real time while the holder waits on the outside world (see Clock); nothing
// without a runtime.
void HoldRealTime(const void* holder, bool hold);
bool realTimeHeld();
} // namespace Time

} // namespace Engine
