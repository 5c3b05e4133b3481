// What the team screens read of the basketball ratings: a team's overall, offense and defense with
// their boost differences, and one character's rating, plain or with the user side's phase boosts.
// A character that is no basketball player rates 0.
#pragma once
#include <memory>
#include <optional>

#include "fightcard/formations/BasketballSubZone.h"

class CharacterData;
class CharacterItem;
class FormationLoadoutItem;
class SportsCharacterTeam;

namespace TeamRatings {

struct Team {
    int overall = 0, offense = 0, defense = 0;
    int overallDiff = 0, offenseDiff = 0, defenseDiff = 0;
};

// The player's team of the loadout: the player's name and favourite team, the user side, the
// owned characters without duplicates, the loadout's formation and no costume.
std::shared_ptr<SportsCharacterTeam> PlayerTeam(const FormationLoadoutItem& team);
// That team with its boosts against no opponent.
Team RateTeam(const FormationLoadoutItem& team);
int RateCharacter(const CharacterItem& character, bool boosted);
// A court character's efficiency in the sub-zone; none for a character that plays no court.
std::optional<int> ZoneEfficiency(const CharacterData& character, BasketballSubZoneEnum zone);

} // namespace TeamRatings
