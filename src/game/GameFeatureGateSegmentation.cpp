// The feature gates' view of the game's segmentation manager.
#include "core/features/FeatureGateSegmentation.h"
#include "services/segmentation/GameSegmentationManager.h"

namespace OrvCore {

namespace {

// Asks the manager's current instance every time: tests and a reload replace it.
class GameFeatureGateSegmentation final : public FeatureGateSegmentation {
public:
    bool IsReady() override { return GameSegmentationManager::Instance().IsReady; }
    bool IsFeatureActive(std::string_view name) override {
        return GameSegmentationManager::Instance().IsFeatureActive(name);
    }
    const std::vector<std::string>& FeatureGates() override {
        return GameSegmentationManager::Instance().FeatureGates;
    }
};

} // namespace

FeatureGateSegmentation& GetFeatureGateSegmentation() {
    static GameFeatureGateSegmentation segmentation;
    return segmentation;
}

} // namespace OrvCore
