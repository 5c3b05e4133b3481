// Obstacles tied to gem colours: adjacent matches hit them only when their colour fits. The
// potion changes colour at each turn end; the egg takes a colour when its shell breaks; the
// soda bottles lose the bottle of a matching colour; the rotator piece has a colour and an angle.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"

namespace GXProto {

// A colour list of the level file: {"possibleGemColor0": "Red", ...} up to the first missing
// key; a name that is no colour logs "Invalid GemType: <name>" and its entry stays None.
std::vector<GemType> ReadColourList(const Engine::Json::Object& map, const std::string& key);
// Spawn parameters: colour names separated by ","; empty names and None are skipped, a name
// that is no colour is skipped and logged.
std::vector<GemType> ParseColourParams(const std::string& spawnParams);
// A single colour value of the level file; a name that is no colour is logged and the value
// kept.
void ReadColour(const Engine::Json::Object& map, const std::string& key, GemType& into);

class PZGameBlockObstaclePotion : public PZGameBlockObstacle {
public:
    GemType startingColor = GemType::None;
    std::vector<GemType> possibleGemColors;
    std::vector<std::shared_ptr<Engine::Sprite>> potionSprites;
    GemType potionColor = GemType::None;

    void Start() override {
        SetupInitialColor();
        PZGameBlockObstacle::Start();
    }
    void SetupInitialColor();
    void ChangePotionColor(GemType color);
    bool HasEndOfTurnEffect() const override { return !possibleGemColors.empty(); }
    bool ProcessEndOfTurnEffect() override;
    void SetupSprite() override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    void ProcessSpawnParams(const std::string& spawnParams) override;
};

class PZGameBlockObstacleEasterEgg : public PZGameBlockObstacle {
public:
    std::vector<GemType> possibleGemColors;
    std::vector<std::shared_ptr<Engine::Sprite>> coloredTextures;

    bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const override;
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    void ProcessSpawnParams(const std::string& spawnParams) override { possibleGemColors = ParseColourParams(spawnParams); }
};

class PZGameBlockObstacleSodaBottles : public PZGameBlockObstacle {
public:
    std::vector<GemType> bottleColors;
    // A bottle template per colour index.
    std::vector<Engine::Ref<Engine::GameObject>> bottlePrefabs;
    Engine::Vector2 bottleSpacing{0, 0};
    Engine::Ref<Engine::Transform> bottlesParent;
    std::vector<Engine::Ref<Engine::Transform>> bottleSpawnPoints;
    std::vector<GemType> colorsLeft;
    std::vector<Engine::Ref<Engine::GameObject>> bottleInstances;

    void Start() override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    void CreateBottleInstances();
    void DestroyBottleInstances();
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    bool IsStartingHPEditableInLevelEditor() const override { return true; }
};

class PZGameBlockObstacleRotatorPiece : public PZGameBlockObstacle {
public:
    float rotationAngle = 0;
    // Per colour slot: 0 for no colour, 1 + the colour index.
    std::vector<std::shared_ptr<Engine::Sprite>> undamagedSprites;
    std::vector<std::shared_ptr<Engine::Sprite>> damagedSprites;

    int GetColorIndex() const;
    void SetupSprite() override;
    void Deserialize(const Engine::Json::Object& map, int gridcellIndex) override;
    bool IsStartingHPEditableInLevelEditor() const override { return true; }
};

} // namespace GXProto
