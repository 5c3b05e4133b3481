// The table "db_AbilityTriggerScript.json": the scripts that carry out the abilities' effects, with
// their value variants. A row names its script class, its texts and, per variant, six value pairs
// and a damage pair that the ability's level interpolates; a value cell "Damage:<n>" marks its
// pair as damage, which the owner's boosts raise.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/MinMax.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/parts/BuffData.h"

class TriggerScriptBuffTableData;

// One variant of a trigger-script row as typed values.
struct TriggerScriptDataVariant {
    // Pair k from cells b(2k-2) (minimum) and b(2k-1) (maximum).
    std::array<MinMaxVal, 6> TriggerVals;
    // From "a3" (minimum) and "a4" (maximum).
    MinMaxVal Damage;
    // Flag k marks pair k as damage; the maximum cell writes it last.
    std::array<bool, 6> val_damage_flags{};
};

class TriggerScriptData : public OrvCore::LoadableData {
public:
    // The value cells of one variant ("b0".."b11", "a3", "a4", and any other "b" key), as text.
    using VariantCells = std::map<std::string, std::string, std::less<>>;
    // The highest variant number kept; a row above it is logged and dropped.
    static constexpr int kMaxStoredVariant = 5;

    // The variant number from "v0" (0 when empty or not a number).
    void Populate(const Engine::Json::Object* row) override;
    // The variant number given by the caller; "v0" is not read.
    void Populate(const Engine::Json::Object* row, int variantNo);
    // Stores the row's value cells as the variant its "v0" names; the row's other cells are not read.
    void AddVariant(const Engine::Json::Object* row);
    // Stores a variant at variantNo, growing the list with empty slots as needed. A negative
    // number is a data error.
    void AddVariant(VariantCells values, int variantNo);

    // The variant number a row gives.
    static int ReadVariantNo(const Engine::Json::Object* row);

    const std::string& TriggerScript() const { return _TriggerScript; }
    const std::string& Description() const { return _Description; }
    const std::string& Instructions() const { return _Instructions; }
    bool SecondlyEffect() const { return _SecondlyEffect; }
    // The variants by number; a slot no row filled is empty.
    const std::vector<std::optional<VariantCells>>& Variants() const { return variants_; }
    // The same as typed values.
    const std::vector<std::optional<TriggerScriptDataVariant>>& param() const { return param_; }

    // The variant at the index; an index outside the variants is logged and answered with
    // variant 0, a slot no row filled is logged and answered with an empty variant.
    const TriggerScriptDataVariant& GetVariant(int variantIndex) const;
    // Pair 1..6 of variant 0.
    const MinMaxVal& TriggerVal1() const { return GetVariant(0).TriggerVals[0]; }
    const MinMaxVal& TriggerVal2() const { return GetVariant(0).TriggerVals[1]; }
    const MinMaxVal& TriggerVal3() const { return GetVariant(0).TriggerVals[2]; }
    const MinMaxVal& TriggerVal4() const { return GetVariant(0).TriggerVals[3]; }
    const MinMaxVal& TriggerVal5() const { return GetVariant(0).TriggerVals[4]; }
    const MinMaxVal& TriggerVal6() const { return GetVariant(0).TriggerVals[5]; }
    // "min1".."min6" and "max1".."max6": that value of the variant; nothing for another key.
    std::any GetTargetObject(std::string_view key, int variantNo) const;
    // The gem modifier the buff-table row's modifier key names in variant 0; None otherwise.
    GemModifier GetGemModifierUsedInScript() const;
    // The buff effect types that improve the script (size entries, None where the buff table
    // names none); the target gem type from the buff table's gem key, the modifier from
    // GetGemModifierUsedInScript.
    std::vector<BuffData::BuffEffectType> GetBoostTypeArray(int size, GemType& targetGemType,
                                                            GemModifier& targetGemModifier) const;
    template <int N>
    std::array<BuffData::BuffEffectType, N> GetBoostTypeArray(GemType& targetGemType,
                                                              GemModifier& targetGemModifier) const {
        const auto list = GetBoostTypeArray(N, targetGemType, targetGemModifier);
        std::array<BuffData::BuffEffectType, N> types{};
        for (int i = 0; i < N; ++i) {
            types[std::size_t(i)] = list[std::size_t(i)];
        }
        return types;
    }
    // The buff-table row of the script class, else the "default" row; looked up until found.
    const TriggerScriptBuffTableData* BuffTable() const;

    // Builds the typed variant of a cell map. A "Damage" cell without its number is a data error.
    static TriggerScriptDataVariant ParseVariant(const VariantCells& values, std::string_view id);

protected:
    static VariantCells ReadCells(const Engine::Json::Object& row);

    std::string _TriggerScript;
    std::string _Description;
    std::string _Instructions;
    bool _SecondlyEffect = false;
    std::vector<std::optional<VariantCells>> variants_;
    std::vector<std::optional<TriggerScriptDataVariant>> param_;
    mutable const TriggerScriptBuffTableData* buffTable_ = nullptr;
};

class TriggerScriptDataManager : public OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityTriggerScript.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TriggerScriptDataManager, TriggerScriptData>;
extern template class OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData>;
