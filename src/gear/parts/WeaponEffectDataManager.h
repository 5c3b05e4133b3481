// The table "db_WeaponEffect.json": the buff effects of car parts, each with up to three
// variances that a part's variant picks between. Rows with a trigger script ("a0") are passive
// abilities instead: they are added to the passive trigger-script and passive ability tables once
// those have read their own files (this table loads before them).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "engine/util/Enum.h"
#include "gear/parts/WeaponEffectItem.h"

class PassiveAbilityData;
class WeaponData;
class WeaponItem;

// One variance of an effect.
class WeaponEffectVarianceData {
public:
    // The buff's second value text.
    std::string param1;
    // The buff's value at the part's lowest and highest level.
    float param2Min = 0;
    float param2Max = 0;
};

class WeaponEffectData : public OrvCore::LoadableData {
public:
    enum class CharacterType { User = 1, AI = 2, Both = 3, Human = 4, Zombie = 5 };
    // The highest variance a part's variant can pick; rows above it are refused.
    static constexpr int kMaxStoredVariance = 5;

    // Rows are built by their table (Generate), not read one by one.
    void Populate(const Engine::Json::Object*) override {}
    // Fills a new effect from its first row.
    void Generate(const Engine::Json::Object& row);
    // Stores the variance of a row at its "v0" number.
    void AddVariant(const Engine::Json::Object& row);

    // The variance to describe: the one at variant (or at 0 past the list), else the first there is.
    const WeaponEffectVarianceData* GetVariantData(int variant) const;
    // The value of a variance at a growth fraction (not clamped); 0 for an empty variance, and
    // with a warning for a number past the list.
    float GetCurrentParamValue(float growthFactor, int varianceNo) const;

    CharacterType characterType = CharacterType::Both;
    std::string BuffID;
    std::string buffDesc;
    bool IsTeamBuff = false;
    // By variance number; a number no row gave is empty.
    std::vector<std::optional<WeaponEffectVarianceData>> param;
};

template <> struct Engine::EnumTraits<WeaponEffectData::CharacterType> {
    using T = WeaponEffectData::CharacterType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"User", T::User}, {"AI", T::AI}, {"Both", T::Both}, {"Human", T::Human}, {"Zombie", T::Zombie}};
};

// One effect of a part row: a passive ability, or else a buff effect, with the condition under
// which it shows as active.
class WeaponEffectGroup {
public:
    static constexpr int kVariants = 6;
    static constexpr int kEffects = 3;
    // For part variant v and effect e, the variance of that effect: the six orders of 0, 1, 2.
    static constexpr std::array<std::array<int, kEffects>, kVariants> varianceMatrix = {{
        {2, 0, 1},
        {0, 2, 1},
        {2, 1, 0},
        {0, 1, 2},
        {1, 2, 0},
        {1, 0, 2},
    }};

    WeaponEffectGroup(const WeaponData* parent, std::string_view boost, std::string_view unlock);

    // Looks the group's effect up again: the passive ability of that ID, else the effect row.
    // The part table reads before the passive abilities of the effect table have joined their
    // table, so the groups are looked up again once they have.
    void Link();

    // The variance of effect effectIndex for an owned part: 0 without a part, for a row of fewer
    // than two effects or a negative variant, and (with one data-error log) for a variant or
    // effect the matrix has no entry for.
    static int GetVariantParameterIndex(const WeaponItem* part, int effectIndex, int variantNo = 0);
    // The effect of group `index` for an owned part at its level: the buff at the part's growth,
    // or the passive ability at ceil(growth x the part row's MaxLevel), limited to 1..MaxLevel.
    // The variance is the part's own (GetVariantParameterIndex); variantNo is not read.
    WeaponEffectItem UpdateWeaponEffect(const WeaponItem& part, int index, int variantNo = 0) const;

    PassiveAbilityData* Ability = nullptr;
    // Set only when there is no ability.
    WeaponEffectData* Effect = nullptr;
    // The condition text; empty means always.
    std::string Unlock;
    // The effect ID the part row names.
    std::string Boost;
};

class WeaponEffectDataManager : public OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData> {
public:
    WeaponEffectDataManager() { AddDependency(TrainerBuffDescDataManager::Instance()); }

    // Hands the passive-ability rows of the last read to the passive trigger-script and passive
    // ability tables, when this table and both of those have loaded, then looks the part rows'
    // effect groups up again. The passive ability table calls it once it has read its file, and
    // this table once it has read its own (the passive tables reload with the game, so each of
    // their loads gets the rows again).
    void GivePassiveRows();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponEffect.json");
    }
    // From the whole list, read before any row; the passive-ability rows are kept for
    // GivePassiveRows, so a fault later in the text leaves the passive tables as they were.
    void ParseRows(const Engine::Json::Array& list) override;
    void PostLoad() override;

private:
    // The passive-ability rows of the last read, as their JSON text.
    std::vector<std::string> passiveRows_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponEffectDataManager, WeaponEffectData>;
extern template class OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData>;
