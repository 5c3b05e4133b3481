// The start-up bundle downloader of "AssetLoaderScene". So far: the progress text of its start-up
// screen, its one-button message, and the bundle-name builders every loader names bundles with.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/BundleTypes.h"
#include "core/Singleton.h"

namespace OrvCore {

class QFAssetBundleDownloader : public OrvSingleton<QFAssetBundleDownloader> {
public:
    static constexpr const char* COMMON_ASSET_BUNDLE_NAME = "qf_common";
    static constexpr const char* RESOURCE_ASSET_BUNDLE_NAME = "qf_resources";
    static constexpr const char* RESOURCE_TEX_ASSET_BUNDLE_NAME = "qf_resources_tex";
    static constexpr const char* RESOURCE_AFTER_FTUE_ASSET_BUNDLE_NAME = "qf_resources_after_ftue";
    static constexpr const char* SCENE_ASSET_BUNDLE_NAME = "qf_scenes";
    static constexpr const char* SHAREDROSTER_ASSET_BUNDLE_NAME = "odb/rosters/_rostersharedpackage";
    static constexpr const char* ON_DEMAND_LOOSE_FOLDER_NAME = "OnDemandLoose";
    static constexpr const char* ON_DEMAND_BUNDLE_FOLDER_NAME = "ODB";

    static inline std::string ODB_CARS_ASSETBUNDLE_NAME_PREFIX = "odb/cars/";
    static inline std::string ODB_MAP_ASSETBUNDLE_NAME_PREFIX = "odb/map/";
    static inline std::string ODB_PROP_ASSETBUNDLE_NAME_PREFIX = "odb/props/";
    static inline std::string ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX = "odb/chars/";
    static inline std::string ODB_ROSTERBG_ASSETBUNDLE_NAME_PREFIX = "odb/rosterbg/";
    static inline std::string ODB_CITY_ASSETBUNDLE_NAME_PREFIX = "odb/citypackage/";
    static inline std::string ODB_FONTASSET_ASSETBUNDLE_NAME_PREFIX = "odb/fontassets/";
    static inline std::string ODB_BATTLEBG_ASSETBUNDLE_NAME_PREFIX = "odb/battlebg/";
    static inline std::string ODB_PARTS_ENGINE_ASSETBUNDLE_NAME_PREFIX = "odb/parts_engines/";
    static inline std::string ODB_PARTS_WHEELS_ASSETBUNDLE_NAME_PREFIX = "odb/parts_wheels/";
    static inline std::string ODB_PARTS_EXHAUST_ASSETBUNDLE_NAME_PREFIX = "odb/parts_exhausts/";

    // The package prefixes, filled on first use.
    static inline std::map<ODBPackageType, std::string> ODBAssetBundlePrefix;
    // The loose path of the first music track the start-up list loads.
    static inline std::string FirstMusicPath = "BGM/Music_12";

    static std::string GetBundleNameByPackageType(ODBPackageType type, std::string_view assetName,
                                                  bool isLowrez = false);
    static std::string GetCharacterAssetBundleName(std::string_view group, std::string_view modelName,
                                                   bool lowRez = false);
    static std::string GetSSVariantAssetBundleName(std::string_view group, std::string_view modelName,
                                                   bool lowRez, std::string_view variant);
    static std::string GetHiLoVariantAssetBundleName(std::string_view baseName, bool forceHigh = false);
    static std::string GetHiLowVariant(bool isLow = false);
    static std::string GetOnDemandLooseAssetBundleName(std::string_view assetName, bool appendVariantPrefix,
                                                       bool withVariant);
    static std::string GetMusicAssetBundleName();
    static std::string GetMusicAssetBundleNameVRN();
    static std::string GetCommonAssetBundleName() { return COMMON_ASSET_BUNDLE_NAME; }
    static std::string GetResourceAssetBundleName() { return RESOURCE_ASSET_BUNDLE_NAME; }
    static std::string GetResourceAssetBundleNameTex(bool isLow = false);
    static std::string GetSceneAssetBundleName(bool lowrez = false) {
        (void)lowrez;
        return SCENE_ASSET_BUNDLE_NAME;
    }
    static std::string GetSharedRosterAssetBundleName() { return SHAREDROSTER_ASSET_BUNDLE_NAME; }
    // The bundle of a start-up list entry; empty for a name the list does not know.
    static std::string GetAssetBundleName(std::string_view startUpName);

    // The text the start-up screen shows under its progress bar.
    std::string StepProgressionString;

    struct Message {
        std::string title;
        std::string body;
        std::string buttonText;
        std::function<void()> callback;
    };

    // Shows a one-button message and logs title + " - " + body as an error. Messages shown while
    // another is up queue behind it.
    void ShowMessage(const std::string& titleText, const std::string& bodyText,
                     std::function<void()> retryCallback, const std::string& retryButtonText);
    // Every message shown, in order (the front one is on screen).
    const std::vector<Message>& Messages() const { return messages_; }
    // Taps the button of the message on screen: it closes and its callback runs.
    void PressButton();

private:
    std::vector<Message> messages_;
    std::size_t pressed_ = 0;
};

} // namespace OrvCore
