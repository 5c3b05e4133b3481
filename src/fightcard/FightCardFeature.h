// The Fight Card league as a game feature; on with the gate "fightcard".
#pragma once
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"
#include "engine/objects/Component.h"

namespace Orv::GameFeatures {

class FightCardFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "fightcard"; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("fightcard"); }
    void Initialize() override {}
};

// Developer-build actions of the Fight Card; they do nothing.
class FightCardDebugController : public Engine::Behaviour {
public:
    void _FightCard_AddFightCardTickets() {}
    void _FightCard_FightCardInfo() {}
    void _FightCard_ExitAll() {}
};

} // namespace Orv::GameFeatures
