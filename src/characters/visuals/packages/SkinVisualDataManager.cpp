#include "characters/visuals/packages/SkinVisualDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;

#include <utility>

#include "characters/tables/SSGroupDataManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/Format.h"
#include "engine/Text.h"

using OrvCore::ODBPackageType;
using OrvCore::QFAssetBundleDownloader;

namespace {
constexpr std::string_view kSkinIconPrefix = "SkinIcon";

std::string Lower(std::string text) {
    return Engine::AsciiLower(std::move(text));
}

} // namespace

void SkinVisualData::Populate(const Engine::Json::Object* row) {
    if (!row) {
        return;
    }
    for (const auto& member : *row) {
        const std::string_view key = member.key();
        const std::string text(OrvCore::DataTables::ValueText(member.value(), key));
        if (key == "a0") {
            SetID(text);
        } else if (key == "a3") {
            entrancePrefab_ = text;
        } else if (key == "a4") {
            prefab_ = text;
        } else if (key == "a5") {
            skinVariant_ = text;
        } else if (key == "a6") {
            portraitTexture_ = text;
        } else if (key == "a7") {
            portraitTextureBig_ = GetPortraitBigTextureResourceName(text);
        } else if (key == "a8") {
            skinName_ = text;
        } else if (key == "a9") {
            int rarity = 0;
            if (!Engine::TryParseInt(text, rarity)) {
                throw OrvCore::FormatException("\"a9\" of skin visual " + ID() +
                                               " is not a whole number: " + text);
            }
            rarity_ = static_cast<SkinRarity>(rarity);
        } else if (key == "a10") {
            skinIcon_ = GetSkinIconTextureResourceName(text);
        } else if (key == "a11") {
            portraitAbilityTexture_ = text;
        } else if (key == "a12") {
            portraitCriticalTexture_ = text;
        } else if (key == "a13") {
            tankAnimPackage_ = text;
        } else if (key == "a14") {
            tankPropPackage_ = text;
        } else if (key == "a15") {
            portraitTextureAltCombined_ = text;
        } else if (key == "a16") {
            carPrefab_ = text;
        } else if (key == "a17") {
            charPrefab_ = text;
        } else if (key == "a18") {
            portraitIcon_ = text;
        } else if (key == "b0") {
            introProp_ = text;
        } else if (key == "b1") {
            introCharacterAnimator_ = text;
        } else if (key == "b2") {
            introFX_ = text;
        }
        if (!skinVariant_ || skinVariant_->empty()) {
            skinVariant_ = "Base";
        }
    }
}

std::string SkinVisualData::SkinName() const {
    return OrvCore::OrvLocalization::Get(skinName_);
}

SkinData* SkinVisualData::GetSkinData() const {
    return SkinDataManager::HasInstance() ? SkinDataManager::Instance().Find(this) : nullptr;
}

std::string SkinVisualData::GetSkinDataID() const {
    const SkinData* skin = GetSkinData();
    return skin ? skin->ID() : std::string();
}

SSGroupData* SkinVisualData::GetSSGroupData() const {
    if (!SSGroupDataManager::HasInstance()) {
        return nullptr;
    }
    SSGroupDataManager& groups = SSGroupDataManager::Instance();
    if (SSGroupData* group =
            groups.Find([this](const SSGroupData& g) { return g.DefaultSkinVisualID == ID(); })) {
        return group;
    }
    const SkinData* skin = GetSkinData();
    return skin ? groups.Find([skin](const SSGroupData& g) { return g.ID() == skin->SSGroupID; }) : nullptr;
}

std::string SkinVisualData::GetPortraitBigTextureResourceName(std::string_view name) {
    return "UI/WrestlersPortraitBig/" + std::string(name);
}

std::string SkinVisualData::GetSkinIconTextureResourceName(std::string_view name) {
    if (name.size() > kSkinIconPrefix.size() && name.substr(0, kSkinIconPrefix.size()) == kSkinIconPrefix) {
        return "UI/SkinIcons/" + std::string(name);
    }
    return "UI/WrestlersPortraitBig/" + std::string(name);
}

std::string SkinVisualData::GetCharacterAssetBundleName() const {
    const SSGroupData* group = GetSSGroupData();
    if (!group) {
        return {};
    }
    return QFAssetBundleDownloader::GetCharacterAssetBundleName(group->CharacterGroup(),
                                                                OrvCore::DataTables::TextOr(prefab_));
}

std::string SkinVisualData::GetSSVariantAssetBundleName() const {
    const std::string base = GetCharacterAssetBundleName();
    return base.empty() ? base : base + "_tex." + Lower(OrvCore::DataTables::TextOr(skinVariant_));
}

std::string SkinVisualData::GetAllInOneAssetBundleName() const {
    const SSGroupData* group = GetSSGroupData();
    if (!group) {
        return {};
    }
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::ALLINONE,
                                                                     group->AllInOnePackageName));
}

std::string SkinVisualData::GetCharAnimAssetBundleName() const {
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(
        ODBPackageType::CHARACTER_ANIM, OrvCore::DataTables::TextOr(tankAnimPackage_)));
}

std::string SkinVisualData::GetPropAssetBundleName() const {
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(
        ODBPackageType::PROP, OrvCore::DataTables::TextOr(tankPropPackage_)));
}

std::string SkinVisualData::GetODBAssetBundleName(ODBPackageType type) const {
    switch (type) {
    case ODBPackageType::CHARACTER:
        return GetCharacterAssetBundleName();
    case ODBPackageType::TEX_VARIANT: {
        const std::string base = GetCharacterAssetBundleName();
        return base.empty() ? base : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
    }
    case ODBPackageType::ALLINONE:
        return GetAllInOneAssetBundleName();
    case ODBPackageType::ALLINONE_TEX_VARIANT: {
        const std::string base = GetAllInOneAssetBundleName();
        return base.empty() ? base : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
    }
    case ODBPackageType::CHARACTER_ANIM:
        return GetCharAnimAssetBundleName();
    case ODBPackageType::PROP:
        return GetPropAssetBundleName();
    default:
        return {};
    }
}

std::string SkinVisualData::GetODBResourcePath(ODBPackageType type) const {
    switch (type) {
    case ODBPackageType::CHARACTER: {
        const std::string& prefab = OrvCore::DataTables::TextOr(prefab_);
        return "Characters/" + prefab + "/" + prefab + "/" + prefab;
    }
    case ODBPackageType::ALLINONE: {
        const SSGroupData* group = GetSSGroupData();
        return group ? "AllInOne/" + group->AllInOnePackageName : std::string();
    }
    case ODBPackageType::CHARACTER_ANIM:
        return "AnimationPackages/" + OrvCore::DataTables::TextOr(tankAnimPackage_);
    case ODBPackageType::PROP:
        return "Props/" + OrvCore::DataTables::TextOr(tankPropPackage_);
    default:
        return {};
    }
}

void SkinVisualData::CacheBundleToDict(ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle) {
    CachedODB[type] = std::move(bundle);
}

std::shared_ptr<Engine::AssetBundle> SkinVisualData::GetODBPackage(ODBPackageType type) const {
    auto it = CachedODB.find(type);
    return it == CachedODB.end() ? nullptr : it->second;
}

void SkinVisualData::UnloadOne(ODBPackageType type) {
    auto it = CachedODB.find(type);
    if (it == CachedODB.end() || !it->second) {
        return;
    }
    std::shared_ptr<Engine::AssetBundle> bundle = std::move(it->second);
    CachedODB.erase(it);
    if (OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance()) {
        manager->UnloadAssetBundle(bundle, false, false);
    }
}

void SkinVisualData::UnloadODBAssetBundle(ODBPackageType type) {
    UnloadOne(type);
    if (type == ODBPackageType::ALLINONE) {
        UnloadOne(ODBPackageType::ALLINONE_TEX_VARIANT);
    } else if (type == ODBPackageType::CHARACTER) {
        UnloadOne(ODBPackageType::TEX_VARIANT);
    }
}

void SkinVisualData::UnloadCachedBundles() {
    auto held = std::exchange(CachedODB, {});
    OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance();
    for (auto& [type, bundle] : held) {
        (void)type;
        if (manager && bundle) {
            manager->UnloadAssetBundle(bundle, false, false);
        }
    }
}

void SkinVisualDataManager::UnloadAllSkinVisualAssetBundles(ODBPackageType type) {
    for (SkinVisualData* row : GetDatabase()) {
        row->UnloadODBAssetBundle(type);
    }
}
