/*
 * Runs the roster stand's completion handlers and, as separate steps, dresses its single model
 * from the package of team 0. The set-up routine only empties the handler list, while the mesh,
 * decal and merge steps are called on their own and find the model through StandModel.
 * SetupUniformMeshesToPlayers resets a counter that SetupBodyAndAcc raises again, and
 * CombineMeshes sets the flag that marks the costume as finished. Update turns the hand-set
 * request flags into a package load or a run of the set-up routine.
 */
#include "characters/visuals/costume/CostumeControllerRoster.h"

#include "characters/CharacterItem.h"
#include "characters/CharacterModelHooks.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "gear/GearPlayerHooks.h"

CostumeControllerRoster* CostumeControllerRoster::Instance() { return InstanceAs<CostumeControllerRoster>(); }

Engine::Routine CostumeControllerRoster::SetupUniformToAll(std::shared_ptr<CharacterItem>, const CostumeData*,
                                                           BodyThicknessType, std::vector<std::string>) {
    // The list is moved out before any handler runs, so a handler that registers another one adds
    // it to the fresh list and leaves this loop's iterators valid; the newcomer waits for the next
    // run.
    auto callbacks = std::exchange(LoadingRosterDoneCallback, {});
    for (auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
    co_return;
}

Engine::GameObject* CostumeControllerRoster::StandModel() {
    RosterWorldController* stand = RosterWorldController::HasInstance() ? RosterWorldController::Instance() : nullptr;
    // The debug model stands in only when there is no stand at all. A stand that has not loaded
    // its model yet gives null, so callers must test the result.
    return stand ? stand->loadedCharacterModel.Get() : DebugModel();
}

Engine::GameObject* CostumeControllerRoster::DebugModel() {
    CharacterModelHooks::EnsureInstalled();
    return CharacterModelHooks::DebugTeamModel ? CharacterModelHooks::DebugTeamModel(0, 0) : nullptr;
}

void CostumeControllerRoster::SetupUniformMeshesToPlayers(const CharacterItem* character,
                                                          const CostumeData* overrideCostume, BodyThicknessType build,
                                                          const std::optional<std::vector<std::string>>& accList) {
    // One model makes one body step: the count goes from 0 of 1 to 1 of 1 in SetupBodyAndAcc. If
    // no model is found, it stays at 0 and isAllBodyDone remains false.
    BodyAccSetupShould = 1;
    BodyAccSetupDone = 0;
    Engine::GameObject* model = character && character->Form ? StandModel() : DebugModel();
    if (!model) {
        return;
    }
    SetupUniform(character, model, overrideCostume, build);
    SetupBodyAndAcc(character, model, overrideCostume, build, accList);
}

void CostumeControllerRoster::SetupUniform(const CharacterItem* character, Engine::GameObject* model,
                                           const CostumeData*, BodyThicknessType build) {
    // What is worn comes from the package of team 0, not from the costume argument; without that
    // package the model is left as it is.
    if (UniformPackageBundle* package = TeamPackage(0)) {
        SetupUniformSingle(character, model, *package, build);
    }
}

void CostumeControllerRoster::SetupBodyAndAcc(const CharacterItem* character, Engine::GameObject* model,
                                              const CostumeData*, BodyThicknessType build,
                                              const std::optional<std::vector<std::string>>& accList) {
    if (UniformPackageBundle* package = TeamPackage(0)) {
        SetupAccSingle(character, model, *package, build, accList);
        SetupBodySingle(character, model, *package, build, accList);
    }
    // Counted even when there was no package to dress from, so the counter tells that the step has
    // run, not that anything was put on.
    ++BodyAccSetupDone;
}

void CostumeControllerRoster::GenerateDecalTextures(const CharacterItem* character, const CostumeData*) {
    if (UniformPackageBundle* package = TeamPackage(0)) {
        LoadUniformRenderSpace(*package, character);
        package->IsGenerateDecalDone = true;
    }
}

void CostumeControllerRoster::AssignDecalToPlayers(const UniformPackageBundle& package) {
    AssignDecalToPlayer(StandModel(), package, 0);
}

void CostumeControllerRoster::CombineMeshes(const UniformPackageBundle& package) {
    CombineMesheSingle(StandModel(), &package);
    isCostumeSetupDone = true;
}

void CostumeControllerRoster::HidAllAcc(bool hideAcc) {
    Engine::GameObject* model = StandModel();
    if (!model) {
        return;
    }
    // The merge is undone first because the loop below switches the separate Body and Acc pieces
    // by name.
    UndoCombineMeshSingle(model);
    // Passing true includes inactive children, so accessories hidden by an earlier call can be
    // found and shown again.
    for (Engine::SkinnedMesh* mesh : model->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        const std::string& name = mesh->gameObject()->name;
        if (name.find("Acc") != std::string::npos) {
            mesh->gameObject()->SetActive(!hideAcc);
        }
        // Tested after the accessory case, so a piece whose name holds both words ends up active
        // even when accessories are hidden.
        if (name.find("Body") != std::string::npos) {
            mesh->gameObject()->SetActive(true);
        }
    }
    if (Engine::Transform* parent = model->transform()->parent()) {
        ScenicExtensions::ChangeLayer(model, parent->gameObject()->layer);
    }
    ReDoLODGroup(model);
}

void CostumeControllerRoster::debugSetUniform() {
    StartRoutine(SetupUniformToAll(std::make_shared<CharacterItem>(), nullptr, BodyThicknessType::Unknown, {}));
}

void CostumeControllerRoster::Update() {
    if (LoadUniformsSingle) {
        CostumeODBManager* manager = CostumeODBManager::Instance();
        const std::string team = GearPlayerHooks::FavouriteCategory().value_or(std::string());
        manager->CacheUniformPackages(CostumeDataManager::Instance().GetDefaultForTeam(team), nullptr);
        manager->LoadUniformPackages();
        LoadUniformsSingle = false;
        // Set once the loads have been started; they run on as routines, and the manager's
        // isDoneUniformLoadingAll tells when they have finished.
        isCharacterODBDone = true;
    }
    if (SetUniformTo1) {
        debugSetUniform();
        SetUniformTo1 = false;
    }
    if (SetUniformTo2) {
        debugSetUniform();
        SetUniformTo2 = false;
    }
}
