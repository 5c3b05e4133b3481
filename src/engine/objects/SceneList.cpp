/*
 * Owns every scene and moves it through its stages: a PendingLoad waits in pending_, a live scene
 * sits in loaded_, and an unloaded one ends in retired_ so that old pointers stay usable. active_
 * and building_ are plain pointers into these scenes and decide where new objects go. The list
 * only does the bookkeeping; destroying objects and raising the load and unload events is left to
 * the caller.
 */
#include "engine/objects/SceneList.h"

#include <set>

#include "engine/objects/SceneActivation.h"

namespace Engine {

// The persistent scene is kept out of loaded_, so Count, At and ByName do not see it and
// ReplaceAll cannot sweep it away.
SceneList::SceneList() : persistent_(std::make_unique<Scene>()) {
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    active_ = AddUntitled();
}

Scene* SceneList::AddUntitled() {
    auto untitled = std::make_unique<Scene>();
    untitled->name_ = "Untitled";
    untitled->loaded_ = true;
    return Add(std::move(untitled));
}

// With A and B listed, registering C returns 2, while registering B again swaps its builder in
// place and returns 1.
int SceneList::Register(const std::string& name, SceneBuilder builder) {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) {
            buildList_[i].builder = std::move(builder);
            return int(i);
        }
    }
    buildList_.push_back({name, std::move(builder)});
    return int(buildList_.size()) - 1;
}

// The pointer leads into the vector, so it holds only until the list grows or is cleared.
const SceneList::Entry* SceneList::BuildEntry(int index) const {
    return index >= 0 && index < int(buildList_.size()) ? &buildList_[std::size_t(index)] : nullptr;
}

int SceneList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

Scene* SceneList::At(int index) const {
    return index >= 0 && index < int(loaded_.size()) ? loaded_[std::size_t(index)].get() : nullptr;
}

// When several loaded scenes share a name, the earliest loaded one is found.
Scene* SceneList::ByName(std::string_view name) const {
    for (const auto& scene : loaded_) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneList::SetActive(Scene* scene) {
    // A retired scene has loaded_ false, so a pointer kept past the unload is refused here.
    if (!scene || !scene->isLoaded()) {
        return false;
    }
    Scene* previous = active_;
    active_ = scene;
    if (previous != scene) {
        activeSceneChanged_.Invoke(previous, scene);
    }
    return true;
}

void SceneList::Activate(Scene* scene) {
    Scene* previous = active_;
    active_ = scene;
    // After ReplaceAll has cleared active_, the previous scene can be null, and listeners must
    // allow for that.
    activeSceneChanged_.Invoke(previous, scene);
}

Scene* SceneList::ForNewObject() {
    if (building_) {
        return building_;
    }
    if (!active_) {
        active_ = AddUntitled();
    }
    return active_;
}

// Callers put the returned scene back when done, which lets one build run inside another.
Scene* SceneList::SetBuilding(Scene* scene) {
    Scene* previous = building_;
    building_ = scene;
    return previous;
}

namespace {
// Holds addresses only and keeps no operation alive. A hold must be let go before its operation is
// freed, or a later one at the same address would count as held.
std::set<const AsyncOperation*>& HeldLoads() {
    static std::set<const AsyncOperation*> held;
    return held;
}
} // namespace

void SceneManager::HoldActivation(const AsyncOperation* load, bool hold) {
    if (hold) {
        HeldLoads().insert(load);
    } else {
        HeldLoads().erase(load);
    }
}

bool SceneManager::IsActivationHeld(const AsyncOperation* load) { return HeldLoads().contains(load); }

// For frame 10, a load due in 10 is taken, while one due in 11 and a held one due in 10 stay, in
// order. The held one keeps its due frame, so the first call after its release takes it.
std::vector<SceneList::PendingLoad> SceneList::TakeDue(long long frame) {
    std::vector<PendingLoad> due, later;
    for (auto& load : pending_) {
        const bool held = load.operation && SceneManager::IsActivationHeld(load.operation.get());
        (load.dueFrame <= frame && !held ? due : later).push_back(std::move(load));
    }
    pending_ = std::move(later);
    return due;
}

Scene* SceneList::Add(std::unique_ptr<Scene> scene) {
    loaded_.push_back(std::move(scene));
    return loaded_.back().get();
}

std::vector<std::unique_ptr<Scene>> SceneList::ReplaceAll(std::unique_ptr<Scene> scene) {
    auto old = std::move(loaded_);
    loaded_.clear();
    loaded_.push_back(std::move(scene));
    // The old active scene is among those handed back, so the pointer must not outlive this step.
    active_ = nullptr;
    return old;
}

std::unique_ptr<Scene> SceneList::TakeLoaded(std::string_view name) {
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if ((*it)->name_ == name) {
            std::unique_ptr<Scene> scene = std::move(*it);
            loaded_.erase(it);
            if (active_ == scene.get()) {
                active_ = loaded_.empty() ? nullptr : loaded_.front().get();
            }
            return scene;
        }
    }
    return nullptr;
}

// Clears the root pointers without destroying the objects, so the caller must have dealt with them
// first.
void SceneList::Retire(std::unique_ptr<Scene> scene) {
    scene->roots_.clear();
    scene->loaded_ = false;
    retired_.push_back(std::move(scene));
}

} // namespace Engine
