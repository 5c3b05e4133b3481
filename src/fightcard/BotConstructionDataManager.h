// The table "db_BotConstruction.json": sets of rows (one set per "ID") that choose a fight-card
// opponent's base rarity by its target talent and the gear and move shares it is tuned with.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"

class CharacterItem;

class BotConstructionData : public OrvCore::LoadableData {
public:
    int TalentScoreMin = 0;
    int TalentScoreMax = 0;
    int Rarity = 0;
    float MovePercentMod = 0.0f;
    float GearPercentMod = 0.0f;
    void Populate(const Engine::Json::Object* row) override;
};

class BotConstructionDataManager : public OrvCore::DataManager<BotConstructionDataManager, BotConstructionData> {
public:
    using Sets = std::map<std::string, std::vector<BotConstructionData*>, std::less<>>;

    const Sets& DebugGetDict() const { return botConstructionTables; }
    const std::vector<BotConstructionData*>* FindSet(std::string_view tableID) const;
    // The first row of the set holding the talent, else the set's last row; null for no set.
    const BotConstructionData* ChooseRow(std::string_view tableID, int expectedTalent) const;
    // The base of one opponent: the first character row of the given character's group at the
    // rarity of the set's row for the talent, else that character itself, filled by id. bot gets
    // the row used (null without a set).
    std::shared_ptr<CharacterItem> BuildBaseSuperStar(std::string_view tableID,
                                                      const std::string& superstarGroupID, int expectedTalent,
                                                      const BotConstructionData*& bot) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_BotConstruction.json"); }
    bool ReadsRowByRow() const override { return false; }
    void ParseRows(const Engine::Json::Array& list) override;
    void ClearRows() override;

private:
    Sets botConstructionTables;
};

extern template class OrvCore::DataManagerCore<BotConstructionDataManager, BotConstructionData>;
extern template class OrvCore::DataManager<BotConstructionDataManager, BotConstructionData>;
