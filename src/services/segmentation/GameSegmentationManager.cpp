#include "services/segmentation/GameSegmentationManager.h"

#include <algorithm>

#include "engine/Log.h"

bool GameSegmentationManager::IsFeatureActive(std::string_view gate) {
    if (!AreGatesInUse) {
        Engine::Debug::Log("Segmentation - gates are now in use");
        AreGatesInUse = true;
    }
    if (!FeatureGates.empty() || IsReady) {
        return std::find(FeatureGates.begin(), FeatureGates.end(), gate) != FeatureGates.end();
    }
    Engine::Debug::LogError(
        "Feature Switch Checked before Segmentation Variables initialized. Probably not good idea. gate[" +
        std::string(gate) + "]");
    return false;
}

void GameSegmentationManager::ResetIsReady() {
    IsReady = false;
    AreBlueprintVariantsSet = false;
}

bool GameSegmentationManager::IsAdvertPlacementActive(int placement) const {
    return std::find(AdvertPlacements.begin(), AdvertPlacements.end(), placement) != AdvertPlacements.end();
}
