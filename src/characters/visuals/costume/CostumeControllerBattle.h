// The battle's costume driver: dresses the ten players of a match (two teams of five) with their
// teams' uniform packages, over frames: every player's lettering stage, then uniform, body and
// accessories, the lettering read back, per team the decals and the merge, and the clean-up.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "characters/visuals/costume/CostumeController.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
} // namespace Engine
class CharacterItem;
class CostumeData;
class UniformPackageBundle;

class CostumeControllerBattle : public CostumeController {
public:
    static constexpr int kTeams = 2;
    static constexpr int kTeamSize = 5;

    // The scene's costume controller as a battle driver, or null.
    static CostumeControllerBattle* Instance();

    // The user and opponent teams' costumes of the running basketball match (either may be null);
    // nullopt while no match controller exists. The basketball mode fills it.
    static inline std::function<std::optional<std::pair<const CostumeData*, const CostumeData*>>()>
        matchTeamCostumes;

    // The packages of the load flag while no basketball match runs.
    std::string CostumePkgName1 = "Uniform_Quill";
    std::string CostumePkgName2 = "Uniform_Fen";
    // Request flags set by hand, handled in table order in the next frame and cleared.
    bool LoadUniformsFull = false;
    bool UndoCombineMeshDebug = false;
    bool SetUniformsToAllDebug = false;
    bool RTToTextures = false;
    bool RemoveUnused = false;
    bool UnloadTest = false;
    int BodyAccSetupShould = 10;
    int BodyAccSetupDone = 0;

    // The whole set-up, across frames; ends with the models final.
    Engine::Routine SetupUniformToAll();
    void GenerateDecalTextures();
    void SetupUniformMeshesToPlayers();
    void SetupUniform(int team, int teammate, Engine::GameObject* model);
    void SetupBodyAndAcc(int team, int teammate, Engine::GameObject* model);
    bool isAllBodyDone() const { return BodyAccSetupShould == BodyAccSetupDone; }
    // Reads every player's lettering into its team package's textures, then sets isTexture2DAllDone.
    Engine::Routine toTexture2DBattle();
    void AssignDecalToPlayers(const UniformPackageBundle& package);
    void CombineMeshes(const UniformPackageBundle& package);
    void RemoveHiddenMesh();
    void UnloadUniformRenderSpaceAll();
    void RemoveCachedObjectsAll();
    void PushToGPUAll();
    // Each model's first merger undoes its merge.
    void UndoCombineMeshes();
    void debugSetUniform() { StartRoutine(SetupUniformToAll()); }
    void debugRTToTexture() { StartRoutine(toTexture2DBattle()); }
    void debugGenerateTextures() { GenerateDecalTextures(); }

    void Update() override;

    // Player (team, teammate) of the running match: its character and model (none when absent).
    static const CharacterItem* CharacterOf(int team, int teammate);
    static Engine::GameObject* ModelOf(int team, int teammate);
};
