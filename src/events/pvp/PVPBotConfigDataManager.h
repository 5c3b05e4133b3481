// The table "db_PVPBotConfig.json": the character groups that may appear as computer PVP
// opponents, with their rarity band and level cap. Every key is required.
#pragma once
#include <string>
#include <string_view>

#include "core/data/DataManager.h"

class PVPBotConfigData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    int RarityMin = 0;
    int RarityMax = 0;
    int MaxLevel = 0;
};

class PVPBotConfigDataManager : public OrvCore::DataManager<PVPBotConfigDataManager, PVPBotConfigData> {
public:
    // The group's first row allows the rarity.
    bool IsValidForPVP(std::string_view ssGroupID, int rarity);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPBotConfig.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPBotConfigDataManager, PVPBotConfigData>;
extern template class OrvCore::DataManager<PVPBotConfigDataManager, PVPBotConfigData>;
