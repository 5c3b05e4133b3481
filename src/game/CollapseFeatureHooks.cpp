// The match modes that fill collapse/'s slots; part of the composition root because it names them.
#include "collapse/CollapseFeatureHooks.h"

#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/match/BattleGameVRN.h"

void CollapseFeatureHooks::Install() {
    // The team powers act on the basketball match's teams.
    teamPlayers = [](const OrvCore::PlayerType& side) {
        std::vector<PlayerState*> players;
        BattleGameVRN::TeamInfo* team =
            BattleGameVRN::HasInstance() ? BattleGameVRN::Instance()->Team(side) : nullptr;
        if (team) {
            for (const auto& player : team->Players) {
                if (player) {
                    players.push_back(player.get());
                }
            }
        }
        return players;
    };
    abilitySource = [](const AbilityState* ability) -> Engine::GameObject* {
        return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance()->GetAbilitySource(ability).first
                                            : nullptr;
    };
}
