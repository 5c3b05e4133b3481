// Switches exactly the given feature gates on for a test, through the player's segmentation
// words, with a gate table that holds no gate of its own.
#pragma once
#include <string>
#include <vector>

#include "core/features/FeatureGateDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"

namespace Testing {

inline void SetFeatureGates(const std::vector<std::string>& on) {
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    segmentation.IsReady = true;
    segmentation.FeatureGates = on;
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
}

} // namespace Testing
