#include "characters/visuals/packages/SkinVisualDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;

#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"

using OrvCore::ODBPackageType;
using OrvCore::QFAssetBundleDownloader;

std::string SkinVisualData::GetODBAssetBundleName(ODBPackageType type) const {
    if (Group.empty() || Prefab.empty()) {
        return {};
    }
    switch (type) {
    case ODBPackageType::CHARACTER:
        return QFAssetBundleDownloader::GetCharacterAssetBundleName(Group, Prefab);
    case ODBPackageType::TEX_VARIANT:
        return QFAssetBundleDownloader::GetSSVariantAssetBundleName(Group, Prefab, false,
                                                                    QFAssetBundleDownloader::GetHiLowVariant());
    case ODBPackageType::ALLINONE:
        return QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::ALLINONE, Group + "_" + Prefab);
    case ODBPackageType::ALLINONE_TEX_VARIANT:
        return QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::ALLINONE, Group + "_" + Prefab) +
               "_tex." + QFAssetBundleDownloader::GetHiLowVariant();
    default:
        return {};
    }
}

void SkinVisualData::CacheBundleToDict(ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle) {
    if (bundle) {
        bundles_[type] = std::move(bundle);
    }
}

std::shared_ptr<Engine::AssetBundle> SkinVisualData::GetODBPackage(ODBPackageType type) const {
    auto it = bundles_.find(type);
    return it == bundles_.end() ? nullptr : it->second;
}

void SkinVisualData::UnloadCachedBundles() {
    auto held = std::exchange(bundles_, {});
    OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance();
    for (auto& [type, bundle] : held) {
        (void)type;
        if (manager) {
            manager->UnloadAssetBundle(bundle, false, false);
        }
    }
}
