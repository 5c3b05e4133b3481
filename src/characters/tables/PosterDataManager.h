// The table "db_Poster.json": posters, each recruiting one character row, with its texture, a
// colour and the shards a duplicate converts into.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "characters/tables/CharacterDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "engine/Math.h"

class PosterData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string Name;
    // The poster's colour ("AbilityColor": a colour's exact name; another name fails the row).
    GemType AbilityColor = GemType::None;
    std::string WrestlerID;
    // The row the poster recruits, or null.
    CharacterData* CharacterToRecruit = nullptr;
    // "UI/Posters/" + the texture name.
    std::string PosterTexture;
    int DupeValue = 0;

    // The recruited character's shard currency ID; none for a poster that recruits no one (or
    // whose character has no shard).
    std::optional<std::string> ConvertToShardId() const;
    // The recruited character's rarity; 0 for a poster that recruits no one.
    int Rarity() const;
    Engine::Color GetPosterColor() const;
    Engine::Color GetPosterColorForText() const;
};

class PosterDataManager : public OrvCore::DataManager<PosterDataManager, PosterData> {
public:
    PosterDataManager() { AddDependency(CharacterDataManager::Instance()); }

    // The first poster in file order that recruits that character.
    PosterData* GetPosterThatRecruitWrestler(std::string_view wrestler_id) const;
    // The first poster in file order whose character belongs to that superstar group.
    PosterData* GetPosterBySSGroupId(std::string_view ss_group_id) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Poster.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
extern template class OrvCore::DataManager<PosterDataManager, PosterData>;
