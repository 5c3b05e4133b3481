// The racing modes as game features. The kart race runs under ZumbaloPrototypeFeature (always
// on); RacingGameFeature is switched off, so its tables, rows and messages are absent.
#pragma once
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class RacingGameFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "RacingGame"; }
    bool IsFeatureActive() override { return false; }
    void Initialize() override {}
};

class ZumbaloPrototypeFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "ZumbaloPrototype"; }
    // The sports battle parameters, the prototype parameters, animation variations, costumes,
    // character accessories and popup tips.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    void Initialize() override {}
};

} // namespace Orv::GameFeatures
