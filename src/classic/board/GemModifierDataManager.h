// The table "db_GemModifier.json". So far its rows read only their ID; the rest belongs to the classic board.
#pragma once
#include "classic/board/GemDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemSelection.h"

class GemModifierData : public OrvCore::LoadableData {
public:
    using AffectedPlayer = GemModifierAffectedPlayer;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "GemModifierID"));
    }
};

class GemModifierDataManager : public OrvCore::DataManager<GemModifierDataManager, GemModifierData> {
public:
    GemModifierDataManager() { AddDependency(GemDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GemModifier.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GemModifierDataManager, GemModifierData>;
extern template class OrvCore::DataManager<GemModifierDataManager, GemModifierData>;
