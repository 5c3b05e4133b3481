// The table "db_GemGX.json": per gem type of the collapse board its names, points and the chance
// that a spawned gem of it carries a multiplier.
#pragma once
#include <map>
#include <string>

#include "collapse/board/tables/GemType.h"
#include "core/data/DataManager.h"

namespace GXProto {

class GemData : public OrvCore::LoadableData {
public:
    // The row's keys with their defaults; a "BlockColor" or "BlockSubColor" that is no gem type
    // (a name, names joined by ",", or a number) fails the row.
    void Populate(const Engine::Json::Object* row) override;

    std::string DisplayName;
    std::string Description;
    int Points = 0;
    float TextureOffsetX = 0;
    float TextureOffsetY = 0;
    bool TextureFitToWidth = true;
    int NormalWeight = 0;
    float NormalValue = 0;
    GemType BlockColor = GemType::None;
    GemType BlockSubColor = GemType::None;
    bool AllowSingleGemMatch = false;
    // A percentage, 0..100.
    float MultipliedChance = 0;

    float CalculateWeightBonus() const { return 0; }
    // Whether a spawn roll in [0, 100] (both ends included) gives the multiplier: a roll not above
    // the chance passes, so 100 always does. A chance of 0 never does: "not above" alone would
    // grant it on a roll of exactly 0, which no table means.
    bool MultipliedChancePasses(float roll) const { return MultipliedChance > 0 && roll <= MultipliedChance; }
};

class GemDataManager : public OrvCore::DataManager<GemDataManager, GemData> {
public:
    // The first row in file order whose BlockColor is exactly gemType, or null.
    GemData* GetDataByGemType(GemType gemType);
    // The points of that row; 0 without one.
    int GetPoints(GemType gemType);

    void SetWeightBonusPercentage(GemType gemType, float percent) { weightBonusPercentages[gemType] = percent; }
    void AddWeightBonusPercentage(GemType gemType, float percent) { weightBonusPercentages[gemType] += percent; }
    void ClearWeightBonus(GemType gemType) { weightBonusPercentages.erase(gemType); }
    float GetWeightBonusPercentage(GemType gemType) const;

    std::map<GemType, float> weightBonusPercentages;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GemGX.json"); }
};

} // namespace GXProto

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GXProto::GemDataManager, GXProto::GemData>;
extern template class OrvCore::DataManager<GXProto::GemDataManager, GXProto::GemData>;
