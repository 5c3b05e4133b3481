#include "modes/racing/RacingGameFeature.h"

#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "tutorial/table/PopupTipsDataManager.h"

namespace Orv::GameFeatures {

std::vector<OrvCore::IDataManager*> ZumbaloPrototypeFeature::GetDataManagers() {
    return {&SportsBattleParamsDataManager::Instance(), &PrototypeParamsDataManager::Instance(),
            &AnimationVariationDataManager::Instance(), &CostumeDataManager::Instance(),
            &CharacterAccessoryDataManager::Instance(), &PopupTipsDataManager::Instance()};
}

} // namespace Orv::GameFeatures
