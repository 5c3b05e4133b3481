// The table "db_FactionPerks.json". So far its rows read only their ID; the rest belongs to the factions.
#pragma once
#include "core/data/DataManager.h"

class FactionPerkDataItem : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "Level"));
    }
};

class FactionPerksDataManager : public OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionPerks.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionPerksDataManager, FactionPerkDataItem>;
extern template class OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem>;
