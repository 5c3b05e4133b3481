#include "gear/parts/WeaponDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponDataManager, WeaponData>;
template class OrvCore::DataManager<WeaponDataManager, WeaponData>;

#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerData.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponLevelDataManager.h"

using OrvCore::ODBPackageType;
using OrvCore::RJUtils;

namespace {
std::string Prefixed(const std::string& value) {
    return value.empty() ? value : "UI/Weapons/" + value;
}
} // namespace

void WeaponData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    SetID(RJUtils::LoadString(row, "ID", ""));
    nameKey_ = RJUtils::LoadString(row, "a0", "");
    Name = OrvCore::OrvLocalization::Get(nameKey_);
    Description = OrvCore::OrvLocalization::Get(RJUtils::LoadString(row, "a1", ""));
    IconPath = Prefixed(RJUtils::LoadString(row, "a2", ""));
    OverlayPath = Prefixed(RJUtils::LoadString(row, "a10", ""));
    WeaponPackageName = RJUtils::LoadString(row, "a8", "");
    WeaponModelPackageName = RJUtils::LoadString(row, "a4", "");

    if (!row.contains("a5")) {
        LogMissingRequiredField("a5");
        throw OrvCore::KeyNotFoundException("part " + ID() + " has no colour (\"a5\")");
    }
    Color = OrvCore::DataTables::EnumByName<GemType>(RJUtils::LoadString(row, "a5", ""), "a5");
    GroupID = RJUtils::LoadString(row, "gid", "");

    const std::string family = RJUtils::LoadString(row, "fam1", "");
    if (std::optional<WeaponType> type = OrvCore::DataTables::FindEnumByName<WeaponType>(family)) {
        Family = *type;
    } else {
        Engine::Debug::LogError(
            Engine::Format("DATA ERROR -- Unable to Parse WeaponType {0} for ID {1}", family, ID()));
        Family = WeaponType::None;
    }

    Rarity = RJUtils::LoadInt(row, "a6", 1);
    MaxLevel = RJUtils::LoadInt(row, "a7", 1);
    Tier = RJUtils::LoadInt(row, "a9", 1);
    XpValue = RJUtils::LoadInt(row, "b2", 0);
    MinTalent = RJUtils::LoadInt(row, "e0", 0);
    MaxTalent = RJUtils::LoadInt(row, "e1", 0);

    const std::string promote = RJUtils::LoadString(row, "f1", "");
    IsPromotable = !promote.empty();
    for (const auto& [currency, amount] : CurrencyAmountParser::Parse(promote, std::nullopt, 1)) {
        if (currency == "SoftCurrency") {
            PromoteSoftCurrencyCost = amount;
        } else if (!PromoteShardCost) {
            PromoteShardCost = std::make_pair(currency, amount);
        }
    }
    const CurrencyAmountMap unlock =
        CurrencyAmountParser::Parse(RJUtils::LoadString(row, "f0", ""), std::nullopt, 1);
    if (!unlock.empty()) {
        UnlockShardCost = unlock.front();
    }

    XpCurve = RJUtils::LoadString(row, "e2", "default");
    ModifierCurve = RJUtils::LoadString(row, "e3", "r");
    BaseBoostID = RJUtils::LoadString(row, "c0", "");
    AddedBoostID = RJUtils::LoadString(row, "aa0", "");
    NumInitialAddStats = RJUtils::LoadInt(row, "na", 0);
    WeaponLevelDataManager::Instance().AddCurveKeys(XpCurve, ModifierCurve);

    WeaponEffects.clear();
    // The part table loads before the parameter table (the store table needs parts, and the
    // parameters need the store): until the parameters are read, their default holds.
    const bool paramsRead = MiscParams::HasInstance() && MiscParams::Instance().IsLoaded();
    const int effectSlots = paramsRead ? MiscParams::WeaponEffectCheckArrayLength() : kDefaultEffectSlots;
    for (int i = 0; i < effectSlots; ++i) {
        const std::string effect = RJUtils::LoadString(row, OrvCore::DataTables::NumberedColumn("c", i).View(), "");
        if (effect.empty()) {
            continue;
        }
        WeaponEffects.emplace_back(this, effect, RJUtils::LoadString(row, OrvCore::DataTables::NumberedColumn("d", i).View(), ""));
    }

    const std::string skill = RJUtils::LoadString(row, "skl", "");
    Skill = skill.empty() || !RacingSkillsDataManager::HasInstance()
                ? nullptr
                : RacingSkillsDataManager::Instance().GetData(skill, true);
}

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
        if (it->second && manager) {
            manager->UnloadAssetBundle(it->second, false, false);
        }
        CachedODB.erase(it);
    }
}

bool WeaponData::ParseContractBreakCost(std::string_view str, CurrencyData*& currency, int& amount) {
    return TrainerData::ParseContractBreakCost(str, currency, amount);
}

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
