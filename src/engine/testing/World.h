// A test world: a fresh engine runtime on a virtual clock, with a private persistent data folder.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Runtime.h"

namespace Engine::Testing {

class World {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Runtime& runtime() { return *runtime_; }

    // Steps frames of dt seconds each.
    void Step(int frames = 1, float dt = kFrame);
    // Steps whole frames until at least seconds of clock time have passed.
    void StepSeconds(float seconds, float dt = kFrame);
    // Steps until the predicate holds; false when maxFrames ran out first.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600, float dt = kFrame);
    // Moves real time on within the current frame (for code that measures slices).
    void AdvanceRealtime(double seconds) { runtime_->AdvanceRealtime(seconds); }

    // Registers a scene and loads it now (the load completes within one stepped frame).
    int AddScene(const std::string& name, SceneBuilder builder);
    void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    const std::string& persistentPath() const { return persistent_; }

private:
    std::unique_ptr<Runtime> runtime_;
    std::string persistent_;
};

} // namespace Engine::Testing
