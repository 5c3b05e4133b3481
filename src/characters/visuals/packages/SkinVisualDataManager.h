// The table "db_SkinVisual.json": the visual side of one superstar skin: the model, kart, driver,
// animation and prop packages, portraits and icons, the display name and rarity. Each row keeps
// the on-demand bundles loaded for it, one per package type, for the run.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/bundles/BundleTypes.h"
#include "core/data/DataManager.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "engine/util/Enum.h"

class SSGroupData;
class SkinData;

enum class SkinRarity { None = 0, Common = 1, Uncommon = 2, Rare = 3 };

class SkinVisualData : public OrvCore::LoadableData {
public:
    // Every value is a text; keys are matched exactly, in the row's order.
    void Populate(const Engine::Json::Object* row) override;

    // Properties that hold no text answer none.
    const std::optional<std::string>& EntrancePrefab() const { return entrancePrefab_; }
    const std::optional<std::string>& Prefab() const { return prefab_; }
    // "Base" unless the row gives a non-empty "a5".
    const std::optional<std::string>& SkinVariant() const { return skinVariant_; }
    const std::optional<std::string>& PortraitTexture() const { return portraitTexture_; }
    const std::optional<std::string>& PortraitTextureBig() const { return portraitTextureBig_; }
    // The localised display name, and its key.
    std::string SkinName() const;
    const std::optional<std::string>& SkinNameUnlocalized() const { return skinName_; }
    SkinRarity Rarity() const { return rarity_; }
    const std::optional<std::string>& SkinIcon() const { return skinIcon_; }
    const std::optional<std::string>& PortraitAbilityTexture() const { return portraitAbilityTexture_; }
    const std::optional<std::string>& PortraitCriticalTexture() const { return portraitCriticalTexture_; }
    const std::optional<std::string>& TankAnimPackage() const { return tankAnimPackage_; }
    const std::optional<std::string>& TankPropPackage() const { return tankPropPackage_; }
    const std::optional<std::string>& PortraitTextureAltCombined() const {
        return portraitTextureAltCombined_;
    }
    const std::optional<std::string>& CarPrefab() const { return carPrefab_; }
    const std::optional<std::string>& CharPrefab() const { return charPrefab_; }
    const std::optional<std::string>& PortraitIcon() const { return portraitIcon_; }
    const std::optional<std::string>& IntroProp() const { return introProp_; }
    const std::optional<std::string>& IntroCharacterAnimator() const { return introCharacterAnimator_; }
    const std::optional<std::string>& IntroFX() const { return introFX_; }

    // ---- other rows ----------------------------------------------------------------------------
    // The first skin row whose look this is, or null.
    SkinData* GetSkinData() const;
    std::string GetSkinDataID() const;
    // The group whose default look this is; else the group of this look's skin row; else null.
    SSGroupData* GetSSGroupData() const;

    // ---- names ---------------------------------------------------------------------------------
    static std::string GetPortraitBigTextureResourceName(std::string_view name);
    // Under "UI/SkinIcons/" when the name is longer than "SkinIcon" and begins with it, else under
    // "UI/WrestlersPortraitBig/".
    static std::string GetSkinIconTextureResourceName(std::string_view name);
    static std::string GetPortraitTextureResourceName(std::string name) { return name; }
    static std::string GetPortraitTextureAltCombinedResourceName(std::string name) { return name; }

    // Bundle names are lower case. A look whose group cannot be found has no character, skin-
    // variant or all-in-one bundle (empty names).
    std::string GetCharacterAssetBundleName() const;
    std::string GetSSVariantAssetBundleName() const;
    std::string GetAllInOneAssetBundleName() const;
    std::string GetCharAnimAssetBundleName() const;
    std::string GetPropAssetBundleName() const;
    std::string GetODBAssetBundleName(OrvCore::ODBPackageType type) const;
    // Where the same asset lies among the resources packed with the app.
    std::string GetODBResourcePath(OrvCore::ODBPackageType type) const;

    // ---- bundle cache --------------------------------------------------------------------------
    // Keeps a bundle for the package type (a later one replaces it; none keeps an empty entry).
    void CacheBundleToDict(OrvCore::ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle);
    std::shared_ptr<Engine::AssetBundle> GetODBPackage(OrvCore::ODBPackageType type) const;
    // Unloads the bundle of the type and then that of its texture type (the model's texture
    // variant for CHARACTER, the all-in-one texture variant for ALLINONE).
    void UnloadODBAssetBundle(OrvCore::ODBPackageType type);
    // Hands every kept bundle back to the bundle manager and forgets them.
    void UnloadCachedBundles();

    // ---- loading routines ----------------------------------------------------------------------
    // Each runs on the resource manager across frames and calls back once at its end with the
    // bundle (none when it could not be had) and the caller's param. A routine family keeps at
    // most one load in flight per row; a bundle already cached or already loaded is not loaded
    // again. A failed load leaves an empty entry.
    using LoadCallback =
        std::function<void(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param)>;
    // The holder a routine gives the bundle loader as its param.
    struct LoadAssetBundleCallbackParam {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };
    // Writes the bundle into param when it is a LoadAssetBundleCallbackParam (held by pointer).
    static void LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);

    // The model's texture variant, then the model (visualId is not used).
    Engine::RoutineHandle LoadCharacterAssetBundleAsync(LoadCallback callback, std::any param,
                                                        const std::string& visualId = {});
    // The skin's own texture variant.
    Engine::RoutineHandle LoadSSTextureAssetBundleAsync(LoadCallback callback, std::any param);
    // One package of the skin; a prop package's texture bundle first.
    Engine::RoutineHandle LoadODBAssetBundleAsync(OrvCore::ODBPackageType type, LoadCallback callback,
                                                  std::any param);

    bool loadingSS = false;
    bool loadingSSTex = false;
    bool loadingODB = false;

private:
    void UnloadOne(OrvCore::ODBPackageType type);
    Engine::Routine LoadCharacterCo(LoadCallback callback, std::any param);
    Engine::Routine LoadSSTextureCo(LoadCallback callback, std::any param);
    Engine::Routine LoadODBCo(OrvCore::ODBPackageType type, LoadCallback callback, std::any param);
    // Puts the bundle of the name under the type unless it is cached: from the loaded bundles, or
    // loaded under the flag (waiting a frame at a time while the flag is up).
    Engine::Routine CacheBundleCo(OrvCore::ODBPackageType type, std::string name, bool SkinVisualData::*flag,
                                  bool alwaysOnDemand);

    std::optional<std::string> entrancePrefab_;
    std::optional<std::string> prefab_;
    std::optional<std::string> skinVariant_;
    std::optional<std::string> portraitTexture_;
    std::optional<std::string> portraitTextureBig_;
    std::optional<std::string> skinName_;
    SkinRarity rarity_ = SkinRarity::None;
    std::optional<std::string> skinIcon_;
    std::optional<std::string> portraitAbilityTexture_;
    std::optional<std::string> portraitCriticalTexture_;
    std::optional<std::string> tankAnimPackage_;
    std::optional<std::string> tankPropPackage_;
    std::optional<std::string> portraitTextureAltCombined_;
    std::optional<std::string> carPrefab_;
    std::optional<std::string> charPrefab_;
    std::optional<std::string> portraitIcon_;
    std::optional<std::string> introProp_;
    std::optional<std::string> introCharacterAnimator_;
    std::optional<std::string> introFX_;
    std::map<OrvCore::ODBPackageType, std::shared_ptr<Engine::AssetBundle>> CachedODB;
};

class SkinVisualDataManager : public OrvCore::DataManager<SkinVisualDataManager, SkinVisualData> {
public:
    // UnloadODBAssetBundle(type) on every row in table order.
    void UnloadAllSkinVisualAssetBundles(OrvCore::ODBPackageType type);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SkinVisual.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
extern template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;
