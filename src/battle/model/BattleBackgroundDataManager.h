// The table "db_BattleBackgrounds.json": the battle backgrounds the match modes share. For the kart
// race a row is a track (its name, thumbnail, track and prop templates and difficulty), for the
// basketball match an arena. A quest names its row by its track ID.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class BattleBackgroundData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    // Name keys: the track's or arena's name, and the city's in basketball.
    std::string nm;
    std::string nm2;
    // The background template's asset name in the battle background bundle.
    std::string bg;
    // Images: the track thumbnail or arena image, the city icon, the formation court image.
    std::string img;
    std::string img2;
    std::string img3;
    // Templates: first the main track template, second the track props template.
    std::vector<std::string> prfbs;
    int diff = 1;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    const std::string& Name() const { return nm; }
    const std::string& Name2() const { return nm2; }
    const std::string& BackgroundPackage() const { return bg; }
    const std::string& Image() const { return img; }
    const std::string& BackgroundThumbnails() const { return img; }
    const std::string& Image2() const { return img2; }
    const std::string& Image3() const { return img3; }
    // The first template; none without one.
    std::optional<std::string> MainPrefab() const;
    // The second template; none with fewer than two.
    std::optional<std::string> PropPrefab() const;
    int Difficulty() const { return diff; }

    // A row without a main template logs "DATA ERROR: No main track prefab set for: <id>" and
    // stays in the table.
    void Validate() override;
};

void FromJson(const Engine::Json::Object& in, BattleBackgroundData& row);
void ToJson(Engine::Json::Object& out, const BattleBackgroundData& row);

class BattleBackgroundDataManager
    : public OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_BattleBackgrounds.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
extern template class OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData>;
