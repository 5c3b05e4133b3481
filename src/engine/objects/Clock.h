// The runtime's clock: the frame's time, scaled by timeScale and capped per frame, and unscaled;
// the fixed steps that catch up with scaled time; the frame count; and real time since start-up,
// a virtual clock by default (advanced by each frame and by AdvanceRealtime, frozen within a
// frame) or a given source (the app's real-time run). Anything that waits on the outside world in
// real time holds the real time, so that a loop on a virtual clock does not run ahead of it.
// Engine::Time reads the current runtime's clock.
#pragma once
#include <functional>
#include <set>

namespace Engine {

class Clock {
public:
    // Inside a fixed step, delta and time are the fixed step's, as fixed-step code expects.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled time since start-up; FrameTime is the fixed time inside a fixed step.
    double time() const { return time_; }
    double FrameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    long long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // A negative scale counts as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Only a positive step is taken.
    void SetFixedDeltaTime(float seconds);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    bool inFixedStep() const { return inFixedStep_; }

    void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }
    void AdvanceRealtime(double seconds) { virtualRealtime_ += seconds; }
    double Realtime() const { return realtimeSource_ ? realtimeSource_() : virtualRealtime_; }

    // Something waits on the outside world in real time (the spacing before a retry); each holder
    // holds once, until it lets go. Main thread only.
    void HoldRealTime(const void* holder, bool hold);
    bool RealTimeHeld() const { return !holds_.empty(); }

    // ---- stepping (the runtime's frame) ----------------------------------------------------------
    // A new frame whose clock advanced by deltaSeconds of real time (a negative one counts as 0).
    void BeginFrame(float deltaSeconds);
    void EndFrame() { inFrame_ = false; }
    // Enters the next fixed step when one is due; time scale 0 runs none.
    bool BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }
    // The frame a request belongs to: the current one inside a frame, else the next.
    long long RequestFrame() const { return inFrame_ ? frameCount_ : frameCount_ + 1; }

private:
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1.0f, fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    double fixedAccumulator_ = 0;
    double virtualRealtime_ = 0;
    std::function<double()> realtimeSource_;
    std::set<const void*> holds_;
};

} // namespace Engine
