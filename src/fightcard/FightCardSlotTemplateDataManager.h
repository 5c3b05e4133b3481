// The table "db_FightCardSlot.json". So far its rows read only their ID; the rest belongs to the Fight Card.
#pragma once
#include "core/data/DataManager.h"

class FightCardSlotTemplateData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "SlotID"));
    }
};

class FightCardSlotTemplateDataManager
    : public OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FightCardSlot.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
extern template class OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
