/*
 * Reads part rows from JSON and manages the asset bundles each row holds. Populate fills a row,
 * registers its two curve names with WeaponLevelDataManager and builds its effect groups.
 * LoadWeaponAssetBundleAsync starts LoadWeaponPackageCo, which takes a bundle from the row's
 * CachedODB map, from the bundle manager or from a fresh load, in that order, and ends with the
 * callback. GetODBPackage reads that map and UnloadweaponAssetBundle empties it. The routine works
 * on the row across its waits, so the row has to outlive it.
 */
#include "gear/parts/WeaponDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponDataManager, WeaponData>;
template class OrvCore::DataManager<WeaponDataManager, WeaponData>;

#include <array>
#include <string_view>

#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "gear/parts/TrainerData.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponLevelDataManager.h"

using OrvCore::ODBPackageType;
using OrvCore::RJUtils;

namespace {

// The fixed columns of a part row; its effect columns are numbered up to a parameter.
#define WEAPON_COLUMNS(X)                                                                                    \
    X(ID)                                                                                                    \
    X(a0)                                                                                                    \
    X(a1)                                                                                                    \
    X(a2)                                                                                                    \
    X(a10)                                                                                                   \
    X(a8)                                                                                                    \
    X(a4)                                                                                                    \
    X(a5)                                                                                                    \
    X(gid)                                                                                                   \
    X(fam1)                                                                                                  \
    X(a6)                                                                                                    \
    X(a7)                                                                                                    \
    X(a9)                                                                                                    \
    X(b2)                                                                                                    \
    X(e0)                                                                                                    \
    X(e1)                                                                                                    \
    X(f1)                                                                                                    \
    X(f0)                                                                                                    \
    X(e2)                                                                                                    \
    X(e3)                                                                                                    \
    X(c0)                                                                                                    \
    X(aa0)                                                                                                   \
    X(na)                                                                                                    \
    X(skl)

// Each entry of the list becomes a WeaponColumn value with a k in front, a0 giving ka0, and the
// count sizes the ColumnSet. A new fixed column therefore needs its line in the list before
// Populate can read it.
ORV_DECLARE_COLUMNS(WEAPON_COLUMNS, WeaponColumn, kWeaponColumnCount, WeaponColumns)

std::string Prefixed(const std::string& value) {
    // An empty value stays empty, so a row without an icon is not left with a bare folder path;
    // "bolt" gives "UI/Weapons/bolt".
    return value.empty() ? value : "UI/Weapons/" + value;
}
} // namespace

void WeaponData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    // The fixed columns found in one pass; a present number goes through the table's integer
    // reader, for its rules, errors and their log.
    const OrvCore::ColumnSet<kWeaponColumnCount>& columns = WeaponColumns();
    const auto cells = columns.Find(row);
    auto text = [&](WeaponColumn column, std::string_view fallback = {}) {
        return OrvCore::CellTextOr(cells[column], columns.Name(column), fallback);
    };
    auto number = [&](WeaponColumn column, int fallback) {
        return cells[column] ? RJUtils::LoadInt(row, columns.Name(column), fallback) : fallback;
    };
    // Set first, because the error messages below name the row by ID().
    SetID(text(kID));
    nameKey_ = text(ka0);
    Name = OrvCore::OrvLocalization::Get(nameKey_);
    Description = OrvCore::OrvLocalization::Get(text(ka1));
    IconPath = Prefixed(text(ka2));
    OverlayPath = Prefixed(text(ka10));
    WeaponPackageName = text(ka8);
    WeaponModelPackageName = text(ka4);

    if (!cells[ka5]) {
        LogMissingRequiredField("a5");
        throw OrvCore::KeyNotFoundException("part " + ID() + " has no colour (\"a5\")");
    }
    Color = OrvCore::DataTables::EnumByName<GemType>(text(ka5), "a5");
    GroupID = text(kgid);

    const std::string family = text(kfam1);
    // Text that matches no WeaponType is logged with the part's ID and stored as None, so a bad
    // type does not stop the row, while a missing colour does.
    if (std::optional<WeaponType> type = OrvCore::DataTables::FindEnumByName<WeaponType>(family)) {
        Family = *type;
    } else {
        Engine::Debug::LogError(
            Engine::Format("DATA ERROR -- Unable to Parse WeaponType {0} for ID {1}", family, ID()));
        Family = WeaponType::None;
    }

    Rarity = number(ka6, 1);
    MaxLevel = number(ka7, 1);
    Tier = number(ka9, 1);
    XpValue = number(kb2, 0);
    MinTalent = number(ke0, 0);
    MaxTalent = number(ke1, 0);

    const std::string promote = text(kf1);
    IsPromotable = !promote.empty();
    // Sorts the costs into two fields: SoftCurrency has its own, and the first other currency
    // becomes the shard cost. Given SoftCurrency 500, A 20 and B 5, the row keeps 500 and the pair
    // A, 20; B is dropped because PromoteShardCost is already set. IsPromotable depends on the
    // text alone, not on what is parsed from it.
    for (const auto& [currency, amount] : CurrencyAmountParser::Parse(promote, std::nullopt, 1)) {
        if (currency == "SoftCurrency") {
            PromoteSoftCurrencyCost = amount;
        } else if (!PromoteShardCost) {
            PromoteShardCost = std::make_pair(currency, amount);
        }
    }
    const CurrencyAmountMap unlock = CurrencyAmountParser::Parse(text(kf0), std::nullopt, 1);
    if (!unlock.empty()) {
        UnlockShardCost = unlock.front();
    }

    XpCurve = text(ke2, "default");
    ModifierCurve = text(ke3, "r");
    BaseBoostID = text(kc0);
    AddedBoostID = text(kaa0);
    NumInitialAddStats = number(kna, 0);
    // Runs after both names have their fallbacks, so a row without curve columns registers
    // "default" and "r".
    WeaponLevelDataManager::Instance().AddCurveKeys(XpCurve, ModifierCurve);

    // Filling the same row a second time would otherwise append its groups to the old ones.
    WeaponEffects.clear();
    // The part table loads before the parameter table (the store table needs parts, and the
    // parameters need the store): until the parameters are read, their default holds.
    const bool paramsRead = MiscParams::HasInstance() && MiscParams::Instance().IsLoaded();
    const int effectSlots = paramsRead ? MiscParams::WeaponEffectCheckArrayLength() : kDefaultEffectSlots;
    for (int i = 0; i < effectSlots; ++i) {
        const std::string effect = RJUtils::LoadString(row, OrvCore::DataTables::NumberedColumn("c", i).View(), "");
        // An empty slot leaves no gap: with c0 and c2 filled, the group from c2 sits at index 1.
        // An index into WeaponEffects is therefore not the column number.
        if (effect.empty()) {
            continue;
        }
        // The group looks up its ability or effect row in its constructor, so the effect table has
        // to be loaded by now; the part table's constructor declares that dependency.
        WeaponEffects.emplace_back(this, effect, RJUtils::LoadString(row, OrvCore::DataTables::NumberedColumn("d", i).View(), ""));
    }

    const std::string skill = text(kskl);
    Skill = skill.empty() ? nullptr : FindWeaponSkill(skill);
}

// Two types have a package column of their own; the texture variant is derived from the model's
// name. Any other type gives an empty name.
std::string WeaponData::GetWeaponAssetBundleName(ODBPackageType type) const {
    using OrvCore::QFAssetBundleDownloader;
    switch (type) {
    case ODBPackageType::WEAPON:
        return QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::WEAPON, WeaponPackageName,
                                                                   false);
    case ODBPackageType::WEAPON_MODEL:
        return QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::WEAPON_MODEL,
                                                                   WeaponModelPackageName, false);
    case ODBPackageType::WEAPON_MODEL_TEX_VARIANT:
        return QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(
            GetWeaponAssetBundleName(ODBPackageType::WEAPON_MODEL));
    default:
        return {};
    }
}

Engine::RoutineHandle WeaponData::LoadWeaponAssetBundleAsync(ODBPackageType packageType, LoadCallback callback,
                                                             std::any param) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(
        LoadWeaponPackageCo(packageType, std::move(callback), std::move(param)), "Weapon.LoadODB");
}

Engine::Routine WeaponData::LoadWeaponPackageCo(ODBPackageType packageType, LoadCallback callback, std::any param) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    const std::string base = GetWeaponAssetBundleName(packageType);
    const std::string texture = OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
    const ODBPackageType textureType =
        packageType == ODBPackageType::WEAPON_MODEL ? ODBPackageType::WEAPON_MODEL_TEX_VARIANT : ODBPackageType::NONE;
    // The texture comes before the model that uses it. A WEAPON_MODEL request walks
    // WEAPON_MODEL_TEX_VARIANT, then WEAPON_MODEL; a WEAPON request walks NONE, which is skipped,
    // then WEAPON.
    for (const ODBPackageType entry : {textureType, packageType}) {
        if (entry == ODBPackageType::NONE) {
            continue;
        }
        // A direct request for WEAPON_MODEL_TEX_VARIANT has textureType NONE and so takes base,
        // which is already the variant's name.
        const std::string& name = entry == textureType ? texture : base;
        // A bundle another owner has unloaded since (the kart parts share these) is loaded anew.
        const auto held = GetODBPackage(entry);
        // A cached null, left by a failed load, fails this test too, so the next request tries
        // again.
        if (!held || !held->IsAlive()) {
            if (auto loaded = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name);
                loaded && loaded->IsAlive()) {
                CacheBundleToDict(entry, std::move(loaded));
            } else {
                // The shared row loader waits on loadingODB and hands the bundle back through its
                // own holder callback, so a row needs no completion callback of its own.
                std::shared_ptr<Engine::AssetBundle> bundle;
                // The strings and bundle are locals of the routine, so they stay valid while it is
                // suspended here and the loader can write through the pointer. A load that yields
                // nothing leaves bundle null, and that null is cached.
                co_await resources->LoadRowPackageCo(name, &loadingODB, false, &bundle);
                CacheBundleToDict(entry, std::move(bundle));
            }
        }
        // The report gives the requested type with the name of the absent bundle, so a missing
        // texture shows as WEAPON_MODEL with the texture's name. The loop still goes on to the
        // model afterwards.
        if (resources->LoadSSFromODB() && !GetODBPackage(entry)) {
            OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(packageType, ID(), name);
        }
    }
    if (callback) {
        callback(GetODBPackage(packageType), param);
    }
}

std::shared_ptr<Engine::AssetBundle> WeaponData::GetODBPackage(ODBPackageType type) const {
    auto it = CachedODB.find(type);
    return it == CachedODB.end() ? nullptr : it->second;
}

void WeaponData::CacheBundleToDict(ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle) {
    CachedODB[type] = std::move(bundle);
}

void WeaponData::UnloadweaponAssetBundle() {
    OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance();
    for (ODBPackageType type :
         {ODBPackageType::WEAPON, ODBPackageType::WEAPON_MODEL, ODBPackageType::WEAPON_MODEL_TEX_VARIANT}) {
        auto it = CachedODB.find(type);
        if (it == CachedODB.end()) {
            continue;
        }
        // The entry may hold null from a failed load, and there may be no manager; in both cases
        // the entry is still erased.
        if (it->second && manager) {
            manager->UnloadAssetBundle(it->second, false, false);
        }
        // Erasing makes the next request look the bundle up or load it again. The loop walks the
        // list of types, not the map, so the erased iterator is not used again.
        CachedODB.erase(it);
    }
}

bool WeaponData::ParseContractBreakCost(std::string_view str, CurrencyData*& currency, int& amount) {
    return TrainerData::ParseContractBreakCost(str, currency, amount);
}

// Walks the rows in table order on each call. The tier is compared exactly, so a tier the line
// lacks gives null, not the nearest one.
WeaponData* WeaponDataManager::GetWeaponAtTier(std::string_view name, int tier) const {
    for (WeaponData* row : DatabaseArray) {
        if (row->NameKey() == name && row->Tier == tier) {
            return row;
        }
    }
    return nullptr;
}

void WeaponDataManager::UnloadAllWeaponAssetBundles() {
    for (WeaponData* row : DatabaseArray) {
        row->UnloadweaponAssetBundle();
    }
}
