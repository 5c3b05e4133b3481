/*
 * Shows one kart at a time on a turntable in front of its own camera. The enter events of
 * CarODBManager place the turntable and start a load, and its exit events unload. A finished load
 * arrives in OnCarLoaded, which compares its number and character with the current ones before
 * TurntableKart places the kart. The methods are tied together by loadCounter, loadedCharacter and
 * anyODBsLoaded, so a change to one of these has to be followed through loading, arrival and
 * unloading.
 */
#include "modes/racing/frontend/RosterWorldViewZU.h"

#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "core/OrvUtils.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "modes/racing/FrontEndRaceController.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/TurntableKart.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "modes/racing/screens/KartStand.h"

namespace {
const char* const kDefaultBG = "gameplay_stand";
// Where the carrier sits on the turntable.
} // namespace

KartStandParticleController* KartStandParticleController::Build(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::Create("KartStandParticles", parent);
    auto* stand = root->AddComponent<KartStandParticleController>();
    // Each child's name is paired with a pointer to the member that will hold its effect, so one
    // loop can create and store them all; a new effect needs its member and a row here.
    const std::pair<const char*, Particles KartStandParticleController::*> effects[] = {
        {"LevelUp", &KartStandParticleController::levelUpParticles},
        {"Evo", &KartStandParticleController::evoParticles},
        {"SpawnRacer", &KartStandParticleController::spawnRacerParticles},
        {"LevelUpStuff", &KartStandParticleController::levelUpStuffParticles},
        {"EquipStuff", &KartStandParticleController::equipStuffParticles},
        {"EquipPart", &KartStandParticleController::equipPartParticles},
        {"RaceStart", &KartStandParticleController::raceStartParticles},
    };
    for (const auto& [name, field] : effects) {
        auto* effect =
            Engine::GameObject::Create(name, root->transform())->AddComponent<Engine::ParticleEffect>();
        // One burst per call; the stand shows nothing between them.
        effect->loop = false;
        (stand->*field).Reset(effect);
    }
    return stand;
}

SharedSpritesHolderZU* SharedSpritesHolderZU::Build() {
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderZU")->AddComponent<SharedSpritesHolderZU>();
    for (const char* name : {"UI_TestIcon_Kart", "UI_TestIcon_Driver", "UI_TestIcon_Part"}) {
        holder->testIcons.push_back(Engine::Sprite::Create(name, {64, 64}));
    }
    return holder;
}

RosterWorldViewZU* RosterWorldViewZU::Build() {
    Engine::GameObject* root = Engine::GameObject::Create("RosterWorldView");
    // Held inactive until the fields below are set, because Awake copies carSpawnPoint and
    // rosterCamera and would otherwise find them empty.
    root->SetActive(false);
    Engine::GameObject* turntable = Engine::GameObject::Create("CarSpawnPoint", root->transform());
    turntable->layer = ZUProto::kRosterWorldLayer;
    Engine::GameObject* cameraObject = Engine::GameObject::Create("RosterCamera", root->transform());
    cameraObject->layer = ZUProto::kRosterWorldLayer;
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // The mask has a single bit set, so this camera draws the roster layer alone; objects placed
    // on the turntable must be on that layer to be seen.
    camera->cullingMask = 1 << ZUProto::kRosterWorldLayer;
    // Off until LoadCarAssets turns it on; UnloadCarAssets turns it off again.
    camera->SetEnabled(false);
    auto* view = root->AddComponent<RosterWorldViewZU>();
    view->carSpawnPoint.Reset(turntable->transform());
    view->rosterCamera.Reset(camera);
    const RacingCarModelScript::Controllers controllers =
        RacingCarModelScript::MakeControllers(root->transform());
    view->carOverrideController.Reset(controllers.car);
    view->charOverrideController.Reset(controllers.driver);
    root->SetActive(true);
    return view;
}

void RosterWorldViewZU::Awake() {
    CarODBManager* cars = CarODBManager::Instance();
    // The order of the tokens matters: OnDestroy gives each one back to the event with the same
    // index.
    tokens_[0] = cars->onEnterRoster.Subscribe(this, &RosterWorldViewZU::LoadRoster);
    tokens_[1] = cars->onExitRoster.Subscribe(this, &RosterWorldViewZU::UnloadCarAssets);
    tokens_[2] = cars->onEnterPreRace.Subscribe(this, &RosterWorldViewZU::LoadPreRace);
    tokens_[3] = cars->onExitPreRace.Subscribe(this, &RosterWorldViewZU::UnloadCarAssets);
    tokens_[4] = cars->onEnterMainMenu.Subscribe(this, &RosterWorldViewZU::LoadMainMenu);
    tokens_[5] = cars->onExitMainMenu.Subscribe(this, &RosterWorldViewZU::UnloadCarAssets);
    CopyScales();
    // The empty name selects the default background.
    LoadRosterBG("");
    CarSpawnPoint = carSpawnPoint;
    _camera = rosterCamera;
}

void RosterWorldViewZU::OnDestroy() {
    // Forces the bundle release in UnloadCarAssets even when no kart has reached the stand, for
    // instance while a load is still running.
    anyODBsLoaded = true;
    UnloadCarAssets();
    // With no manager found there is nothing to unsubscribe from.
    if (CarODBManager* cars = CarODBManager::FindInstance()) {
        cars->onEnterRoster.Unsubscribe(tokens_[0]);
        cars->onExitRoster.Unsubscribe(tokens_[1]);
        cars->onEnterPreRace.Unsubscribe(tokens_[2]);
        cars->onExitPreRace.Unsubscribe(tokens_[3]);
        cars->onEnterMainMenu.Unsubscribe(tokens_[4]);
        cars->onExitMainMenu.Unsubscribe(tokens_[5]);
    }
}

// The targets are static because FrontEndRacingGameVehicle::GetCarSizeScale reads them without a
// view at hand. If there are several views, the last one to copy decides the sizes.
void RosterWorldViewZU::CopyScales() const {
    Scale_Vector_XSmall = XSmallScale;
    Scale_Vector_Small = SmallScale;
    Scale_Vector_Medium = MediumScale;
    Scale_Vector_Large = LargeScale;
    Scale_Vector_XLarge = XLargeScale;
    Scale_Vector_RaceSceneDisplay = RaceSceneDisplayScale;
}

Engine::Transform* RosterWorldViewZU::Turntable() {
    return carSpawnPoint ? carSpawnPoint.Get() : transform();
}

void RosterWorldViewZU::LoadRosterBG(const std::string& bgName) {
    // The request flag is never cleared here, so a background that failed to arrive is not asked
    // for again, and the effects further down are created only once.
    if (rosterBG || rosterBGRequested_) {
        return;
    }
    rosterBGRequested_ = true;
    Engine::Ref<RosterWorldViewZU> self(this);
    // The background can arrive after this view is gone, so the callback checks a reference
    // instead of relying on this. Nobody else would own the new copy then, so it is destroyed.
    RosterODBManager::Instance()->LoadRosterBG(bgName.empty() ? kDefaultBG : bgName, [self](Engine::GameObject* bg) {
        if (!bg) {
            return;
        }
        if (!self) {
            Engine::Object::Destroy(bg);
            return;
        }
        Engine::Transform* turntable = self->Turntable();
        self->rosterBG.Reset(bg);
        bg->transform()->SetParent(turntable, false);
        // Done after the parenting and for the whole hierarchy, since children left on another
        // layer would be missed by the roster camera.
        OrvCore::OrvUtils::SetLayerRecursive(bg, turntable->gameObject()->layer);
        bg->transform()->SetLocalPosition(Engine::Vector3::zero());
        bg->transform()->SetLocalRotation(Engine::Quaternion::identity());
        OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(bg, false);
    });
    // The effects go up at once, whether or not the background ever arrives.
    Engine::Transform* turntable = Turntable();
    if (kartStandParticlesPrefab) {
        Engine::Instantiate(kartStandParticlesPrefab.Get(), turntable);
    } else {
        KartStandParticleController::Build(turntable);
    }
}

void RosterWorldViewZU::LoadMainMenu(Character character, ObjectCallback callback) {
    // The home screen race takes the stand's place, so the request ends before the turntable moves
    // or the current kart is unloaded, and the callback is not run.
    if (FrontEndRaceController::IsHomeScreenRaceEnabled()) {
        return;
    }
    SetCharacterPosition(MainMenuPosition, MainMenuRotation);
    // The false lets this kart be shown even if a newer request has overtaken it; the roster and
    // pre-race loads pass true and are discarded in that case.
    LoadCarAssets(std::move(character), std::move(callback), false);
}

void RosterWorldViewZU::LoadRoster(Character character, ObjectCallback callback) {
    SetCharacterPosition(RosterPosition, RosterRotation);
    LoadCarAssets(std::move(character), std::move(callback), true);
}

void RosterWorldViewZU::LoadPreRace(Character character, ObjectCallback callback) {
    SetCharacterPosition(PreRacePosition, PreRaceRotation);
    LoadCarAssets(std::move(character), std::move(callback), true);
}

// Copies the scales again first, so sizes changed on the view since the last load apply to the
// next kart. The position is relative to the parent, while the rotation is set in world space.
void RosterWorldViewZU::SetCharacterPosition(Engine::Vector3 position, Engine::Vector3 rotation) {
    CopyScales();
    Engine::Transform* turntable = Turntable();
    turntable->SetLocalPosition(position);
    turntable->SetRotation(Engine::Quaternion::Euler(rotation));
}

void RosterWorldViewZU::LoadCarAssets(Character character, ObjectCallback callback, bool allowInterruption) {
    // Must come first: it clears loadedCharacter and turns the camera off, both of which are set
    // again just below.
    UnloadCarAssets();
    EnableCamera(true);
    loadedCharacter = character;
    // Each load keeps its own number. If load 4 finishes after load 5 has begun, 4 no longer
    // equals loadCounter and OnCarLoaded knows it is late.
    const int load = ++loadCounter;
    StartRoutine(CarODBManager::Instance()->LoadCarAndPartsCo(
                     character, false, nullptr,
                     [this, load, allowInterruption, callback = std::move(callback)](
                         const Character& loaded, const std::vector<Engine::GameObject*>& objects) {
                         OnCarLoaded(load, allowInterruption, loaded, objects, callback);
                     }),
                 "LoadCarAssets");
}

// The first object is the kart itself; an empty list or a null first entry means there is no kart
// to show.
void RosterWorldViewZU::OnCarLoaded(int load, bool allowInterruption, const Character& character,
                                    const std::vector<Engine::GameObject*>& objects,
                                    const ObjectCallback& callback) {
    Engine::GameObject* model = objects.empty() ? nullptr : objects.front();
    // The number alone is not enough: unloading leaves loadCounter as it is but clears
    // loadedCharacter, so a kart that arrives after the stand was left is recognised by its
    // character.
    const bool overtaken = load != loadCounter || loadedCharacter != character;
    // The callback is not run on this path, so callers must not wait for it.
    if ((allowInterruption && overtaken) || !model) {
        // Overtaken, or a kart that cannot be had: nothing of it is shown.
        // The driver and parts hang under the kart and go with it.
        for (Engine::GameObject* object : objects) {
            // Destroys the kart and whatever is not directly under it, so nothing is destroyed
            // both by itself and along with its parent. Without a kart, each remaining object has
            // to be destroyed separately.
            if (object && (object == model || !model || object->transform()->parent() != model->transform())) {
                Engine::Object::Destroy(object);
            }
        }
        return;
    }
    if (loadedVehicleParent) {
        // A main-menu kart placed over a later load's: the stand shows one kart at a time.
        Engine::Object::Destroy(loadedVehicleParent->gameObject());
        loadedVehicleParent.Reset();
    }
    loadedCarModel.Reset(model);
    ZUProto::FrontEndRacingGameVehicle* carrier =
        TurntableKart::Place(Turntable(), character, objects, ParentVehiclePrefab.Get(), "FrontEndVehicle",
                             carOverrideController.Get(), charOverrideController.Get());
    loadedVehicleParent.Reset(carrier);
    LogShownKart(character, *carrier);
    // Set only once a kart is on the stand; it tells the next UnloadCarAssets that there are
    // bundles to release.
    anyODBsLoaded = true;
    if (callback) {
        // Runs last, so the receiver finds the kart already placed and the view's references up to
        // date.
        callback(loadedCarModel.Get());
    }
}

void RosterWorldViewZU::LogShownKart(const Character& character,
                                     const ZUProto::FrontEndRacingGameVehicle& carrier) {
    // The parts the carrier fits onto the kart when it starts, in a fixed order.
    Engine::Journey::Log("stand kart " + (character ? character->ID : std::string("none")) +
                         " parts=" + TurntableKart::FittedPartKinds(carrier));
    if (character && character->EquipedSkinVisual) {
        Engine::Journey::Log("stand look " + character->ID + " " + character->EquipedSkinVisual->ID());
    }
}

// Can be called repeatedly: a second call finds the references empty and the flag down, and merely
// turns the camera off again. The kart is given up before its bundles are released.
void RosterWorldViewZU::UnloadCarAssets() {
    if (loadedVehicleParent) {
        Engine::Object::Destroy(loadedVehicleParent->gameObject());
    }
    loadedVehicleParent.Reset();
    loadedCarModel.Reset();
    // Also marks any load still running as overtaken, since OnCarLoaded compares against this.
    loadedCharacter = nullptr;
    if (anyODBsLoaded) {
        TurntableKart::ReleaseBundles();
        anyODBsLoaded = false;
    }
    EnableCamera(false);
}

// Raises the flag first, so the bundles are released even if no kart was ever placed.
void RosterWorldViewZU::ForceUnloadCarAssets() {
    anyODBsLoaded = true;
    UnloadCarAssets();
}

void RosterWorldViewZU::EnableCamera(bool enable) {
    if (rosterCamera) {
        rosterCamera->SetEnabled(enable);
    }
}

// Reads the copy made in Awake, so before that, or without a camera, the depth is 0 and setting it
// has no effect.
float RosterWorldViewZU::GetCameraDepth() {
    return _camera ? _camera->depth : 0.0f;
}

void RosterWorldViewZU::SetCameraDepth(float depth) {
    if (_camera) {
        _camera->depth = depth;
    }
}
