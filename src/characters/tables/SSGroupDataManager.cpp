#include "characters/tables/SSGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;

#include "content/OrvResourceManager.h"

SkinVisualData* SSGroupData::GetSkinVisualData(std::string_view skinId) const {
    const std::string id(skinId.empty() ? std::string_view(DefaultSkinVisualID) : skinId);
    if (id.empty() || !SkinVisualDataManager::HasInstance()) {
        return nullptr;
    }
    return SkinVisualDataManager::Instance().GetData(id, true);
}

void SSGroupDataManager::UnloadAllCharacterAssetBundles() {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::FindInstance();
    if (!resources || !resources->m_UsingAssetBundles) {
        return;
    }
    for (const SSGroupData* group : GetDatabase()) {
        if (SkinVisualData* skin = group ? group->GetSkinVisualData("") : nullptr) {
            skin->UnloadCachedBundles();
        }
    }
}
