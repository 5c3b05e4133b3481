// The table "db_AllianceLogos.json": the faction logos, their order in the chooser, their price and
// the faction level some of them wait for.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

// A condition a faction must meet before it may use a logo.
class Requirement {
public:
    virtual ~Requirement() = default;
    virtual bool IsFullfilled() const = 0;
    virtual std::string ToString() const = 0;
};

// The player's faction has reached a level.
class LevelRequirement : public Requirement {
public:
    explicit LevelRequirement(int level) : minimumLevel(level) {}
    bool IsFullfilled() const override;
    std::string ToString() const override;

    int minimumLevel = 1;
};

class AllianceLogoData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // True without requirements, else when every one is met.
    bool IsUnlocked() const;
    // Each requirement's text on its own line.
    std::string GetRequirements() const;

    int Index = 0;
    // A localisation key; the faction stores it as its symbol.
    std::string Name;
    // The texture; also the key under which a faction records a bought logo.
    std::string Filename;
    // The currency id of the price; empty for a free logo.
    std::string CostCurrency;
    int CostAmount = 0;
    std::vector<std::shared_ptr<Requirement>> requirements;
};

class AllianceLogoDataManager : public OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData> {
public:
    // The row of that name, else of that localised name, else the default row.
    AllianceLogoData* GetDataByName(const std::string& name);
    // The first row with index 0; none without one.
    AllianceLogoData* GetDefaultLogoData();

    // The logo's texture fetched on demand into the image; no row means the default one.
    static void LoadLogoIconFromODL(const std::string& name, Engine::Image* image);
    static void LoadLogoIconFromODL(const AllianceLogoData* row, Engine::Image* image);
    // The logo's picture packed with the app, or none; no row means the default one.
    static std::shared_ptr<Engine::Sprite> GetSprite(const AllianceLogoData* row);
    static std::shared_ptr<Engine::Sprite> GetSprite(int index);
    static std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name);
    static std::shared_ptr<Engine::Sprite> GetSpriteFromID(const std::string& id);
    static std::shared_ptr<Engine::Sprite> GetDefaultSprite();
    // The picture of the player's faction's symbol; none without a symbol.
    static std::shared_ptr<Engine::Sprite> GetSelfSprite();
    // Shows the logo in the image: its packed picture, else a cleared image waiting for the
    // texture fetched on demand.
    static void ShowLogo(const AllianceLogoData* row, Engine::Image* image);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AllianceLogos.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AllianceLogoDataManager, AllianceLogoData>;
extern template class OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData>;
