// The table "db_Gem.json": per gem colour of the classic board its names, textures, spawn weight
// (with a per-colour bonus the run can set) and the chance that a new gem carries a multiplier.
#pragma once
#include <map>
#include <string>

#include "core/data/DataManager.h"
#include "core/data/GemType.h"

class GemData : public OrvCore::LoadableData {
public:
    // Every key with its default; a "BlockColor" that names no gem type (a name, names joined by
    // commas, or a number) fails the row.
    void Populate(const Engine::Json::Object* row) override;

    std::string DisplayName;
    std::string Description;
    // Each "UI/" and the row's texture name (only "UI/" when the row names none).
    std::string TexturePath_Blank;
    std::string TexturePath_Icon;
    std::string TexturePath_Hardcore;
    std::string TexturePath_FXMask;
    float NormalValue = 0;
    GemType BlockColor = GemType::None;
    // Percent chance that a new gem of this row gets a multiplier.
    float MultipliedChance = 0;
    int _NormalWeight = 0;

    // The stored weight with the colour's bonus, never below 0, truncated.
    int NormalWeight() const;
    void SetNormalWeight(int weight) { _NormalWeight = weight; }
    float CalculateWeightBonus() const;
    const std::string& GetNormalIconTexturePath() const { return TexturePath_Icon; }
};

class GemDataManager : public OrvCore::DataManager<GemDataManager, GemData> {
public:
    // The first row in file order whose BlockColor is exactly gt, or null.
    GemData* GetDataByGemType(GemType gt);

    void SetWeightBonusPercentage(GemType gemType, float percent) { weightBonusPercentages[gemType] = percent; }
    void AddWeightBonusPercentage(GemType gemType, float percent) { weightBonusPercentages[gemType] += percent; }
    void ClearWeightBonus(GemType gemType) { weightBonusPercentages.erase(gemType); }
    float GetWeightBonusPercentage(GemType gemType) const;
    // Whether the weighted choice can draw anything: some row weighs more than 0.
    bool CanGiveGem() const;

    // Kept for the whole run: the table is a singleton.
    std::map<GemType, float> weightBonusPercentages;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Gem.json"); }
    // A table that weighs every row 0 leaves the board without gems once its queued ones are
    // used, so it is reported as soon as it is read.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GemDataManager, GemData>;
extern template class OrvCore::DataManager<GemDataManager, GemData>;

namespace ClassicTables {
// The value an enumeration's text names, as the rows read it: names are case-sensitive, names
// joined by commas combine their bits, a decimal number is taken as the value even when no
// member has it. None for a text that names nothing.
template <class E> std::optional<E> ParseRowEnum(std::string_view text);
} // namespace ClassicTables
