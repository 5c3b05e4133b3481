/*
 * Builds the effect rows of car parts, links each part's effect groups to them, and makes the
 * effect of an owned part. ParseRows folds plain rows that share an ID into one WeaponEffectData
 * and keeps rows with "a0" as text. GivePassiveRows hands those to the passive tables through
 * GearModelHooks and calls Link again on the groups of the loaded part rows, since a name may now
 * resolve to an ability. UpdateWeaponEffect relies on what Link found: an ability if there is one,
 * else the effect row.
 */
#include "gear/parts/WeaponEffectDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponEffectDataManager, WeaponEffectData>;
template class OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData>;

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "core/RJUtils.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/GearModelHooks.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"

using OrvCore::RJUtils;

void WeaponEffectData::Generate(const Engine::Json::Object& row) {
    SetID(RJUtils::LoadString(row, "ID", ""));
    characterType = RJUtils::LoadEnum<CharacterType>(row, "a", CharacterType::Both);
    BuffID = RJUtils::LoadString(row, "b", "");
    const TrainerBuffDescData* description =
        TrainerBuffDescDataManager::HasInstance()
            ? TrainerBuffDescDataManager::Instance().GetData(BuffID, true)
            : nullptr;
    buffDesc = description ? description->desc : std::string();
    IsTeamBuff = RJUtils::LoadBool(row, "t", false);
    // One empty slot at the start gives GetCurrentParamValue an entry 0 to fall back on, even when
    // the first row's number is higher.
    param.assign(1, std::nullopt);
    AddVariant(row);
}

void WeaponEffectData::AddVariant(const Engine::Json::Object& row) {
    WeaponEffectVarianceData variance;
    variance.param1 = RJUtils::LoadString(row, "c", "");
    variance.param2Min = RJUtils::LoadFloat(row, "d0", 0.0f);
    variance.param2Max = RJUtils::LoadFloat(row, "d1", 0.0f);
    const int n = RJUtils::LoadInt(row, "v0", 0);
    if (n < 0) {
        throw OrvCore::ArgumentException("WeaponEffectData ID[" + ID() + "] has a negative variance number " +
                                         std::to_string(n));
    }
    // Numbers 3 to 5 are logged here and still stored; 6 and above get this log and the next one,
    // and are dropped.
    if (n > 2) {
        Engine::Debug::LogError("### ERROR ### WeaponEffectData. ID[" + ID() +
                                "] Variante No is greater than 2. [" + std::to_string(n) + "]");
    }
    if (n > kMaxStoredVariance) {
        // No variant of a part can pick it, and a huge number would make the list as long.
        Engine::Debug::LogError("DATA ERROR: WeaponEffectData ID[" + ID() + "] variance " +
                                std::to_string(n) + " is out of range and is not stored");
        return;
    }
    if (static_cast<std::size_t>(n) >= param.size()) {
        // Numbers skipped on the way stay empty: 2 arriving at a list of one slot makes three
        // slots, with 1 unset.
        param.resize(static_cast<std::size_t>(n) + 1);
    }
    param[static_cast<std::size_t>(n)] = std::move(variance);
}

// The result points into param, so it is valid until an AddVariant call grows the list. Unlike
// GetCurrentParamValue, an empty slot is passed over for the first filled one.
const WeaponEffectVarianceData* WeaponEffectData::GetVariantData(int variant) const {
    const std::size_t at = variant >= 0 && static_cast<std::size_t>(variant) < param.size()
                               ? static_cast<std::size_t>(variant)
                               : 0;
    if (at < param.size() && param[at]) {
        return &*param[at];
    }
    for (const auto& entry : param) {
        if (entry) {
            return &*entry;
        }
    }
    return nullptr;
}

float WeaponEffectData::GetCurrentParamValue(float growthFactor, int varianceNo) const {
    if (varianceNo < 0 || static_cast<std::size_t>(varianceNo) >= param.size()) {
        Engine::Debug::LogWarning("WeaponEffect ID[" + ID() + "] Don't have a Data for varianceNo[" +
                                  std::to_string(varianceNo) + "]");
        varianceNo = 0;
    }
    const std::optional<WeaponEffectVarianceData>& entry = param[static_cast<std::size_t>(varianceNo)];
    if (!entry) {
        return 0;
    }
    // Linear between the two ends: 10 and 30 at growth 0.25 give 15, and at 1.5 give 40.
    return entry->param2Min + (entry->param2Max - entry->param2Min) * growthFactor;
}

WeaponEffectGroup::WeaponEffectGroup(const WeaponData* parent, std::string_view boost,
                                     std::string_view unlock)
    : Unlock(unlock), Boost(boost) {
    (void)parent;
    Link();
}

void WeaponEffectGroup::Link() {
    // Both are cleared first so that a repeated call can move a group from its effect row to an
    // ability without leaving the old pointer set.
    Ability = nullptr;
    Effect = nullptr;
    if (Boost.empty()) {
        return;
    }
    GearModelHooks::EnsureInstalled();
    Ability = GearModelHooks::PassiveAbility ? GearModelHooks::PassiveAbility(Boost) : nullptr;
    if (!Ability) {
        Effect = WeaponEffectDataManager::HasInstance()
                     ? WeaponEffectDataManager::Instance().GetData(Boost, true)
                     : nullptr;
    }
}

int WeaponEffectGroup::GetVariantParameterIndex(const WeaponItem* part, int effectIndex, int variantNo) {
    (void)variantNo;
    if (!part || !part->Weapon || part->Weapon->WeaponEffects.size() < 2 || part->VariantNo < 0) {
        return 0;
    }
    if (part->VariantNo >= kVariants || effectIndex < 0 || effectIndex >= kEffects) {
        // The variant comes from the server and the effect count from the tables: out of the
        // matrix, the first variance serves, and the fault is reported once per part kind.
        static std::set<std::tuple<std::string, int, int>> reported;
        // The insertion reports true just for a new combination, so variant 6 on a part with three
        // effects logs once for each effect index and then falls silent.
        if (reported.emplace(part->WeaponID, part->VariantNo, effectIndex).second) {
            Engine::Debug::LogError("DATA ERROR: part " + part->WeaponID + " has variant " +
                                    std::to_string(part->VariantNo) + " and effect " +
                                    std::to_string(effectIndex) +
                                    ", which pick no variance; variance 0 is used");
        }
        return 0;
    }
    // Both indices are in range here. Variant 1 picks the row {0, 2, 1}, so its effect 1 gets
    // variance 2.
    return varianceMatrix[static_cast<std::size_t>(part->VariantNo)][static_cast<std::size_t>(effectIndex)];
}

WeaponEffectItem WeaponEffectGroup::UpdateWeaponEffect(const WeaponItem& part, int index, int variantNo) const {
    (void)variantNo;
    WeaponEffectItem item;
    const int variance = GetVariantParameterIndex(&part, index);
    if (!Ability) {
        if (Effect) {
            item.buffEffect = std::make_shared<BuffData>(part, *Effect, variance);
            item.buffEffectID = Effect->BuffID;
        }
        return item;
    }
    // The row is shared by every part that names the ability, so the part's maximum stays on the
    // item: written into the row, the last part built would set it for all of them.
    const int maxLevel = std::max(1, part.Weapon ? part.Weapon->MaxLevel : 1);
    const float growth = std::clamp(part.GrowthFactor(), 0.0f, 1.0f);
    // Rounded up, so a growth above 0 reaches at least level 1: a maximum of 10 at growth 0.25
    // gives 2.5 and so level 3.
    const int level = static_cast<int>(std::ceil(growth * static_cast<float>(maxLevel)));
    GearModelHooks::EnsureInstalled();
    if (GearModelHooks::MakePartAbility) {
        // Growth 0 gives level 0, which the clamp lifts to 1. maxLevel is at least 1, as
        // std::clamp needs an upper bound that is not below the lower one.
        item.Ability = GearModelHooks::MakePartAbility(Ability, maxLevel, std::clamp(level, 1, maxLevel), variance);
    }
    return item;
}

void WeaponEffectDataManager::ParseRows(const Engine::Json::Array& list) {
    passiveRows_.clear();
    Reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        const Engine::Json::Value& element = list[index];
        if (!element.is_object()) {
            throw OrvCore::InvalidCastException("part effect row " + std::to_string(index) +
                                                " is not a record");
        }
        const Engine::Json::Object& row = element.get_object();
        std::string id;
        try {
            id = RJUtils::LoadString(row, "ID", "");
            // Tested before the ID lookup, so a passive row does not add a variance to an effect
            // of the same ID. The row is kept as text, which does not depend on the parsed list
            // staying alive.
            if (row.contains("a0")) {
                passiveRows_.push_back(Engine::Json::Write(row));
            } else if (WeaponEffectData* effect = GetData(id, true)) {
                // The effect keeps the buff, character type and team flag of its first row; a
                // further row adds its variance alone.
                effect->AddVariant(row);
            } else {
                auto made = std::make_unique<WeaponEffectData>();
                made->SetParent(this);
                made->Generate(row);
                AddToDatabase(std::move(made), &row);
            }
        } catch (const std::exception& error) {
            OrvCore::DataTables::LogRowError(FilePath(), index, id, error);
            throw;
        }
    }
}

void WeaponEffectDataManager::PostLoad() {
    DataManager::PostLoad();
    GivePassiveRows();
}

void WeaponEffectDataManager::GivePassiveRows() {
    GearModelHooks::EnsureInstalled();
    const bool passiveTables = GearModelHooks::PassiveTablesLoaded && GearModelHooks::PassiveTablesLoaded();
    // Returning early keeps passiveRows_, so a later call, once the other tables have loaded, can
    // still deliver them.
    if (!IsLoaded() || !passiveTables || !GearModelHooks::AddPassiveRow) {
        return;
    }
    // A row's script joins the scripts read from their file (as one more variant of a script of
    // that ID); its ability joins only when the file has none of that ID.
    for (const std::string& text : passiveRows_) {
        const Engine::Json::Object row = Engine::Json::Parse(text).as_object();
        const std::string id = RJUtils::LoadString(row, "ID", "");
        GearModelHooks::AddPassiveRow(id, row);
    }
    // If the part table has not loaded yet, nothing is lost: Populate builds its groups later, and
    // their constructor calls Link.
    if (WeaponDataManager::HasInstance() && WeaponDataManager::Instance().IsLoaded()) {
        for (WeaponData* part : WeaponDataManager::Instance().GetDatabase()) {
            for (WeaponEffectGroup& group : part->WeaponEffects) {
                group.Link();
            }
        }
    }
}
