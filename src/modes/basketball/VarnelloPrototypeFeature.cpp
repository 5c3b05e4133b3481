#include "modes/basketball/VarnelloPrototypeFeature.h"

#include "core/data/TableInstance.h"
#include "modes/basketball/SportsCharacterItem.h"
#include "modes/basketball/SportsCharacterTeam.h"
#include "modes/basketball/data/SportsAbilityData.h"
#include "teams/formations/CourtCharacterRules.h"
#include "teams/formations/FormationLoadoutItem.h"

namespace Orv::GameFeatures {

void VarnelloPrototypeFeature::Initialize() {
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TriggerScriptDataManager::Instance().SetTypeToInstantiate<SportsTriggerScriptData>();
    CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
    SportsCharacterDataManager::Instance();
    CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
    RegisterCourtRules();
}

void VarnelloPrototypeFeature::RegisterCourtRules() {
    // The formations judge characters by their basketball rows: a row of another mode plays on no
    // court.
    CourtCharacters::Register({
        [](const std::string& characterId) -> const CharacterData* {
            return SportsCharacterDataManager::Instance().GetData(characterId, true);
        },
        [](const CharacterData& row) { return dynamic_cast<const SportsCharacterData*>(&row) != nullptr; },
        [](const CharacterData& row, BasketballZoneEnum zone) {
            const auto* sports = dynamic_cast<const SportsCharacterData*>(&row);
            return !sports || sports->IsAllowedInZone(zone);
        },
        [](const CharacterData& row, BasketballSubZoneEnum subZone) {
            const auto* sports = dynamic_cast<const SportsCharacterData*>(&row);
            return sports ? sports->GetZoneEfficiency(subZone) : 0;
        },
    });
    FormationLoadoutItemSet::RegisterTeamRating(SportsCharacterTeam::RateLoadout);
}

} // namespace Orv::GameFeatures
