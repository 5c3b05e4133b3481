// The basketball match as a game feature; switched off, so its tables, rows and messages are
// absent.
#pragma once
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class VarnelloPrototypeFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "VarnelloPrototype"; }
    bool IsFeatureActive() override { return false; }
    // Makes the tables build basketball rows and the character factory basketball players.
    void Initialize() override;
    // The formations' court rules and team rating from the basketball rows and teams.
    static void RegisterCourtRules();
};

} // namespace Orv::GameFeatures
