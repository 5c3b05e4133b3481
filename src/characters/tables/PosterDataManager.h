// The table "db_Poster.json". So far its rows read their ID, name, texture and recruited character; the
// rest belongs to the characters.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "core/data/DataManager.h"

class PosterData : public OrvCore::LoadableData {
public:
    std::string Name;
    std::string PosterTexture;
    // The character the poster recruits, or null.
    CharacterData* CharacterToRecruit = nullptr;
    // The recruited character's rarity; 0 for a poster that recruits none.
    int Rarity = 0;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PosterID"));
        Name = OrvCore::DataTables::RowText(row, "Name");
        PosterTexture = OrvCore::DataTables::RowText(row, "PosterTexture");
        const std::string character = OrvCore::DataTables::RowText(row, "CharacterToRecruit");
        CharacterToRecruit = character.empty() ? nullptr : CharacterDataManager::Instance().GetData(character, true);
        Rarity = CharacterToRecruit ? CharacterToRecruit->Rarity : 0;
    }
};

class PosterDataManager : public OrvCore::DataManager<PosterDataManager, PosterData> {
public:
    PosterDataManager() { AddDependency(CharacterDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Poster.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
extern template class OrvCore::DataManager<PosterDataManager, PosterData>;
