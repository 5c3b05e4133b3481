// A character seen as a basketball player: its row's rating ranges at the character's level, and
// the phase boosts its side's buffs give it.
#pragma once
#include <string>

#include "battle/model/PlayerType.h"
#include "core/data/GemType.h"
#include "characters/CharacterItem.h"
#include "teams/court/SportsCharacterData.h"

enum class SportsCharacterPhaseType { none = 0, offense = 1, defense = 2, both = 3 };

class SportsCharacterItem : public CharacterItem {
public:
    // The row seen as a basketball row; null for a row of another kind. (Named apart from the
    // base's Form field, which keeps the plain row; this is the basketball Form.)
    const SportsCharacterData* SportsForm() const;

    // The overall rating at the level; boosts other than exactly 1 and 1 raise it by the phase
    // rating weights. 0 without a basketball row.
    int GetOverallRating(float offenseBoost, float defenseBoost) const;
    // Moves the character to the level nearest the growth at which the plain overall rating is
    // the given value, and rates it at that growth from then on (past the row's top rating too)
    // while it is above 0. Does nothing without a basketball row.
    void SetOverallRatingOverride(float overallRating);
    // The phase's rating at the level, times the boost when it is not 1.
    int GetPhaseRating(bool isOffense, float boost) const;
    float GetPhaseRatingWeight(bool isOffense) const;
    // The multiplier the side's offense or defense buffs give this character; 1 without any.
    float GetPhaseBoost(const OrvCore::PlayerType& playerType, bool isOffense) const;
    // The health of the phase at the level, times the boost when it is not 1.
    int GetHealth(bool isOffense, float boost) const;
    // 0 for a gem that is none of the six colours; else the phase's main strength for the class
    // colour, its other strength for the rest.
    int GetGemStrength(bool isOffense, GemType gemType) const;
    // The phase's five stats at the level (all zero without a basketball row).
    SportsStatSet GetAllPhaseStats(bool isOffense, float boost, float extraBoost) const;
    // The row's title, short name and nickname.
    std::string GetFullName() const;
    // The localisation key of the character's short name.
    std::string GetGameName() const;
    std::string GetNickName() const;
    // Which phases the character's abilities play: both as soon as one of each kind is seen.
    SportsCharacterPhaseType GetPhaseType() const;

    // The growth the ratings are read at: the base's level growth, which answers a rating
    // override while one is set.
    float Growth() const { return LevelGrowth(); }

private:
    const SportStatRangeSet* PhaseSet(bool isOffense) const;
};
