#include "collapse/CollapseGameFeature.h"

#include "battle/board/ObstacleDataManager.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"

namespace Orv::GameFeatures {

std::vector<OrvCore::IDataManager*> CollapseGameFeature::GetDataManagers() {
    return {&GXProto::GemDataManager::Instance(), &GXProto::GemModifierDataManager::Instance(),
            &ObstacleDataManager::Instance()};
}

} // namespace Orv::GameFeatures
