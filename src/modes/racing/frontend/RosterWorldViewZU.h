// The front end's kart stand: a turntable with its own camera, the stand's background and
// effects, and the kart on show. The screens do not talk to it: they raise the kart bundle
// manager's enter and exit hooks, and the stand, subscribed to them, places the turntable for the
// screen, loads the racer's kart with driver and parts, and drops it again.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/CarODBManager.h"

namespace Engine {
class Animator;
class Camera;
class GameObject;
class Transform;
} // namespace Engine
namespace ZUProto {
class FrontEndRacingGameVehicle;
}
class CharacterItem;
class KartStandParticleController;

class RosterWorldViewZU : public Engine::Behaviour {
public:
    using Character = CarODBManager::Character;
    using ObjectCallback = CarODBManager::ObjectCallback;

    // The turntable.
    Engine::Ref<Engine::Transform> carSpawnPoint;
    Engine::Ref<Engine::Camera> rosterCamera;
    // The kart's and the driver's controllers the shown kart is assembled with.
    Engine::Ref<Engine::Animator> carOverrideController, charOverrideController;
    // The carrier of the shown kart; none makes a plain one.
    Engine::Ref<ZUProto::FrontEndRacingGameVehicle> ParentVehiclePrefab;
    // The stand's effects; none makes a plain one.
    Engine::Ref<KartStandParticleController> kartStandParticlesPrefab;

    // Turntable local position and Euler rotation per screen.
    Engine::Vector3 MainMenuPosition, MainMenuRotation, RosterPosition, RosterRotation, PreRacePosition,
        PreRaceRotation;
    // Display scale per kart size.
    Engine::Vector3 XSmallScale{1, 1, 1}, SmallScale{1, 1, 1}, MediumScale{1, 1, 1}, LargeScale{1, 1, 1},
        XLargeScale{1, 1, 1}, RaceSceneDisplayScale{1, 1, 1};
    // Copies of the six scales, read by the front-end kart.
    static inline Engine::Vector3 Scale_Vector_XSmall{1, 1, 1}, Scale_Vector_Small{1, 1, 1},
        Scale_Vector_Medium{1, 1, 1}, Scale_Vector_Large{1, 1, 1}, Scale_Vector_XLarge{1, 1, 1},
        Scale_Vector_RaceSceneDisplay{1, 1, 1};

    // The racer being shown or loaded.
    Character loadedCharacter;
    Engine::Ref<Engine::GameObject> loadedCarModel;
    // The carrier of the shown kart; the roster screens play its celebrations.
    static inline Engine::Ref<ZUProto::FrontEndRacingGameVehicle> loadedVehicleParent;
    static inline Engine::Ref<Engine::Transform> CarSpawnPoint;
    static inline Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::GameObject> rosterBG;
    // A kart has been placed since the bundles were last released.
    bool anyODBsLoaded = false;
    // Loads started; a load that finds it moved on was overtaken.
    int loadCounter = 0;

    // The stand of the front-end scene: turntable and camera on the layer "Roster_World".
    static RosterWorldViewZU* Build();

    void LoadMainMenu(Character character, ObjectCallback callback);
    void LoadRoster(Character character, ObjectCallback callback);
    void LoadPreRace(Character character, ObjectCallback callback);
    void UnloadCarAssets();

    void LoadCarAssets(Character character, ObjectCallback callback, bool allowInterruption);
    // Drops the kart and always releases the bundles.
    void ForceUnloadCarAssets();
    void EnableCamera(bool enable);
    void SetCharacterPosition(Engine::Vector3 position, Engine::Vector3 rotation);
    // Once per stand: the background of that name ("gameplay_stand" for none) and the effects.
    void LoadRosterBG(const std::string& bgName);

    Engine::Camera* RosterCamera() const { return rosterCamera.Get(); }
    // The stand camera's depth (0 without a stand); the character details popup raises it.
    static float GetCameraDepth();
    static void SetCameraDepth(float depth);

    void Awake() override;
    void OnDestroy() override;

private:
    void CopyScales() const;
    Engine::Transform* Turntable();
    void OnCarLoaded(int load, bool allowInterruption, const Character& character,
                     const std::vector<Engine::GameObject*>& objects, const ObjectCallback& callback);
    // The journey line of a kart placed on the stand: its racer and the parts it carries.
    static void LogShownKart(const Character& character, const ZUProto::FrontEndRacingGameVehicle& carrier);
    Engine::SubscriptionToken tokens_[6] = {};
    // The background has been asked for: it and the effects are made once per stand, even while
    // the background is still on its way.
    bool rosterBGRequested_ = false;
};
