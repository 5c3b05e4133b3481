#include "content/bundles/QFAssetBundleDownloader.h"

#include <algorithm>

#include "content/OrvLODConfigManager.h"
#include "core/data/Language.h"
#include "engine/Bundle.h"
#include "engine/Journey.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace OrvCore {

namespace {

// The variant of the current configuration; the default high one outside a running game.
std::string CurrentVariant() {
    if (!Engine::Runtime::Current()) {
        return OrvLODConfigManager::BuiltInConfigs()[0].AssetBundleVariant;
    }
    const OrvLODConfig* config = OrvLODConfigManager::Entity()->GetCurrentLODConfig();
    return config ? config->AssetBundleVariant : OrvLODConfigManager::BuiltInConfigs()[0].AssetBundleVariant;
}
} // namespace

std::string QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType type,
                                                                std::string_view assetName, bool isLowrez) {
    (void)isLowrez;
    if (ODBAssetBundlePrefix.empty()) {
        ODBAssetBundlePrefix = {
            {ODBPackageType::CHARACTER_ANIM, ODB_CARS_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::MAP, ODB_MAP_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::PROP, ODB_PROP_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::ALLINONE, ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::WEAPON_MODEL, ODB_ROSTERBG_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::CITY, ODB_CITY_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::FONT_ASSET, ODB_FONTASSET_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::BATTLEBG, ODB_BATTLEBG_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::WEAPON, ODB_PARTS_ENGINE_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::GENERIC_ANIM, ODB_PARTS_WHEELS_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::LEAFNODE, ODB_PARTS_EXHAUST_ASSETBUNDLE_NAME_PREFIX},
        };
    }
    auto it = ODBAssetBundlePrefix.find(type);
    std::string prefix = it == ODBAssetBundlePrefix.end() ? std::string() : it->second;
    return Engine::AsciiLower(prefix + std::string(assetName));
}

std::string QFAssetBundleDownloader::GetCharacterAssetBundleName(std::string_view group,
                                                                 std::string_view modelName, bool lowRez) {
    (void)lowRez;
    return Engine::AsciiLower(ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX + std::string(group) + "_" +
                              std::string(modelName));
}

std::string QFAssetBundleDownloader::GetSSVariantAssetBundleName(std::string_view group,
                                                                 std::string_view modelName, bool lowRez,
                                                                 std::string_view variant) {
    return GetCharacterAssetBundleName(group, modelName, lowRez) + "_tex." +
           Engine::AsciiLower(std::string(variant));
}

std::string QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(std::string_view baseName,
                                                                   bool forceHigh) {
    (void)forceHigh;
    return std::string(baseName) + "_tex." + CurrentVariant();
}

std::string QFAssetBundleDownloader::GetHiLowVariant(bool isLow) {
    (void)isLow;
    return CurrentVariant();
}

std::string QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(std::string_view assetName,
                                                                     bool appendVariantPrefix,
                                                                     bool withVariant) {
    (void)appendVariantPrefix;
    std::string name = ON_DEMAND_LOOSE_FOLDER_NAME;
    name += '/';
    name += assetName;
    if (withVariant) {
        name += "." + CurrentVariant();
    }
    return Engine::AsciiLower(name);
}

std::string QFAssetBundleDownloader::GetMusicAssetBundleName() {
    return GetOnDemandLooseAssetBundleName(FirstMusicPath, false, true);
}

std::string QFAssetBundleDownloader::GetMusicAssetBundleNameVRN() {
    return GetMusicAssetBundleName();
}

std::string QFAssetBundleDownloader::GetResourceAssetBundleNameTex(bool isLow) {
    (void)isLow;
    std::string name = RESOURCE_TEX_ASSET_BUNDLE_NAME;
    name += '.';
    name += CurrentVariant();
    return Engine::AsciiLower(name);
}

std::string QFAssetBundleDownloader::GetAssetBundleName(std::string_view startUpName) {
    if (startUpName == "FONT") {
        return GetBundleNameByPackageType(ODBPackageType::FONT_ASSET,
                                          LanguageCodeName(Language::currentLanguage()));
    }
    if (startUpName == "MUSIC") {
        return GetMusicAssetBundleNameVRN();
    }
    if (startUpName == "qf_resources_tex") {
        return GetResourceAssetBundleNameTex();
    }
    for (const char* fixed : {COMMON_ASSET_BUNDLE_NAME, RESOURCE_ASSET_BUNDLE_NAME, SCENE_ASSET_BUNDLE_NAME,
                              SHAREDROSTER_ASSET_BUNDLE_NAME}) {
        if (startUpName == fixed) {
            return fixed;
        }
    }
    return {};
}

void QFAssetBundleDownloader::ShowMessage(const std::string& titleText, const std::string& bodyText,
                                          std::function<void()> retryCallback,
                                          const std::string& retryButtonText) {
    Engine::Debug::LogError(titleText + " - " + bodyText);
    Engine::Journey::Log("popup \"" + titleText + "\"");
    messages_.push_back({titleText, bodyText, retryButtonText, std::move(retryCallback)});
}

void QFAssetBundleDownloader::PressButton() {
    if (pressed_ >= messages_.size()) {
        return;
    }
    auto callback = messages_[pressed_++].callback;
    if (callback) {
        callback();
    }
}

} // namespace OrvCore
