// The table "db_AnimationEvent.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "core/data/DataManager.h"

class AnimationEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class AnimationEventDataManager : public OrvCore::DataManager<AnimationEventDataManager, AnimationEventData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AnimationEvent.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AnimationEventDataManager, AnimationEventData>;
extern template class OrvCore::DataManager<AnimationEventDataManager, AnimationEventData>;
