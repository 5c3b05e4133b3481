// The table "db_AbilityTriggerScript.json": the scripts that carry out the abilities' effects, with
// their value variants. So far a row reads its ID, script class, texts and its variants' value
// cells as text; reading the values themselves belongs to the battle model.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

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

private:
    static VariantCells ReadCells(const Engine::Json::Object& row);

    std::string _TriggerScript;
    std::string _Description;
    std::string _Instructions;
    bool _SecondlyEffect = false;
    std::vector<std::optional<VariantCells>> variants_;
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
