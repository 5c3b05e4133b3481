// Quest team matchups as a game feature; on with the gate "quest_team_matchups".
#pragma once
#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class QuestTeamMatchupFeature : public GameFeature {
public:
    std::string FeatureID() const override { return "quest_team_matchups"; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("quest_team_matchups"); }
    void Initialize() override {}
};

} // namespace Orv::GameFeatures
