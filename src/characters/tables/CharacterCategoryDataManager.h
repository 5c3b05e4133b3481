// The table "db_CharacterCategories.json". So far its rows read their ID and logo texture; the rest
// belongs to the characters.
#pragma once
#include "battle/model/BattleBackgroundDataManager.h"
#include "core/data/DataManager.h"

class CharacterCategoryData : public OrvCore::LoadableData {
public:
    std::string LogoTexture; // the category's logo texture

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        LogoTexture = OrvCore::DataTables::RowText(row, "LogoTexture");
    }
};

class CharacterCategoryDataManager
    : public OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData> {
public:
    CharacterCategoryDataManager() { AddDependency(BattleBackgroundDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterCategories.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterCategoryDataManager, CharacterCategoryData>;
extern template class OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData>;
