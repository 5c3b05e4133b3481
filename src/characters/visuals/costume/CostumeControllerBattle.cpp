/*
 * Runs the costume steps for each team slot and teammate slot of a match, as a coroutine that goes
 * from stage to stage by polling flags once a frame. Players, characters and models are looked up
 * again by team and teammate index at each step rather than stored, so a slot with nothing behind
 * it is passed over or handed on as null. Whether a BattleSceneRegistry exists decides the mode:
 * without one, models come from a debug hook and no lettering stages are loaded, read or unloaded.
 * Update turns flags into one-time requests that load packages, start the whole sequence or run
 * single steps of it.
 */
#include "characters/visuals/costume/CostumeControllerBattle.h"

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterModelHooks.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/SkinnedMeshMerger.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"

namespace {

IBattleGame* Game() {
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

bool RegistryExists() { return BattleSceneRegistry::HasInstance(); }

PlayerState* PlayerOf(int team, int teammate) {
    IBattleGame* game = Game();
    return game ? game->GetTeammate(team, teammate) : nullptr;
}

// Null until the manager exists, so the wait loops ask again each frame instead of keeping the
// pointer.
CostumeODBManager* Uniforms() { return CostumeODBManager::HasInstance() ? CostumeODBManager::Instance() : nullptr; }

} // namespace

CostumeControllerBattle* CostumeControllerBattle::Instance() { return InstanceAs<CostumeControllerBattle>(); }

// The result is a borrowed pointer. It also serves as the key of UniformRenderSpaceDict, so
// loading, reading and unloading a player's stage must all get the same object here. It is null
// when there is no registry, no game or no such player.
const CharacterItem* CostumeControllerBattle::CharacterOf(int team, int teammate) {
    const PlayerState* player = PlayerOf(team, teammate);
    return player ? player->Character().get() : nullptr;
}

Engine::GameObject* CostumeControllerBattle::ModelOf(int team, int teammate) {
    if (!RegistryExists()) {
        // A developer's scene without a match dresses its placed debug teams.
        CharacterModelHooks::EnsureInstalled();
        return CharacterModelHooks::DebugTeamModel ? CharacterModelHooks::DebugTeamModel(team, teammate)
                                                   : nullptr;
    }
    const PlayerState* player = PlayerOf(team, teammate);
    if (!player || !BattleCharacterController::HasInstance()) {
        return nullptr;
    }
    CharacterModelScript* model = BattleCharacterController::Instance()->GetCharacterModel(player);
    return model ? model->gameObject() : nullptr;
}

// The order matters: the lettering stages are loaded before the players are dressed, read into
// textures before any lettering is assigned, and unloaded only near the end. Each wait depends on
// a flag or count set elsewhere, so a step that returns early must still report itself done or
// this routine never finishes.
Engine::Routine CostumeControllerBattle::SetupUniformToAll() {
    while (!Uniforms() || !Uniforms()->isDoneUniformLoadingAll()) {
        co_await Engine::NextFrame{};
    }
    GenerateDecalTextures();
    while (!isCharacterODBDone) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{0.1f};
    SetupUniformMeshesToPlayers();
    while (!Uniforms() || !Uniforms()->isDoneGeneratingDecalAll()) {
        co_await Engine::NextFrame{};
    }
    StartRoutine(toTexture2DBattle());
    while (!isTexture2DAllDone) {
        co_await Engine::NextFrame{};
    }
    while (!isAllBodyDone()) {
        co_await Engine::NextFrame{};
    }
    if (CostumeODBManager* manager = Uniforms()) {
        // Iterates over a copy because the loop suspends between steps; a change to the manager's
        // list in those frames cannot invalidate the iteration.
        const auto cached = manager->Cached;
        for (const auto& package : cached) {
            if (!package || package->sharedBodyAcc) {
                continue;
            }
            // Lettering is assigned while the uniform meshes are still separate, then the merge
            // follows. Each step gets its own frame, so two packages spread this work over four
            // frames.
            AssignDecalToPlayers(*package);
            co_await Engine::NextFrame{};
            CombineMeshes(*package);
            co_await Engine::NextFrame{};
        }
    }
    RemoveHiddenMesh();
    UnloadUniformRenderSpaceAll();
    // The packages' cached objects go only after every team has been dressed and merged, since the
    // dressing steps take their meshes from the packages.
    RemoveCachedObjectsAll();
    PushToGPUAll();
}

void CostumeControllerBattle::GenerateDecalTextures() {
    for (int team = 0; team < kTeams; ++team) {
        UniformPackageBundle* package = TeamPackage(team);
        if (!package) {
            continue;
        }
        if (RegistryExists()) {
            for (int j = 0; j < kTeamSize; ++j) {
                LoadUniformRenderSpace(*package, CharacterOf(team, j));
            }
        }
        package->IsGenerateDecalDone = true;
    }
}

void CostumeControllerBattle::SetupUniformMeshesToPlayers() {
    // Both counters are reset before the loop, because SetupBodyAndAcc raises the done count once
    // per call, before any of its early returns.
    BodyAccSetupShould = kTeams * kTeamSize;
    BodyAccSetupDone = 0;
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            Engine::GameObject* model = ModelOf(team, j);
            SetupUniform(team, j, model);
            SetupBodyAndAcc(team, j, model);
        }
    }
}

void CostumeControllerBattle::SetupUniform(int team, int teammate, Engine::GameObject* model) {
    UniformPackageBundle* package = TeamPackage(team);
    if (!model || !package) {
        return;
    }
    if (RegistryExists()) {
        // A model that already has a mesh object with "Shorts" in its name counts as dressed, so a
        // second run leaves its uniform and cloth alone. The match is case-sensitive and can fall
        // anywhere in the name: "Home_Shorts_L" matches, "shorts" does not. The false argument
        // leaves inactive children out of the search.
        for (Engine::SkinnedMesh* mesh : model->GetComponentsInChildren<Engine::SkinnedMesh>(false)) {
            if (mesh->gameObject()->name.find("Shorts") != std::string::npos) {
                return;
            }
        }
    }
    // Unknown stands for no explicit build, which ResolveBuild turns into that of the character's
    // group, or Normal without one.
    SetupUniformSingle(CharacterOf(team, teammate), model, *package, BodyThicknessType::Unknown);
    if (RegistryExists()) {
        if (auto* script = model->GetComponent<CharacterModelScript>()) {
            script->SetupMeshCloth();
        }
    }
}

void CostumeControllerBattle::SetupBodyAndAcc(int team, int teammate, Engine::GameObject* model) {
    // Every player counts, dressed or skipped: the set-up waits for all of them.
    ++BodyAccSetupDone;
    UniformPackageBundle* package = TeamPackage(team);
    if (!model || !package) {
        return;
    }
    const CharacterItem* character = CharacterOf(team, teammate);
    SetupBodySingle(character, model, *package, BodyThicknessType::Unknown, std::nullopt);
    SetupAccSingle(character, model, *package, BodyThicknessType::Unknown, std::nullopt);
}

Engine::Routine CostumeControllerBattle::toTexture2DBattle() {
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            if (!RegistryExists()) {
                continue;
            }
            // Players are read one after another, each awaited before the next starts. The
            // callback captures the indices by value and looks the package up when it runs, so it
            // holds no package pointer across frames.
            co_await StartRoutine(toTexture2DCo(CharacterOf(team, j), [team, j](std::shared_ptr<Engine::Texture2D> texture) {
                if (UniformPackageBundle* package = TeamPackage(team)) {
                    // Grows the list so that the index equals the teammate. If teammates 0 and 1
                    // gave no texture, the callback for 2 resizes an empty list to 3 and leaves
                    // slots 0 and 1 null.
                    if (int(package->PreGeneratedTextures.size()) <= j) {
                        package->PreGeneratedTextures.resize(std::size_t(j) + 1);
                    }
                    package->PreGeneratedTextures[std::size_t(j)] = std::move(texture);
                }
            }));
        }
    }
    // Reached even when every player was skipped, which lets SetupUniformToAll move on in a scene
    // without a registry.
    isTexture2DAllDone = true;
}

void CostumeControllerBattle::AssignDecalToPlayers(const UniformPackageBundle& package) {
    for (int j = 0; j < kTeamSize; ++j) {
        AssignDecalToPlayer(ModelOf(package.TeamIndex, j), package, j);
    }
}

void CostumeControllerBattle::CombineMeshes(const UniformPackageBundle& package) {
    for (int j = 0; j < kTeamSize; ++j) {
        Engine::GameObject* model = ModelOf(package.TeamIndex, j);
        if (!model) {
            continue;
        }
        CombineMesheSingle(model, &package);
        if (auto* script = model->GetComponent<CharacterModelScript>()) {
            // Started without being awaited, so the merge of the remaining players does not wait
            // for it.
            StartRoutine(script->DelayedInitialRimLightSetup(2.0f, true));
        }
    }
    isCostumeSetupDone = true;
}

void CostumeControllerBattle::RemoveHiddenMesh() {
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            RemoveHiddenMeshSingle(ModelOf(team, j));
        }
    }
}

void CostumeControllerBattle::UnloadUniformRenderSpaceAll() {
    // Without a registry GenerateDecalTextures loaded no stages, and CharacterOf would give null
    // for every slot.
    if (!RegistryExists()) {
        return;
    }
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            UnloadUniformRenderSpace(CharacterOf(team, j));
        }
    }
}

void CostumeControllerBattle::RemoveCachedObjectsAll() {
    if (CostumeODBManager* manager = Uniforms()) {
        for (const auto& package : manager->Cached) {
            if (package) {
                package->DestroyCachedObjects();
            }
        }
    }
}

void CostumeControllerBattle::PushToGPUAll() {
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            PushToGPU(ModelOf(team, j));
        }
    }
}

void CostumeControllerBattle::UndoCombineMeshes() {
    for (int team = 0; team < kTeams; ++team) {
        for (int j = 0; j < kTeamSize; ++j) {
            Engine::GameObject* model = ModelOf(team, j);
            // Models without a merger component, and empty slots, are left as they are.
            if (auto* merger = model ? model->GetComponent<Engine::SkinnedMeshMerger>() : nullptr) {
                merger->Undo();
            }
        }
    }
}

// The requests are checked from top to bottom, so when several are set in one frame the packages
// are loaded before the dressing routine starts. Each flag is cleared in the same pass, so a
// request runs once even if the routine it started lasts many frames.
void CostumeControllerBattle::Update() {
    if (LoadUniformsFull) {
        CostumeODBManager* manager = CostumeODBManager::Instance();
        // The match's pair of package names wins; CostumePkgName1 and CostumePkgName2 are used
        // when the hook is unset or returns nothing.
        const auto match = matchTeamCostumes ? matchTeamCostumes() : std::nullopt;
        if (match) {
            manager->CacheUniformPackages(match->first, match->second);
        } else {
            manager->CacheUniformPackages(CostumePkgName1, CostumePkgName2);
        }
        manager->LoadUniformPackages();
        LoadUniformsFull = false;
        // Releases the second wait in SetupUniformToAll, which holds back the dressing of the
        // models.
        isCharacterODBDone = true;
    }
    if (UndoCombineMeshDebug) {
        UndoCombineMeshes();
        UndoCombineMeshDebug = false;
    }
    if (SetUniformsToAllDebug) {
        StartRoutine(SetupUniformToAll());
        SetUniformsToAllDebug = false;
    }
    if (RTToTextures) {
        StartRoutine(toTexture2DBattle());
        RTToTextures = false;
    }
    if (RemoveUnused) {
        RemoveHiddenMesh();
        RemoveUnused = false;
    }
    if (UnloadTest) {
        UnloadUniformRenderSpaceAll();
        UnloadTest = false;
    }
}
