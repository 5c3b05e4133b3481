#include "modes/basketball/VarnelloPrototypeFeature.h"

#include "core/data/TableInstance.h"
#include "modes/basketball/SportsCharacterItem.h"
#include "modes/basketball/data/SportsAbilityData.h"

namespace Orv::GameFeatures {

void VarnelloPrototypeFeature::Initialize() {
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TriggerScriptDataManager::Instance().SetTypeToInstantiate<SportsTriggerScriptData>();
    CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
    SportsCharacterDataManager::Instance();
    CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
}

} // namespace Orv::GameFeatures
