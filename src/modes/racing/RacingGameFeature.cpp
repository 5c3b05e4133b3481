/*
 * Sets up the data side of the two racing features. Initialize tells shared managers which racing
 * or sports class to create for their rows and for characters, GetDataManagers hands over the
 * tables a feature brings, and Instance finds the registered feature again. Both features work on
 * the same singletons, so a row type set by one is set for the whole game.
 */
#include "modes/racing/RacingGameFeature.h"

#include "characters/CharacterItem.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "core/data/TableInstance.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/battle/RacingBattleParamsDataManager.h"
#include "modes/racing/data/RacingQuestData.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "roster/racers/RacingCharacterData.h"
#include "roster/racers/RacingCharacterItem.h"

namespace Orv::GameFeatures {

namespace {
// Gives null, without creating a manager, when there is none, and null while it is not yet
// initialized. Callers have to allow for that early in startup.
template <class T> T* Registered(const char* id) {
    auto* manager = GameFeatureManager::HasInstance() ? GameFeatureManager::Instance() : nullptr;
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    // The cast checks the class as well as the id: a feature of another class under the same id
    // gives null, not a wrongly typed pointer.
    return dynamic_cast<T*>(manager->GetFeature(id));
}
} // namespace

void RacingGameFeature::Initialize() {
    CharacterDataManager::Instance().SetTypeToInstantiate<RacingCharacterData>();
    // The returned manager is not used; the call is there only for the access itself.
    RacingCharacterDataManager::Instance();
    QuestDataManager::Instance().SetTypeToInstantiate<RacingQuestData>();
    CharacterItem::SetTypeToInstantiate<RacingCharacterItem>();
}

std::vector<OrvCore::IDataManager*> RacingGameFeature::GetDataManagers() {
    // Asked only of a registered feature; while the switch is off the shared battle parameter
    // table stays in its sports form.
    RacingBattleParamsDataManager* params = RacingBattleParamsDataManager::Instance();
    // This Instance returns a pointer that can be null, so the list is left empty instead of
    // holding a null entry.
    if (!params) {
        return {};
    }
    return {params};
}

RacingGameFeature* RacingGameFeature::Instance() {
    return Registered<RacingGameFeature>(FEATURE_ID);
}

std::vector<OrvCore::IDataManager*> ZumbaloPrototypeFeature::GetDataManagers() {
    return {&SportsBattleParamsDataManager::Instance(), &PrototypeParamsDataManager::Instance(),
            &AnimationVariationDataManager::Instance(), &CostumeDataManager::Instance(),
            &CharacterAccessoryDataManager::Instance(), &PopupTipsDataManager::Instance()};
}

void ZumbaloPrototypeFeature::Initialize() {
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TriggerScriptDataManager::Instance().SetTypeToInstantiate<SportsTriggerScriptData>();
    CharacterDataManager::Instance().SetTypeToInstantiate<RacingCharacterData>();
    RacingCharacterDataManager::Instance();
    SportsQuestDataManager::Instance();
    CharacterItem::SetTypeToInstantiate<RacingCharacterItem>();
}

const PrototypeParamsDataManager::ParamSet* ZumbaloPrototypeFeature::GetParamSet() const {
    // paramSetType is read on each call, so a change to it takes effect at the next lookup.
    return PrototypeParamsDataManager::Instance().GetParamSet(paramSetType);
}

ZumbaloPrototypeFeature* ZumbaloPrototypeFeature::Instance() {
    return Registered<ZumbaloPrototypeFeature>(FEATURE_ID);
}

} // namespace Orv::GameFeatures
