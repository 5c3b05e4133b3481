// Loadouts and formations as game features. Both serve the ID "character_loadouts": the
// formations variant with the gate "formations", the character loadouts with the gate
// "character_loadouts" (which wins when both gates are on).
#pragma once
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"
#include "teams/CharacterLoadoutItem.h"

namespace Orv::GameFeatures {

class LoadoutsFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "character_loadouts"; }
};

class CharacterLoadoutsFeature : public LoadoutsFeature {
public:
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("character_loadouts"); }
    void Initialize() override {}
};

class FormationsFeature : public CharacterLoadoutsFeature {
public:
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("formations"); }
    void Initialize() override {}

    // The player's loadouts, filled from the server.
    std::vector<CharacterLoadoutItem> Loadouts;

    // Lets the player's PVP teams, when they are formations, read the loadouts of the running
    // feature (none while the feature manager is not initialised or runs no formations).
    static void RegisterPVPLoadouts();
};

} // namespace Orv::GameFeatures
