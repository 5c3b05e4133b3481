/*
 * Keeps one integer of winner bits per league id, filled from the client record on load and
 * written back whole on save. A league without an entry gets bits drawn from a seed made of its id
 * and the run's seed. The new value triggers a player save at once, so later asks return the
 * stored bits and do not draw again.
 */
#include "teams/QuestTeamMatchupFeature.h"

#include "core/data/TableInstance.h"
#include "core/features/GameFeatureManager.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"
#include "session/PlayerInfoScript.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"

namespace Orv::GameFeatures {

std::vector<OrvCore::IDataManager*> QuestTeamMatchupFeature::GetDataManagers() {
    return {&QuestTeamLoadoutDataManager::Instance(), &QuestTeamMatchupDataManager::Instance()};
}

void QuestTeamMatchupFeature::LoadClientPlayerData(const Engine::Json::Object& record) {
    // Cleared before the checks, so a record without saved bits leaves the map empty and does not
    // keep the previous player's leagues.
    WinnerBitsPerLeague.clear();
    const auto* saved = record.if_contains(PrefixString(LABEL_WINNER_BITS));
    if (!saved || !saved->is_object()) {
        return;
    }
    for (const auto& entry : saved->as_object()) {
        const auto& value = entry.value();
        // A JSON number may arrive as an integer or a double. An entry of another kind is skipped,
        // and its league draws anew when next asked for.
        if (value.is_int64()) {
            WinnerBitsPerLeague[std::string(entry.key())] = int(value.as_int64());
        } else if (value.is_double()) {
            WinnerBitsPerLeague[std::string(entry.key())] = int(value.as_double());
        }
    }
}

void QuestTeamMatchupFeature::SaveClientPlayerData(Engine::Json::Object& record) {
    Engine::Json::Object bits;
    for (const auto& [league, value] : WinnerBitsPerLeague) {
        bits[league] = value;
    }
    record[PrefixString(LABEL_WINNER_BITS)] = std::move(bits);
}

int QuestTeamMatchupFeature::GetOrCreateWinnerBits(const std::string& leagueID) {
    if (const auto it = WinnerBitsPerLeague.find(leagueID); it != WinnerBitsPerLeague.end()) {
        return it->second;
    }
    // The other teams' results are the player's for the season: drawn once, kept in the save.
    unsigned hash = 2166136261u;
    for (const unsigned char c : leagueID) {
        // Unsigned arithmetic wraps without overflow errors, so an id of any length is fine.
        hash = (hash ^ c) * 16777619u;
    }
    Engine::RandomStream draw(int(hash ^ unsigned(Engine::Random::RunSeed())));
    const int bits = QuestTeamMatchupDataManager::GenerateWinnerBits(draw);
    // Stored before the save below, which could not include the new bits otherwise.
    WinnerBitsPerLeague[leagueID] = bits;
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    return bits;
}

bool QuestTeamMatchupFeature::HasInstance() {
    const GameFeatureManager* manager = GameFeatureManager::HasInstance() ? GameFeatureManager::Instance() : nullptr;
    return manager && manager->HasFeature(FEATURE_ID);
}

// Asked before the features registered, the manager's lookup logs that it is too early.
QuestTeamMatchupFeature* QuestTeamMatchupFeature::Instance() {
    const GameFeatureManager* manager = GameFeatureManager::HasInstance() ? GameFeatureManager::Instance() : nullptr;
    return manager ? dynamic_cast<QuestTeamMatchupFeature*>(manager->GetFeature(FEATURE_ID)) : nullptr;
}

} // namespace Orv::GameFeatures
