// What the team screens read of the basketball ratings: a team's overall, offense and defense with
// their boost differences, and one character's rating. The basketball mode fills the sources;
// without them every rating is 0.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "modes/basketball/BasketballSubZone.h"

class CharacterData;
class CharacterItem;
class FormationLoadoutItem;

namespace TeamRatings {

struct Team {
    int overall = 0, offense = 0, defense = 0;
    int overallDiff = 0, offenseDiff = 0, defenseDiff = 0;
};

struct Sources {
    std::function<Team(const FormationLoadoutItem& team)> rateTeam;
    // The plain rating and the rating with the user side's phase boosts.
    std::function<int(const CharacterItem& character, bool boosted)> rateCharacter;
};

inline Sources& Get() {
    static Sources sources;
    return sources;
}

inline Team RateTeam(const FormationLoadoutItem& team) { return Get().rateTeam ? Get().rateTeam(team) : Team(); }
inline int RateCharacter(const CharacterItem& character, bool boosted) {
    return Get().rateCharacter ? Get().rateCharacter(character, boosted) : 0;
}
// A court character's efficiency in the sub-zone; none for a character that plays no court.
std::optional<int> ZoneEfficiency(const CharacterData& character, BasketballSubZoneEnum zone);

} // namespace TeamRatings
