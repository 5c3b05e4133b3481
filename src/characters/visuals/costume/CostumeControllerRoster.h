// The roster stand's costume driver. Its set-up routine runs the stand's completion handlers and
// ends; it composes nothing itself. Its other steps compose the stand's one model with the
// first team's package, for a stand that dresses its model itself.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/CostumeController.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
} // namespace Engine
class CharacterItem;
class CostumeData;
class UniformPackageBundle;

class CostumeControllerRoster : public CostumeController {
public:
    // The scene's costume controller as a roster driver, or null.
    static CostumeControllerRoster* Instance();

    // Request flags set by hand, handled (and cleared) in the next frame.
    bool LoadUniformsSingle = false;
    bool SetUniformTo1 = false;
    bool SetUniformTo2 = false;
    // Called, in order, when the set-up routine ends; emptied then.
    std::vector<std::function<void()>> LoadingRosterDoneCallback;
    int BodyAccSetupShould = 1;
    int BodyAccSetupDone = 0;

    Engine::Routine SetupUniformToAll(std::shared_ptr<CharacterItem> character, const CostumeData* overrideCostume,
                                      BodyThicknessType overrideBodyType, std::vector<std::string> overrideAccList);

    void SetupUniformMeshesToPlayers(const CharacterItem* character, const CostumeData* overrideCostume,
                                     BodyThicknessType build, const std::optional<std::vector<std::string>>& accList);
    void SetupUniform(const CharacterItem* character, Engine::GameObject* model, const CostumeData* overrideCostume,
                      BodyThicknessType build);
    void SetupBodyAndAcc(const CharacterItem* character, Engine::GameObject* model, const CostumeData* overrideCostume,
                         BodyThicknessType build, const std::optional<std::vector<std::string>>& accList);
    bool isAllBodyDone() const { return BodyAccSetupShould == BodyAccSetupDone; }
    void GenerateDecalTextures(const CharacterItem* character, const CostumeData* overrideCostume);
    void AssignDecalToPlayers(const UniformPackageBundle& package);
    void CombineMeshes(const UniformPackageBundle& package);
    // Shows the stand model's bare body again, and its accessories unless hidden.
    void HidAllAcc(bool hideAcc);
    void debugSetUniform();

    void Update() override;

private:
    // The stand's shown model; without a stand, the first player of the debug team 0.
    static Engine::GameObject* StandModel();
    static Engine::GameObject* DebugModel();
};
