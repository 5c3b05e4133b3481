/*
 * Names the data tables the collapse board needs and finds the board's feature among those the
 * feature manager holds. Both static lookups share one search by feature ID, and a missing manager
 * counts as nothing found.
 */
#include "collapse/CollapseGameFeature.h"

#include "battle/board/ObstacleDataManager.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "core/features/GameFeatureManager.h"

namespace Orv::GameFeatures {

std::vector<OrvCore::IDataManager*> CollapseGameFeature::GetDataManagers() {
    return {&GXProto::GemDataManager::Instance(), &GXProto::GemModifierDataManager::Instance(),
            &ObstacleDataManager::Instance()};
}

namespace {
GameFeature* Held() {
    GameFeatureManager* manager = GameFeatureManager::FindInstance();
    if (!manager) {
        return nullptr;
    }
    for (GameFeature* feature : manager->GetFeatures()) {
        if (feature && feature->FeatureID() == "CollapseGame") {
            return feature;
        }
    }
    return nullptr;
}
} // namespace

bool CollapseGameFeature::HasInstance() { return Held() != nullptr; }

// HasInstance can be true while this returns null: the search matches the ID alone, the cast the
// class too.
CollapseGameFeature* CollapseGameFeature::Instance() { return dynamic_cast<CollapseGameFeature*>(Held()); }

} // namespace Orv::GameFeatures
