// The table "db_Weapon.json": one row per car part kind and tier: its texts and icons, colour
// class, kind, rarity, level limit and power range, promotion and unlock costs, level curves,
// base boost, effect groups and racing skill. Each row keeps the on-demand bundles loaded for it.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/bundles/BundleTypes.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponType.h"
#include "gear/economy/CurrencyDataManager.h"

class RacingSkillsData;

// The racing skill a part row names lives in the racing mode's table, which the game supplies:
// the table itself (a part row loads after it) and a row by id (null without the table or the id).
OrvCore::IDataManager& WeaponSkillsTable();
RacingSkillsData* FindWeaponSkill(const std::string& id);

class WeaponData : public OrvCore::LoadableData {
public:
    // The effect keys ("c0".."c2") a row has while the parameter table has not been read.
    static constexpr int kDefaultEffectSlots = 3;

    void Populate(const Engine::Json::Object* row) override;

    // Localised; NameKey is the key the row gives, the same in every language.
    std::string Name;
    std::string Description;
    std::string IconPath;
    std::string OverlayPath;
    std::string WeaponPackageName;
    std::string WeaponModelPackageName;
    GemType Color = GemType::None;
    std::string GroupID;
    WeaponType Family = WeaponType::None;
    int Rarity = 1;
    int MaxLevel = 1;
    int Tier = 1;
    int XpValue = 0;
    int MinTalent = 0;
    int MaxTalent = 0;
    int PromoteSoftCurrencyCost = 0;
    std::optional<std::pair<std::string, int>> PromoteShardCost;
    bool IsPromotable = false;
    std::optional<std::pair<std::string, int>> UnlockShardCost;
    std::string XpCurve = "default";
    std::string ModifierCurve = "r";
    // The boost every owned part of this kind carries, scaled by its level; also the first
    // effect group's effect.
    std::string BaseBoostID;
    std::string AddedBoostID;
    int NumInitialAddStats = 0;
    std::vector<WeaponEffectGroup> WeaponEffects;
    RacingSkillsData* Skill = nullptr;
    std::map<OrvCore::ODBPackageType, std::shared_ptr<Engine::AssetBundle>> CachedODB;
    bool loadingODB = false;

    const std::string& NameKey() const { return nameKey_; }

    std::string GetWeaponAssetBundleName(OrvCore::ODBPackageType type) const;
    using LoadCallback =
        std::function<void(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param)>;
    // Makes sure of the package of that type (a model brings its texture variant first; one
    // load of this row at a time), then calls back once with the cached bundle, none when the
    // load failed.
    // The completion callback that stores each load's bundle into its holder is the shared row
    // loader's (OrvResourceManager::LoadRowPackageCo), used by every table that loads packages.
    Engine::RoutineHandle LoadWeaponAssetBundleAsync(OrvCore::ODBPackageType packageType,
                                                     LoadCallback callback = {}, std::any param = {});
    std::shared_ptr<Engine::AssetBundle> GetODBPackage(OrvCore::ODBPackageType type) const;
    void CacheBundleToDict(OrvCore::ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle);
    // Unloads the part's bundles (package, model, model texture) and forgets them.
    void UnloadweaponAssetBundle();
    void SetDebugWeaponPackage(std::string debugpkg) { WeaponPackageName = std::move(debugpkg); }
    void SetDebugWeaponModelPackage(std::string debugpkg) { WeaponModelPackageName = std::move(debugpkg); }
    // "<currency>:<amount>": the currency row (null when absent), the amount (0 when no number),
    // true; anything else: null, -1, false.
    static bool ParseContractBreakCost(std::string_view str, CurrencyData*& currency, int& amount);

private:
    Engine::Routine LoadWeaponPackageCo(OrvCore::ODBPackageType packageType, LoadCallback callback, std::any param);

    std::string nameKey_;
};

class WeaponDataManager : public OrvCore::DataManager<WeaponDataManager, WeaponData> {
public:
    WeaponDataManager() {
        AddDependency(WeaponEffectDataManager::Instance());
        AddDependency(WeaponSkillsTable());
        AddDependency(CurrencyDataManager::Instance());
    }

    // The part screens skip their level gate while it is set.
    bool NoLevelGateToEquip() const { return noLevelGateToEquip_; }
    // The first row of that line at that tier. Rows are matched by their name key, not the shown
    // name, so the tiers of one line stay one line in every language.
    WeaponData* GetWeaponAtTier(std::string_view name, int tier) const;
    void UnloadAllWeaponAssetBundles();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Weapon.json"); }

private:
    bool noLevelGateToEquip_ = true;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponDataManager, WeaponData>;
extern template class OrvCore::DataManager<WeaponDataManager, WeaponData>;
