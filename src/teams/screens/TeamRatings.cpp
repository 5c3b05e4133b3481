/*
 * Turns a loadout into a temporary basketball team and reads the rating system's numbers from it,
 * so that the team screens need not know how boosts are worked out. RateTeam builds its team
 * through PlayerTeam, while the two character functions work on a single character and keep no
 * state between calls.
 */
#include "teams/screens/TeamRatings.h"

#include <memory>

#include "teams/court/SportsCharacterItem.h"
#include "teams/court/SportsCharacterTeam.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationLoadoutItem.h"

std::shared_ptr<SportsCharacterTeam> TeamRatings::PlayerTeam(const FormationLoadoutItem& team) {
    // Without a session or player data the team is still built, with an empty name and no
    // favourite team.
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    return std::make_shared<SportsCharacterTeam>(player ? player->PlayerName : std::string(),
                                                 player ? player->FavoriteCharacterCategory() : nullptr,
                                                 OrvCore::PlayerType::User(), team.GetCharacterItems(true),
                                                 team.GetFormationData(), nullptr);
}

TeamRatings::Team TeamRatings::RateTeam(const FormationLoadoutItem& team) {
    const std::shared_ptr<SportsCharacterTeam> sports = PlayerTeam(team);
    // The boosts have to be filled in before the return reads the stats and their differences.
    SportsCharacterTeam::PopulateBoosts(sports.get(), nullptr);
    return {sports->OverallRating,          sports->OffensiveStat,          sports->DefensiveStat,
            sports->OverallRatingBoostDiff, sports->OffensiveStatBoostDiff, sports->DefensiveStatBoostDiff};
}

int TeamRatings::RateCharacter(const CharacterItem& character, bool boosted) {
    const auto* sports = dynamic_cast<const SportsCharacterItem*>(&character);
    if (!sports) {
        return 0;
    }
    // Plain means a value of 1 for both phases.
    if (!boosted) {
        return sports->GetOverallRating(1, 1);
    }
    const auto& user = OrvCore::PlayerType::User();
    return sports->GetOverallRating(sports->GetPhaseBoost(user, true), sports->GetPhaseBoost(user, false));
}

std::optional<int> TeamRatings::ZoneEfficiency(const CharacterData& character, BasketballSubZoneEnum zone) {
    if (!CourtCharacters::IsCourtRow(&character)) {
        return std::nullopt;
    }
    return CourtCharacters::GetZoneEfficiency(character, zone);
}
