/*
 * Sets up a private data folder and a fresh runtime for a test, and runs frames when told to. The
 * data path and play state are process-wide, so worlds must not overlap in one process.
 */
#include "engine/testing/World.h"

#include <filesystem>
#include <random>

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"

namespace Engine::Testing {

World::World() {
    namespace fs = std::filesystem;
    std::random_device rd;
    persistent_ = (fs::temp_directory_path() / ("quillfen-test-" + std::to_string(rd()) + std::to_string(rd()))).string();
    fs::create_directories(persistent_);
    Application::SetPersistentDataPath(persistent_);
    Application::SetIsPlaying(true);
    Application::ResetQuit();
    // The settings are read again after the path has changed and before the runtime exists.
    SettingsStore::Reload();
    runtime_ = std::make_unique<Runtime>();
}

World::~World() {
    // The runtime goes first, while its folder still exists.
    runtime_.reset();
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(persistent_, ec);
    SettingsStore::Reload();
}

void World::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        runtime_->Step(dt);
    }
}

void World::StepSeconds(float seconds, float dt) {
    // The slack absorbs rounding: sixty steps of 1/60 may sum to just under 1 and would otherwise
    // cost another frame.
    double end = runtime_->clock().unscaledTime() + seconds - 1e-6;
    while (runtime_->clock().unscaledTime() < end) {
        runtime_->Step(dt);
    }
}

bool World::StepUntil(const std::function<bool()>& predicate, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        runtime_->Step(dt);
    }
    // Checks the outcome of the last frame too.
    return predicate();
}

int World::AddScene(const std::string& name, SceneBuilder builder) {
    return SceneManager::RegisterScene(name, std::move(builder));
}

void World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    SceneManager::LoadScene(name, mode);
    Step();
}

} // namespace Engine::Testing
