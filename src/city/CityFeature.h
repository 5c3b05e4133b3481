// The city as a game feature; on with the gate "city".
#pragma once
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class CityFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "city"; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("city"); }
    void Initialize() override {}
};

} // namespace Orv::GameFeatures
