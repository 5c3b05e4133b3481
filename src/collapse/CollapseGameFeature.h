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
    // Whether the feature manager holds the feature "CollapseGame" (false without the manager).
    static bool HasInstance();
    // The manager's feature "CollapseGame" when it is this class; none otherwise.
    static CollapseGameFeature* Instance();
};

} // namespace Orv::GameFeatures
