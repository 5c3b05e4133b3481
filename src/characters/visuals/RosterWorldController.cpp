/*
 * Assembles the roster stand and swaps the model, uniform and background shown on it.
 * LoadRosterAssets drives the main path: it hides the character by layer, unloads the old model,
 * requests the uniform packages and the new model, and once that has come in StartCostumeSetup
 * dresses it and shows it again. loadedCharacter is the one on the stand, pendingCharacter_ the
 * one on its way, and modelLoads_ numbers the loads so that a coroutine can tell after its wait
 * whether it was overtaken. Completion handlers hold the controller through a Ref and test it
 * before use.
 */
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/packages/SkinModelLoading.h"

#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/RosterSpinWithMouse.h"
#include "characters/visuals/costume/CostumeControllerRoster.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/fx/VisualComponents.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Camera.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

RosterWorldController* RosterWorldController::Build() {
    Engine::GameObject* root = Engine::GameObject::Create("RosterWorldController");
    // The root stays inactive until the spawn points, camera, sprites and ball are linked, so
    // nothing below it is active half built.
    root->SetActive(false);
    Engine::GameObject* environment = Engine::GameObject::Create("EnvironmentSpawnPoint", root->transform());
    environment->layer = kStandLayer;
    Engine::GameObject* character = Engine::GameObject::Create("CharacterSpawnPoint", root->transform());
    Engine::GameObject* cameraObject = Engine::GameObject::Create("RosterCamera", root->transform());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // Layer 0 stays unseen, so that a model put back on it while it is dressed is hidden.
    camera->cullingMask = 1 << kStandLayer;
    camera->SetEnabled(false);
    auto* stand = root->AddComponent<RosterWorldController>();
    stand->EnvironmentSpawnPoint.Reset(environment->transform());
    stand->CharacterSpawnPoint.Reset(character->transform());
    stand->RosterCamera.Reset(camera);
    const auto tinted = [&](const char* name, std::vector<Engine::Ref<Engine::SpriteQuad>>& into) {
        Engine::GameObject* sprite = Engine::GameObject::Create(name, environment->transform());
        sprite->layer = kStandLayer;
        into.emplace_back(sprite->AddComponent<Engine::SpriteQuad>());
    };
    tinted("ClassColor", stand->ClassColorSprites);
    tinted("ClassColorDark", stand->ClassColorDarkSprites);
    Engine::GameObject* ball = Engine::GameObject::Create("Ball", character->transform());
    stand->ballRb.Reset(ball->AddComponent<Engine::Rigidbody>());
    root->SetActive(true);
    return stand;
}

// Backgrounds are kept by name: a repeated request just switches to the kept object, while an
// entry whose object is gone is loaded again. An empty name asks for the default background.
void RosterWorldController::LoadRosterBG(const std::string& bgName) {
    const std::string name = bgName.empty() ? RosterODBManager::kDefaultBG : bgName;
    // count comes first because operator[] would add an empty entry for a name not yet in the map.
    if (rosterBGDict.count(name) && rosterBGDict[name]) {
        ShowBG(name);
        return;
    }
    Engine::Ref<RosterWorldController> self(this);
    RosterODBManager::Instance()->LoadRosterBG(name, [self, name](Engine::GameObject* bg) {
        // A background that cannot be had leaves the one shown as it is.
        if (!self || !bg) {
            return;
        }
        self->rosterBGDict[name].Reset(bg);
        if (Engine::Transform* parent = self->EnvironmentSpawnPoint.Get()) {
            bg->transform()->SetParent(parent, false);
            // The background takes the layer of its spawn point, which Build makes the one layer
            // the camera draws.
            ScenicExtensions::ChangeLayer(bg, parent->gameObject()->layer);
        }
        bg->transform()->SetLocalPosition(Engine::Vector3::zero());
        bg->transform()->SetLocalRotation(Engine::Quaternion::identity());
        self->ShowBG(name);
    });
}

// Activates the named background and deactivates the others in the map, so two are not shown at
// once. Both callers make sure that the name has an entry before they call.
void RosterWorldController::ShowBG(const std::string& name) {
    for (auto& [key, bg] : rosterBGDict) {
        if (bg) {
            bg->SetActive(key == name);
        }
    }
    if (rosterBGDict[name]) {
        OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(rosterBGDict[name].Get(), false);
    }
}

// The alpha of the given color is ignored. The dark tint halves each channel and is more opaque: a
// red of 0.8 becomes 0.8 at alpha 0.5 on the light sprites and 0.4 at alpha 0.75 on the dark ones.
void RosterWorldController::SetClassColor(Engine::Color classColor) {
    const Engine::Color tint(classColor.r, classColor.g, classColor.b, 0.5f);
    const Engine::Color dark(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, 0.75f);
    for (auto& sprite : ClassColorSprites) {
        if (sprite) {
            sprite->color = tint;
        }
    }
    for (auto& sprite : ClassColorDarkSprites) {
        if (sprite) {
            sprite->color = dark;
        }
    }
}

// Passing true shows the character and false hides it. True moves it to the environment's layer,
// which the camera draws; false moves it to layer 0, which the camera's mask leaves out. Its
// active state is not touched, so a hidden model can be dressed.
void RosterWorldController::HideCharacterByLayer(bool enable) {
    if (!CharacterSpawnPoint) {
        return;
    }
    const int layer = enable && EnvironmentSpawnPoint ? EnvironmentSpawnPoint->gameObject()->layer : 0;
    ScenicExtensions::ChangeLayer(CharacterSpawnPoint->gameObject(), layer);
}

void RosterWorldController::EnableCamera(bool enable) {
    if (RosterCamera) {
        RosterCamera->SetEnabled(enable);
    }
}

bool RosterWorldController::IsRosterCamEnabled() const {
    return RosterCamera && RosterCamera->enabled();
}

void RosterWorldController::LoadRosterAssets(std::shared_ptr<CharacterItem> character,
                                             const CostumeData* overrideCostume, BodyThicknessType overrideBodyType,
                                             std::vector<std::string> overrideAccList,
                                             std::function<void()> callback) {
    // This stands before the early return so that asking again for the superstar already shown
    // still switches the camera on.
    EnableCamera(true);
    // A superstar whose model is still on its way counts as shown: loading it a second time
    // would make a second model.
    if (character && (character == loadedCharacter || character == pendingCharacter_)) {
        return;
    }
    // Null stands for the current superstar, the one on its way taking precedence over the one on
    // the stand. Because this follows the check for a repeated request, null without an override
    // costume reloads the current model in full.
    if (!character) {
        character = pendingCharacter_ ? pendingCharacter_ : loadedCharacter;
    }
    if (CostumeController* costume = CostumeControllerRoster::Instance()) {
        costume->isCostumeSetupDone = false;
        costume->isTexture2DAllDone = false;
    }
    if (CostumeODBManager* uniforms = CostumeODBManager::GetInstance(false, false)) {
        uniforms->ResetDecalFlags();
    }
    HideCharacterByLayer(false);
    // An override costume goes straight to dressing and loads no model. The same path serves a
    // stand that has no character at all.
    if (overrideCostume || !character) {
        StartCostumeSetup(character, overrideCostume, overrideBodyType, std::move(overrideAccList),
                          std::move(callback));
        return;
    }
    // The flag stays false until the handler below has the new model, which sets it just before
    // dressing starts.
    if (CostumeController* costume = CostumeControllerRoster::Instance()) {
        costume->isCharacterODBDone = false;
    }
    // The model shown so far goes first, with its bundle; the completion handlers wait for the new
    // model so that the low-detail shader fix reaches it.
    UnloadRosterModel();
    // The uniform packages are the superstar's team's: those of the one shown before go, or the
    // cache would keep them and refuse the new team's.
    if (CostumeODBManager* uniforms = CostumeODBManager::GetInstance(false, false)) {
        uniforms->UnloadUniformAssetBundle();
    }
    CostumeODBManager::Instance()->LoadUniformPackages(*character);
    Engine::Ref<RosterWorldController> self(this);
    // The handler may run long after this call has returned, so it owns the character, the
    // accessory list and the callback. It is mutable because it moves the last two on into the
    // costume set-up.
    LoadPlayerModel(character, [self, character, overrideBodyType, accList = std::move(overrideAccList),
                                callback = std::move(callback)]() mutable {
        if (!self) {
            return;
        }
        RosterODBManager::Instance()->LoadRosterAnim(*character);
        if (CostumeController* costume = CostumeControllerRoster::Instance()) {
            costume->isCharacterODBDone = true;
        }
        // The costume is null here because a request with an override has already left through the
        // branch above.
        self->StartCostumeSetup(character, nullptr, overrideBodyType, std::move(accList), std::move(callback));
    });
}

void RosterWorldController::StartCostumeSetup(std::shared_ptr<CharacterItem> character,
                                              const CostumeData* overrideCostume, BodyThicknessType overrideBodyType,
                                              std::vector<std::string> overrideAccList,
                                              std::function<void()> callback) {
    CostumeControllerRoster* driver = CostumeControllerRoster::Instance();
    // Without a driver nothing can be dressed: the callback runs at once and the character is
    // shown as it is, or it would stay on the hidden layer.
    if (!driver) {
        if (callback) {
            callback();
        }
        HideCharacterByLayer(true);
        return;
    }
    driver->LoadingRosterDoneCallback.push_back(std::move(callback));
    Engine::Ref<RosterWorldController> self(this);
    // Queued behind the caller's callback, this step undoes the hiding done in LoadRosterAssets
    // and clears the handle, which leaves a later tear-down no finished routine to stop.
    driver->LoadingRosterDoneCallback.push_back([self] {
        if (!self) {
            return;
        }
        self->HideCharacterByLayer(true);
        OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(self->loadedCharacterModel.Get(), false);
        self->costumeSetup_ = {};
    });
    // The handle is kept so that UnloadRosterAssets can stop a dressing still under way.
    costumeSetup_ = StartRoutine(
        driver->SetupUniformToAll(std::move(character), overrideCostume, overrideBodyType, std::move(overrideAccList)),
        "CostumeSetup");
}

// The counter must rise and the pending character be set before the coroutine starts, since the
// coroutine takes its own number from modelLoads_. The callback runs only for a load that is not
// overtaken.
Engine::RoutineHandle RosterWorldController::LoadPlayerModel(std::shared_ptr<CharacterItem> character,
                                                             std::function<void()> callback) {
    ++modelLoads_;
    pendingCharacter_ = character;
    return StartRoutine(LoadPlayerModelCo(std::move(character), std::move(callback)), "LoadPlayerModel");
}

// The character and callback are taken by value, so the coroutine's frame keeps them, and the skin
// visual reached through the character, across the wait.
Engine::Routine RosterWorldController::LoadPlayerModelCo(std::shared_ptr<CharacterItem> character,
                                                         std::function<void()> callback) {
    SkinVisualData* visual = character ? character->EquipedSkinVisual : nullptr;
    // The number is copied before the wait. If this load is 4 and another load or an unload raises
    // modelLoads_ to 5 meanwhile, 4 differs from 5 and this one gives up.
    const int load = modelLoads_;
    co_await SkinModelLoading::LoadModelBundles(visual);
    if (load != modelLoads_) {
        // Overtaken by a later load or a tear-down while its bundle was on the way: it makes no
        // model (one would stay under the spawn point for good) and lets go of the bundle that
        // nothing shown uses.
        const auto uses = [visual](const std::shared_ptr<CharacterItem>& other) {
            return other && other->EquipedSkinVisual == visual;
        };
        // The test compares skin visuals, not characters, because the bundle belongs to the
        // visual: when the newer load uses the same one, unloading here would take the bundle away
        // from it.
        if (visual && !uses(loadedCharacter) && !uses(pendingCharacter_)) {
            visual->UnloadODBAssetBundle(OrvCore::ODBPackageType::CHARACTER);
        }
        co_return;
    }
    // There is no further wait from here on, so the move from pending to loaded and the making of
    // the model cannot be overtaken halfway.
    pendingCharacter_ = nullptr;
    loadedCharacter = character;
    // Without a visual or a matching template the reference ends up empty. The character still
    // counts as loaded and the callback still runs.
    loadedCharacterModel.Reset(
        visual ? LoadPrefab(*character, OrvCore::ODBPackageType::CHARACTER,
                            OrvCore::DataTables::TextOr(visual->Prefab()))
               : nullptr);
    if (Engine::GameObject* model = loadedCharacterModel.Get()) {
        model->AddComponent<AutoReleaseMaterial>();
        model->AddComponent<RosterSpinWithMouse>();
        loadedCharacterModelScript.Reset(model->AddComponent<CharacterModelScript>());
        // The set-up comes before the callback, which starts the dressing, and it supplies the
        // named bones, among them the hand node that LateUpdate reads.
        loadedCharacterModelScript->CharacterSetup(*character);
    }
    if (callback) {
        callback();
    }
}

// Makes a copy of the named template below the spawn point, or without a parent when there is no
// spawn point. Returns null if the character has no skin visual or the template is not found.
Engine::GameObject* RosterWorldController::LoadPrefab(const CharacterItem& character, OrvCore::ODBPackageType type,
                                                      const std::string& name) {
    Engine::GameObject* prefab =
        character.EquipedSkinVisual ? SkinModelLoading::FindModelTemplate(*character.EquipedSkinVisual, type, name) : nullptr;
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* instance = CharacterSpawnPoint
                                       ? ScenicExtensions::InstantiateAsChild(CharacterSpawnPoint.Get(), prefab)
                                       : Engine::Instantiate(prefab);
    if (instance && CharacterSpawnPoint) {
        // The copy takes the spawn point's present layer, so a model that comes in while the
        // character is hidden stays hidden until it is dressed.
        ScenicExtensions::ChangeLayer(instance, CharacterSpawnPoint->gameObject()->layer);
    }
    return instance;
}

// With nothing loaded, this still cancels a load on its way. The character is let go last, because
// releasing its uniform render space and its bundle both need it.
void RosterWorldController::UnloadRosterModel() {
    // A model still on its way is dropped when it comes in.
    ++modelLoads_;
    pendingCharacter_ = nullptr;
    if (CostumeController* costume = CostumeControllerRoster::Instance(); costume && loadedCharacter) {
        costume->UnloadUniformRenderSpace(loadedCharacter.get());
    }
    if (loadedCharacter && loadedCharacter->EquipedSkinVisual) {
        loadedCharacter->EquipedSkinVisual->UnloadODBAssetBundle(OrvCore::ODBPackageType::CHARACTER);
    }
    if (loadedCharacterModel) {
        Engine::Object::Destroy(loadedCharacterModel.Get());
    }
    // Both references are emptied right after the destroy, so LateUpdate and the mesh search find
    // no model until the next load fills them.
    loadedCharacterModel.Reset();
    loadedCharacterModelScript.Reset();
    loadedCharacter = nullptr;
}

// Takes down the model, uniform packages, dressing routine and animations, and switches the camera
// off. The backgrounds remain in the map, ready for the next visit.
void RosterWorldController::UnloadRosterAssets() {
    UnloadRosterModel();
    if (CostumeODBManager* uniforms = CostumeODBManager::GetInstance(false, false)) {
        uniforms->UnloadUniformAssetBundle();
    }
    EnableCamera(false);
    if (costumeSetup_) {
        StopRoutine(costumeSetup_);
    }
    costumeSetup_ = {};
    if (RosterODBManager* packages = RosterODBManager::GetInstance(false, false)) {
        packages->UnloadRosterAnim();
    }
}

// The ball copies the pose of the model's right catch node every frame instead of being parented
// to it, so destroying the model does not take the ball along. Without a model or node it keeps
// its last pose.
void RosterWorldController::LateUpdate() {
    const CharacterModelScript* script = loadedCharacterModelScript.Get();
    Engine::Rigidbody* ball = ballRb.Get();
    const Engine::Transform* hand = script ? script->ThrowCatchNodeR.Get() : nullptr;
    if (ball && hand) {
        ball->transform()->SetPosition(hand->position());
        ball->transform()->SetRotation(hand->rotation());
    }
}

// A mesh matches when its object's name contains both "Body" and accName, in either order and with
// the same case: for "Arm", "Body_Arm" matches but "Arm" and "body_Arm" do not. The pointers
// belong to the loaded model and must not be kept past its unloading. Without a model the list is
// empty.
std::vector<Engine::SkinnedMesh*> RosterWorldController::FindCorrespondingBodyPiece(const std::string& accName) const {
    std::vector<Engine::SkinnedMesh*> out;
    if (Engine::GameObject* model = loadedCharacterModel.Get()) {
        for (Engine::SkinnedMesh* mesh : model->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
            const std::string& name = mesh->gameObject()->name;
            if (name.find("Body") != std::string::npos && name.find(accName) != std::string::npos) {
                out.push_back(mesh);
            }
        }
    }
    return out;
}
