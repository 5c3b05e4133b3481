// The loading screen's providers: the karts' packages, the season race's matchup check and the
// interstitial advert.
#include "navigation/loading/LoadingScreenProviders.h"

#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "engine/util/Log.h"
#include "modes/racing/kart/CarODBManager.h"
#include "store/ads/QFAdsManager.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"

// Gives the loading screen its providers: package preloads by character, the opponents to show for
// a matchup or a quest's waves, a data check before a battle and the advert request. The opponent
// providers return empty lists instead of failing when their data is missing.
void LoadingScreenProviders::Install() {
    preloadCharacterPackage = [](const Character& character, OrvCore::PackageBundle::LoadCallback done,
                                 std::any param) {
        CarODBManager::Instance()->PreLoadCharacterPackage(character, std::move(done), std::move(param));
    };
    preloadCarPackage = [](const Character& character, OrvCore::PackageBundle::LoadCallback done, std::any param) {
        CarODBManager::Instance()->PreLoadCarPackage(character, std::move(done), std::move(param));
    };
    carPackageNameOf = [](const CharacterItem& character) { return CarBundle::PackageNameOf(character); };
    checkBattle = [](const GameStateData& context) {
        // This only logs and never stops the loading. The quest is tested first because the later
        // tests and the message dereference it.
        if (const QuestData* quest = context.CurrentActiveQuest();
            quest && Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance() &&
            context.GetMatchMode() == MatchMode::PVE &&
            !QuestTeamMatchupDataManager::Instance().GetPlayerMatchup(*quest, "")) {
            Engine::Debug::LogError("DATA ERROR: quest matchups team not found for quest '" + quest->ID() + "'");
        }
    };
    matchupOpponents = [](const std::any& given) {
        std::vector<Character> characters;
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, and each following step passes that null on, so such input ends in an empty
        // list.
        const auto* matchup = std::any_cast<QuestTeamMatchupDataManager::PlayerMatchup>(&given);
        const auto* opponent = matchup ? matchup->opponent() : nullptr;
        const QuestTeamLoadoutData* loadout = opponent ? opponent->GetLoadout() : nullptr;
        if (loadout) {
            for (const Character& character : loadout->GetCharacterItems()) {
                if (character) {
                    characters.push_back(character);
                }
            }
        }
        return characters;
    };
    questWaveOpponents = [](const GameStateData& context) {
        std::vector<std::vector<Character>> waves;
        const QuestData* quest = context.CurrentActiveQuest();
        const std::vector<WaveData>* all = quest ? quest->Waves() : nullptr;
        if (all) {
            for (const WaveData& wave : *all) {
                // The inner list is added before the loadouts are read, so a wave without usable
                // loadouts keeps its place. Three waves with 2, 0 and 1 loadouts give lists of 2,
                // 0 and 1, and index 2 is still the third wave.
                std::vector<Character>& characters = waves.emplace_back();
                for (const QuestLoadoutData* loadout : wave.Loadouts) {
                    if (loadout) {
                        characters.push_back(QuestData::CharacterFromLoadout(*loadout));
                    }
                }
            }
        }
        return waves;
    };
    requestInterstitial = [] { QFAdsManager::RequestInterstitial(QFAdsPlacementType::Interstitial); };
}
