// A character row in its basketball form: the base row's columns, then the overall-rating range,
// the offense and defense stat ranges and the court-zone rules of the same object. A row without
// basketball columns rates 50 and may play everywhere at efficiency 0.
#pragma once
#include <optional>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "core/MinMax.h"
#include "core/data/DataManagerWrapper.h"
#include "fightcard/formations/BasketballSubZone.h"

// One phase's stats resolved at one level.
struct SportsStatSet {
    int rating = 0;
    int ratingWeight = 0;
    int mainGemStrength = 0;
    int nonMainGemStrength = 0;
    int healthPoints = 0;
};

// The stat ranges a character uses in one phase (its team with the ball, or without).
struct SportStatRangeSet {
    MinMax rating{5000, 5000};
    MinMaxFloat ratingWeight{0.005f, 0.005f};
    MinMax mainGemStrength{2, 2};
    MinMax nonMainGemStrength{1, 1};
    MinMax healthPoints{100, 100};

    // Reads the five ranges from the phase's object; a null object keeps every default.
    void Read(const Engine::Json::Object* phase);
    // The ranges at growth g, rounded halves to even: the rating times boost, the gem strengths
    // and health times boost and extraBoost.
    SportsStatSet GetStatSet(float growth, float boost, float extraBoost) const;
};

class SportsCharacterData : public CharacterData {
public:
    void Populate(const Engine::Json::Object* row) override;

    const MinMax& overallRating() const { return overallRating_; }
    const SportStatRangeSet& offenseStats() const { return offenseStats_; }
    const SportStatRangeSet& defenseStats() const { return defenseStats_; }

    // False only when the row bars the character from that zone.
    bool IsAllowedInZone(BasketballZoneEnum zone) const;
    // Whole percent; 0 when the row gives none for the sub-zone.
    int GetZoneEfficiency(BasketballSubZoneEnum subZone) const;
    // The multiplier on offense strengths from that sub-zone; 1 when the row gives none or a
    // negative one.
    float GetZoneEfficiencyMod(BasketballSubZoneEnum subZone) const;

private:
    MinMax overallRating_{50, 50};
    SportStatRangeSet offenseStats_;
    SportStatRangeSet defenseStats_;
    // Each absent unless its column holds a list.
    std::optional<std::vector<bool>> zoneExclusions_;
    std::optional<std::vector<int>> zoneEfficiency_;
    std::optional<std::vector<float>> zoneEfficiencyMod_;
};

// The character table seen with basketball rows: a row of another mode's type answers null.
class SportsCharacterDataManager
    : public OrvCore::DataManagerWrapper<SportsCharacterDataManager, SportsCharacterData,
                                         CharacterDataManager, CharacterData> {};
