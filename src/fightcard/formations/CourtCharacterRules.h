// What the formations read of a character's court row: whether a character row plays on the court,
// the parent zones it is barred from and its efficiency per sub-zone. The basketball mode owns
// those columns and fills the rules; until it does, every character row is a court row, allowed
// in every zone, with no efficiency anywhere.
#pragma once
#include <functional>
#include <string>

#include "fightcard/formations/BasketballSubZone.h"

class CharacterData;

struct CourtCharacterRules {
    // The court row of a character ID; null when the character has none.
    std::function<const CharacterData*(const std::string& characterId)> findCourtRow;
    std::function<bool(const CharacterData& row)> isCourtRow;
    std::function<bool(const CharacterData& row, BasketballZoneEnum zone)> isAllowedInZone;
    // Whole percent; 0 when the row gives none for the sub-zone.
    std::function<int(const CharacterData& row, BasketballSubZoneEnum subZone)> zoneEfficiency;
};

namespace CourtCharacters {

// Replaces the rules; an empty member keeps its default.
void Register(CourtCharacterRules rules);
void ResetToDefaults();

const CharacterData* FindCourtRow(const std::string& characterId);
bool IsCourtRow(const CharacterData* row);
bool IsAllowedInZone(const CharacterData& row, BasketballZoneEnum zone);
int GetZoneEfficiency(const CharacterData& row, BasketballSubZoneEnum subZone);

} // namespace CourtCharacters
