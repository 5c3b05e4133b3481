// The collapse board as a game feature; always on.
#pragma once
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class CollapseGameFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "CollapseGame"; }
    // The gem, gem-modifier and obstacle tables; the spawn tables load elsewhere.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    void Initialize() override {}
};

} // namespace Orv::GameFeatures
