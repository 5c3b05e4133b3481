// Vehicles driving through the city's streets: each walker is a picture that travels along a
// loop of waypoints, showing one of the player's own characters from the side that matches its
// heading. The character's model stands in a separate model space, where a camera rig per walker
// turns around it at every corner; its wheels turn with the distance travelled.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/visuals/WrestlerModel.h"
#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

class CharacterItem;

// A walker's heading on the city plane: towards the left or right of the screen, and towards the
// front (down the screen) or the back.
enum class TankOrientationType { LF = 0, LB = 1, RB = 2, RF = 3 };

// The camera rig of one walker in the model space, with the model it shows.
class NPCCameraSet : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> TankSpawnPoint;
    Engine::Ref<Engine::Transform> TankCamParent;
    TankOrientationType currentType = TankOrientationType::LF;
    Engine::Ref<WrestlerModel> CityTankModel;
    int tankId = 0;
    std::shared_ptr<CharacterItem> currentTank;

    // The player's characters; none without a player data holder.
    static const std::vector<std::shared_ptr<CharacterItem>>* myCollection();
    // The rig's camera (the first one under TankCamParent), or nullptr.
    Engine::Camera* TankCam() const;
    // Gives the rig's camera a picture of its own to draw into, once; the picture it draws.
    std::shared_ptr<Engine::RenderTexture> MakePicture();
    void SpawnTankObj();
    Engine::Routine SpawnTankObjCo();
    void UnloadPrevTank();
    // Turns the rig towards the heading over the model space's turn time.
    Engine::Routine RotateCam(TankOrientationType next);

private:
    std::shared_ptr<Engine::RenderTexture> ownPicture_;
};

// One path through the streets, with the walker travelling it.
class NPCWaypointNavigator : public Engine::Behaviour {
public:
    // The side of the square picture a rig's camera draws a walker into, in pixels.
    static constexpr int kPictureSize = 256;

    // The path; the last entry closes the loop in the scene and is never a target itself.
    std::vector<Engine::Ref<Engine::Transform>> waypoints;
    int rate = 20; // world units per second
    int currentWaypoint = 0;
    Engine::Ref<Engine::GameObject> TankRenderTextureTr;
    Engine::Ref<NPCCameraSet> AssociatedCameraSet;

    int prevWaypoint() const;
    // The picture the walker's picture object shows (its rig's camera draws it), or none.
    std::shared_ptr<Engine::Texture> ShownPicture() const;
    // Places a walker's picture at the current waypoint and sends it off.
    void TriggerMoveTank();
    // The next leg; also the continuation after each turn.
    void MoveToWaypoint();
    // A leg has ended: the rig turns to the next heading, then the next leg starts.
    void RotateTank();
    TankOrientationType GetTankOrientation() const;
    void StopAndRemoveTank();
    bool IsMoving() const { return bool(TankRenderTextureTr); }
    static bool v3equal(Engine::Vector3 a, Engine::Vector3 b);

private:
    Engine::Routine RotateTankCo();
    Engine::Vector3 WaypointPosition(int index) const;
    bool HasPath() const;
};

// The model space the walkers' rigs live in.
class NPCCameraSpaceController : public OrvCore::Singleton<NPCCameraSpaceController> {
public:
    Engine::Ref<Engine::GameObject> NPCCamSetPrefab;
    float rotTime = 3; // seconds of one camera turn

    NPCCameraSet* SpawnCameraSet();
    // The rig's turn in degrees about the vertical axis from one heading to the next.
    static float GetRotationAngle(TankOrientationType current, TankOrientationType next);
};

// Holds the template of a walker's picture.
class NPCWorldView : public OrvCore::Singleton<NPCWorldView> {
public:
    Engine::Ref<Engine::GameObject> TankViewRTPrefab;
    void StartTanks() {}
    void StopTanks() {}
};

// Turns a walker model's wheels with the distance its walker travels.
class NPCCityTankAnimOffset : public Engine::Behaviour {
public:
    Engine::Ref<NPCWaypointNavigator> tankNavigator;
    std::vector<Engine::Ref<Engine::Transform>> wheels;
    Engine::Vector3 prevPosition{};
    float wheelDiameter = 0.68f;
    // The picture of the walker whose rig shows this model, once found; it is what travels.
    Engine::Ref<Engine::Transform> travellingPicture;
    Engine::Vector3 prevPicturePosition{};

    // The turn in degrees of a wheel of that diameter for a movement along the model's own x axis.
    static float WheelTurnDegrees(float movementAlongX, float diameter);
    void Start() override;
    void Update() override;

private:
    void TurnWheels(float degrees);
    // The picture of the path whose rig holds this model, or none outside a rig.
    Engine::Transform* FindTravellingPicture() const;
};

// A marker on a waypoint object (drawn in the scene editor only).
class NPCWaypoint : public Engine::Behaviour {};

namespace CityWalkers {
// Starts a walker on every path of the city scene that has none yet; without a character to show
// (a player whose collection is empty) no walker starts.
void StartAll();
// Removes every walker and its rig.
void StopAll();
} // namespace CityWalkers
