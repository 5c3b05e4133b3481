/*
 * Keeps one process-wide set of court rules and answers the formations' questions from it.
 * Register merges members into the set and ResetToDefaults empties it. The query functions read it
 * on each call, so a change shows at the next query.
 */
#include "fightcard/formations/CourtCharacterRules.h"

#include "characters/tables/CharacterDataManager.h"

namespace CourtCharacters {

namespace {

CourtCharacterRules& Rules() {
    static CourtCharacterRules rules;
    return rules;
}

} // namespace

void Register(CourtCharacterRules rules) {
    CourtCharacterRules& current = Rules();
    // Members are taken over one by one, so separate calls can each fill a part. An empty member
    // leaves the earlier one in place.
    if (rules.findCourtRow) {
        current.findCourtRow = std::move(rules.findCourtRow);
    }
    if (rules.isCourtRow) {
        current.isCourtRow = std::move(rules.isCourtRow);
    }
    if (rules.isAllowedInZone) {
        current.isAllowedInZone = std::move(rules.isAllowedInZone);
    }
    if (rules.zoneEfficiency) {
        current.zoneEfficiency = std::move(rules.zoneEfficiency);
    }
}

void ResetToDefaults() { Rules() = CourtCharacterRules(); }

const CharacterData* FindCourtRow(const std::string& characterId) {
    if (Rules().findCourtRow) {
        return Rules().findCourtRow(characterId);
    }
    return CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(characterId, true) : nullptr;
}

bool IsCourtRow(const CharacterData* row) {
    // The null test comes first because the rule takes a reference.
    return row && (!Rules().isCourtRow || Rules().isCourtRow(*row));
}

bool IsAllowedInZone(const CharacterData& row, BasketballZoneEnum zone) {
    return !Rules().isAllowedInZone || Rules().isAllowedInZone(row, zone);
}

int GetZoneEfficiency(const CharacterData& row, BasketballSubZoneEnum subZone) {
    return Rules().zoneEfficiency ? Rules().zoneEfficiency(row, subZone) : 0;
}

} // namespace CourtCharacters
