/*
 * Builds the set of features from factories and answers lookups on it. Initialize creates every
 * candidate, keeps the active ones in Features and then starts them in registration order. The
 * lookups hand out raw pointers while Features keeps ownership, so a pointer is dead once its
 * feature has been replaced.
 */
#include "core/features/GameFeatureManager.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace Orv::GameFeatures {

std::vector<GameFeatureManager::Factory>& GameFeatureManager::FeatureClasses() {
    // Filled on the first call only; a caller that replaces the list must do so before Initialize
    // reads it.
    static std::vector<Factory> classes = GameFeatureClasses();
    return classes;
}

void GameFeatureManager::Initialize() {
    if (isInitialized) {
        return;
    }
    RegisterFeatures();
    // Set after all features have started, so a feature that looks up another one from its own
    // Initialize gets its answer, but with an error logged.
    isInitialized = true;
}

void GameFeatureManager::RegisterFeatures() {
    const std::vector<Factory>& classes = FeatureClasses();
    // Switched-off features are dropped without being started. Two switched-on features with one
    // ID are settled before any of them starts (the later one wins, at the first one's place), so
    // the dropped one never creates its managers or registers its server messages.
    for (const Factory& make : classes) {
        std::unique_ptr<GameFeature> feature = make ? make() : nullptr;
        if (feature && feature->IsFeatureActive()) {
            RegisterFeature(std::move(feature));
        }
    }
    for (auto& [id, feature] : Features) {
        feature->Initialize();
    }
}

void GameFeatureManager::RegisterFeature(std::unique_ptr<GameFeature> feature) {
    const std::string id = feature->FeatureID();
    for (auto& entry : Features) {
        if (entry.first == id) {
            Engine::Debug::LogError("feature already registered with ID: " + id);
            entry.second = std::move(feature);
            return;
        }
    }
    Features.emplace_back(id, std::move(feature));
}

bool GameFeatureManager::HasFeature(std::string_view featureID) const {
    return std::any_of(Features.begin(), Features.end(), [&](const auto& e) { return e.first == featureID; });
}

GameFeature* GameFeatureManager::GetFeature(std::string_view featureID) const {
    if (!isInitialized) {
        Engine::Debug::LogError("trying to get GameFeature before manager has been initialized!");
    }
    for (const auto& e : Features) {
        if (e.first == featureID) {
            return e.second.get();
        }
    }
    return nullptr;
}

std::vector<GameFeature*> GameFeatureManager::GetFeatures() const {
    if (!isInitialized) {
        Engine::Debug::LogError("trying to get GameFeatures before manager has been initialized!");
    }
    std::vector<GameFeature*> list;
    list.reserve(Features.size());
    for (const auto& e : Features) {
        list.push_back(e.second.get());
    }
    // A stable ascending sort and then a reversal: A=1, B=5, C=5 sort to A, B, C and come out as
    // C, B, A. A plain descending stable sort would put B before C.
    std::stable_sort(list.begin(), list.end(),
                     [](const GameFeature* a, const GameFeature* b) { return a->CompareTo(*b) < 0; });
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace Orv::GameFeatures
