// Quest team matchups as a game feature; on with the gate "quest_team_matchups". It loads a
// season's schedule and its teams' loadouts, and keeps per league the random winner bits that
// decide the games between other teams, saved with the player's client data.
#pragma once
#include <map>
#include <string>

#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"

namespace Orv::GameFeatures {

class QuestTeamMatchupFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "quest_team_matchups";
    static constexpr const char* LABEL_WINNER_BITS = "WinnerBits";

    std::map<std::string, int> WinnerBitsPerLeague;

    std::string FeatureID() const override { return FEATURE_ID; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive(FEATURE_ID); }
    void Initialize() override {}
    // The team loadout table, then the matchup table.
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    void LoadClientPlayerData(const Engine::Json::Object& record) override;
    void SaveClientPlayerData(Engine::Json::Object& record) override;
    // The league's bits; new ones are made, kept and saved to the server at once.
    int GetOrCreateWinnerBits(const std::string& leagueID);

    static bool HasInstance();
    static QuestTeamMatchupFeature* Instance();
};

} // namespace Orv::GameFeatures
