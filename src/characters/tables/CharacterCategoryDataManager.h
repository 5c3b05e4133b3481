// The table "db_CharacterCategories.json". So far its rows read their ID, kind and logo texture; the rest
// belongs to the characters.
#pragma once
#include "battle/model/BattleBackgroundDataManager.h"
#include "core/data/DataManager.h"

class CharacterCategoryData : public OrvCore::LoadableData {
public:
    // The kind of category; only the kinds the game branches on are named.
    static constexpr int Team = 4;
    int Category = 0;
    std::string LogoTexture; // the category's logo texture

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        LogoTexture = OrvCore::DataTables::RowText(row, "LogoTexture");
        // A number, or the kind's name.
        const Engine::Json::Value* kind = row ? row->if_contains("Category") : nullptr;
        if (kind && kind->is_int64()) {
            Category = static_cast<int>(kind->as_int64());
        } else if (kind && kind->is_string() && kind->as_string() == "Team") {
            Category = Team;
        }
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
