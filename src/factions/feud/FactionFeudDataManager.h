// The table "db_FactionWars.json". So far its rows read only their ID; the rest belongs to the faction feud.
#pragma once
#include "core/data/DataManager.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "fightcard/FightCardSlotTemplateDataManager.h"
#include "session/CurrencyDataManager.h"

class FactionFeudData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "FactionWarID"));
    }
};

class FactionFeudDataManager : public OrvCore::DataManager<FactionFeudDataManager, FactionFeudData> {
public:
    FactionFeudDataManager() {
        AddDependency(FightCardSlotTemplateDataManager::Instance());
        AddDependency(FactionFeudLeaderboardDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FactionWars.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudDataManager, FactionFeudData>;
extern template class OrvCore::DataManager<FactionFeudDataManager, FactionFeudData>;
