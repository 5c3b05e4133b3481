/*
 * Moves pictures of the player's characters along waypoint paths in the city and turns each
 * character's wheels to match. Starting a path creates a picture object and a camera rig; the rig
 * loads a character model and its camera draws into the texture the picture shows. From then on
 * the walk drives itself: a tween carries the picture to a waypoint, its completion turns the
 * rig's camera to the next heading, and the end of that turn starts the next tween. The waypoint
 * index links these steps, because it is advanced as soon as a tween starts. Stopping has to end
 * the tween, the rig and the pending routines together before the path can start afresh.
 */
#include "city/views/CityWalkers.h"

#include <cmath>
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/packages/ODBManager.h"
#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/Find.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"

namespace {
// Shared by the code that sets the walker's texture and by ShownPicture, which reads it back, so
// both must use the same property name.
constexpr const char* kMainTex = "_MainTex";
} // namespace

// --- the path ----------------------------------------------------------------------------------------

bool NPCWaypointNavigator::v3equal(Engine::Vector3 a, Engine::Vector3 b) {
    // Compares the squared length, so points closer than 0.1 units count as equal: a gap of 0.05
    // gives 0.0025 and matches, a gap of 0.2 gives 0.04 and does not.
    const Engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 0.01f;
}

// One missing waypoint rejects the whole path, since the position lookups dereference entries
// without a check of their own.
bool NPCWaypointNavigator::HasPath() const {
    if (waypoints.size() < 2) {
        return false;
    }
    for (const auto& point : waypoints) {
        if (!point) {
            return false;
        }
    }
    return true;
}

// Gives the start of the leg that ends at currentWaypoint. The loop runs over indexes 0 to size -
// 2, so with five waypoints 2 gives 1 and 0 wraps to 3. Index 4, which MoveToWaypoint can reach by
// skipping a waypoint, also gives 3.
int NPCWaypointNavigator::prevWaypoint() const {
    const int last = int(waypoints.size()) - 2;
    if (currentWaypoint > last) {
        return last;
    }
    const int prev = currentWaypoint - 1;
    return prev < 0 ? last : prev;
}

// Precondition: the path is valid and the index lies within the list; neither is checked here.
Engine::Vector3 NPCWaypointNavigator::WaypointPosition(int index) const {
    return waypoints[std::size_t(index)]->position();
}

// Derives the heading from the leg between prevWaypoint and currentWaypoint. Going from (0, 0) to
// (3, -2) is not left but is front, hence RF. Equal x counts as right and equal y as back.
TankOrientationType NPCWaypointNavigator::GetTankOrientation() const {
    const Engine::Vector3 prev = WaypointPosition(prevWaypoint());
    const Engine::Vector3 next = WaypointPosition(currentWaypoint);
    const bool left = prev.x > next.x;
    const bool front = prev.y > next.y;
    if (left) {
        return front ? TankOrientationType::LF : TankOrientationType::LB;
    }
    return front ? TankOrientationType::RF : TankOrientationType::RB;
}

void NPCWaypointNavigator::TriggerMoveTank() {
    if (!HasPath()) {
        Engine::Debug::LogWarning("NPCWaypointNavigator: a path needs two waypoints or more", this);
        return;
    }
    if (TankRenderTextureTr) {
        return; // one walker per path
    }
    // A walker shows one of the player's characters; with none there is nothing to show.
    if (SessionManager::HasInstance()) {
        const auto* collection = NPCCameraSet::myCollection();
        if (!collection || collection->empty()) {
            Engine::Debug::Log("NPCWaypointNavigator: no character to show, no walker", this);
            return;
        }
    }
    // Keeps a starting index that is already in range, so a walker can begin partway along its
    // path; anything else restarts at 0.
    if (currentWaypoint < 0 || currentWaypoint > int(waypoints.size()) - 2) {
        currentWaypoint = 0;
    }
    Engine::GameObject* picture = nullptr;
    if (NPCWorldView::HasInstance() && NPCWorldView::Instance()->TankViewRTPrefab) {
        picture = Engine::Instantiate(NPCWorldView::Instance()->TankViewRTPrefab.Get(), transform());
    } else {
        picture = Engine::GameObject::Create("CityWalker", transform());
    }
    picture->SetActive(true);
    // The picture starts one unit below its waypoint, which is outside v3equal's tolerance, so the
    // first leg is a short move up to that same waypoint.
    picture->transform()->SetPosition(WaypointPosition(currentWaypoint) + Engine::Vector3{0, -1, 0});
    TankRenderTextureTr.Reset(picture);
    if (NPCCameraSpaceController::HasInstance()) {
        AssociatedCameraSet.Reset(NPCCameraSpaceController::Instance()->SpawnCameraSet());
    }
    // The picture object shows what its own rig's camera draws of the model.
    if (AssociatedCameraSet) {
        if (std::shared_ptr<Engine::RenderTexture> drawn = AssociatedCameraSet->MakePicture()) {
            if (auto* quad = picture->GetComponentInChildren<Engine::SpriteQuad>(true)) {
                // A quad that has no material gets one first, so that there is something to hold
                // the texture.
                if (!quad->sharedMaterial()) {
                    quad->SetSharedMaterial(
                        std::make_shared<Engine::Material>(Engine::Shader::Find("Standard")));
                }
                quad->OwnMaterial()->SetTexture(kMainTex, drawn);
            }
        }
    }
    MoveToWaypoint();
}

std::shared_ptr<Engine::Texture> NPCWaypointNavigator::ShownPicture() const {
    const auto* quad =
        TankRenderTextureTr ? TankRenderTextureTr->GetComponentInChildren<Engine::SpriteQuad>(true) : nullptr;
    const auto material = quad ? quad->sharedMaterial() : nullptr;
    return material ? material->GetTexture(kMainTex) : nullptr;
}

// Starts one leg and returns at once; the tween's completion continues the walk through
// RotateTank. On entry currentWaypoint must be at most size - 2, because the step below may raise
// it by one before it is used as an index.
void NPCWaypointNavigator::MoveToWaypoint() {
    if (!TankRenderTextureTr || !HasPath()) {
        return;
    }
    Engine::Transform* picture = TankRenderTextureTr->transform();
    // A picture already standing on its target moves on to the following waypoint, which avoids a
    // leg of no length. This is also how a path of two waypoints gets from index 0 to index 1.
    if (v3equal(WaypointPosition(currentWaypoint), picture->position())) {
        ++currentWaypoint;
    }
    const Engine::Vector3 target = WaypointPosition(currentWaypoint);
    const float distance = (target - picture->position()).magnitude();
    const TankOrientationType heading = GetTankOrientation();
    // A walker heading down the screen is drawn with the street it leaves, else with the one it
    // enters, so that it passes in front of or behind the right buildings.
    const bool front = heading == TankOrientationType::RF || heading == TankOrientationType::LF;
    Engine::Transform* holder = waypoints[std::size_t(front ? prevWaypoint() : currentWaypoint)]->parent();
    picture->SetParent(holder, true);

    Engine::TweenArgs args;
    args.position = target;
    // Dividing by the rate keeps the speed the same on long and short legs: a distance of 6 at
    // rate 2 takes 3 seconds. A rate of zero or less gives a duration of 0 and avoids the
    // division.
    args.time = rate > 0 ? distance / float(rate) : 0.0f;
    args.easeType = Engine::EaseType::linear;
    Engine::Ref<NPCWaypointNavigator> self(this);
    // The tween runs on the picture, not on the navigator, so the callback checks that the
    // navigator still exists before using it.
    args.oncomplete = [self] {
        if (self) {
            self->RotateTank();
        }
    };
    Engine::Tween::MoveTo(TankRenderTextureTr.Get(), args);

    // Advanced now rather than on arrival, so that RotateTankCo reads the heading of the coming
    // leg. With five waypoints, the leg to index 3 raises the index to 4, which wraps to 0.
    ++currentWaypoint;
    if (currentWaypoint > int(waypoints.size()) - 2) {
        currentWaypoint = 0;
    }
}

void NPCWaypointNavigator::RotateTank() {
    // With no camera controller there is no turn to wait for, so the next leg begins straight
    // away.
    if (!NPCCameraSpaceController::HasInstance()) {
        MoveToWaypoint();
        return;
    }
    StartRoutine(RotateTankCo());
}

// Holds the picture at its waypoint until the camera has finished turning, then starts the next
// leg.
Engine::Routine NPCWaypointNavigator::RotateTankCo() {
    const TankOrientationType next = GetTankOrientation();
    if (AssociatedCameraSet) {
        co_await AssociatedCameraSet->RotateCam(next);
    }
    MoveToWaypoint();
}

// Can be called when no walker is running: each part is released only if present, and the path is
// reset either way.
void NPCWaypointNavigator::StopAndRemoveTank() {
    if (TankRenderTextureTr) {
        Engine::Tween::Stop(TankRenderTextureTr.Get());
        Destroy(TankRenderTextureTr.Get());
        TankRenderTextureTr.Reset();
    }
    if (AssociatedCameraSet) {
        AssociatedCameraSet->UnloadPrevTank();
        Destroy(AssociatedCameraSet->gameObject());
        AssociatedCameraSet.Reset();
    }
    // Ends a turn still in progress. Otherwise its closing MoveToWaypoint could start an extra leg
    // on a walker that was started again in the meantime.
    StopAllRoutines();
    currentWaypoint = 0;
}

// --- the camera rigs ---------------------------------------------------------------------------------

const std::vector<std::shared_ptr<CharacterItem>>* NPCCameraSet::myCollection() {
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    return &PlayerInfoScript::Instance()->SaveData.ResourceData.Characters;
}

Engine::Camera* NPCCameraSet::TankCam() const {
    return TankCamParent ? TankCamParent->gameObject()->GetComponentInChildren<Engine::Camera>(true)
                         : nullptr;
}

// Creates the texture on the first call and returns the same one afterwards, unless the camera has
// been pointed at another target. Returns null when the rig has no camera, and the walker's quad
// is then left as it was.
std::shared_ptr<Engine::RenderTexture> NPCCameraSet::MakePicture() {
    Engine::Camera* camera = TankCam();
    if (!camera) {
        return nullptr;
    }
    // Each walker needs its own picture: rigs copied from one template would otherwise share one.
    if (!ownPicture_ || camera->targetTexture != ownPicture_) {
        ownPicture_ = std::make_shared<Engine::RenderTexture>(NPCWaypointNavigator::kPictureSize,
                                                              NPCWaypointNavigator::kPictureSize);
        ownPicture_->name = "TankRT_" + std::to_string(GetInstanceID());
        camera->targetTexture = ownPicture_;
    }
    return ownPicture_;
}

void NPCCameraSet::SpawnTankObj() {
    StartRoutine(SpawnTankObjCo());
}

Engine::Routine NPCCameraSet::SpawnTankObjCo() {
    if (!SessionManager::HasInstance()) {
        co_return;
    }
    const auto* collection = myCollection();
    if (!collection || collection->empty()) {
        co_return;
    }
    // Wraps the index, also when the collection has shrunk since the last load: with three
    // characters, 3 becomes 0.
    if (tankId < 0 || tankId >= int(collection->size())) {
        tankId = 0;
    }
    currentTank = (*collection)[std::size_t(tankId)];
    // Shared with the loader, which fills it in during the wait; the model can still be null
    // afterwards.
    auto result = std::make_shared<ODBManager::LoadCharacterResult>();
    co_await ODBManager::Instance()->LoadCharacterModel(currentTank, result, TankSpawnPoint.Get(), nullptr, {});
    CityTankModel = result->model;
    // Added after loading, because the component's Start searches the model for wheels. The check
    // prevents a second copy, which would turn the same wheels twice.
    if (CityTankModel && !CityTankModel->gameObject()->GetComponent<NPCCityTankAnimOffset>()) {
        CityTankModel->gameObject()->AddComponent<NPCCityTankAnimOffset>();
    }
    ++tankId;
}

void NPCCameraSet::UnloadPrevTank() {
    if (CityTankModel) {
        Destroy(CityTankModel->gameObject());
        CityTankModel.Reset();
    }
}

// The wait is separate from the tween, so a turn of 0 degrees or a rig without a camera parent
// still takes the full time. currentType changes only at the end, as the next turn's angle is
// measured from it.
Engine::Routine NPCCameraSet::RotateCam(TankOrientationType next) {
    const float angle = NPCCameraSpaceController::GetRotationAngle(currentType, next);
    const float seconds = NPCCameraSpaceController::HasInstance() ? NPCCameraSpaceController::Instance()->rotTime : 3.0f;
    if (TankCamParent) {
        Engine::TweenArgs args;
        args.amount = Engine::Vector3{0, angle, 0};
        args.time = seconds;
        args.easeType = Engine::EaseType::linear;
        Engine::Tween::RotateBy(TankCamParent->gameObject(), args);
    }
    co_await Engine::WaitForSeconds{seconds};
    currentType = next;
}

NPCCameraSet* NPCCameraSpaceController::SpawnCameraSet() {
    Engine::GameObject* copy = NPCCamSetPrefab ? Engine::Instantiate(NPCCamSetPrefab.Get(), transform())
                                       : Engine::GameObject::Create("NPCCameraSet", transform());
    copy->SetActive(true);
    NPCCameraSet* set = copy->GetComponent<NPCCameraSet>();
    if (!set) {
        set = copy->AddComponent<NPCCameraSet>();
    }
    // Loading runs as a routine, so the rig is returned before its model is necessarily there.
    set->SpawnTankObj();
    return set;
}

// Gives 0, 90 or -90. The LF and RF pair is settled first, so its sign does not depend on the
// enum's order; the remaining changes take their sign from that order.
float NPCCameraSpaceController::GetRotationAngle(TankOrientationType current, TankOrientationType next) {
    using T = TankOrientationType;
    if (current == T::LF && next == T::RF) {
        return 90;
    }
    if (current == T::RF && next == T::LF) {
        return -90;
    }
    if (current == next) {
        return 0;
    }
    return int(current) < int(next) ? -90.0f : 90.0f;
}

// --- the wheels --------------------------------------------------------------------------------------

float NPCCityTankAnimOffset::WheelTurnDegrees(float movementAlongX, float diameter) {
    // Distance over radius is the rolled angle in radians, and 57.29578 converts it to degrees:
    // 0.5 units on a wheel of diameter 1 gives 57.3 degrees. The absolute value makes the result
    // independent of direction, and the diameter must not be zero.
    return std::fabs(movementAlongX) / (diameter * 0.5f) * 57.29578f;
}

void NPCCityTankAnimOffset::Start() {
    tankNavigator.Reset(Engine::FindObjectOfType<NPCWaypointNavigator>());
    wheels.clear();
    // Walks the whole hierarchy with an explicit stack, since wheels may sit at any depth; a match
    // is a name that begins with the prefix.
    std::vector<Engine::Transform*> open{transform()};
    while (!open.empty()) {
        Engine::Transform* at = open.back();
        open.pop_back();
        for (Engine::Transform* child : at->children()) {
            if (child->gameObject()->name.rfind("Puppet_Wheel", 0) == 0) {
                wheels.emplace_back(child);
            }
            open.push_back(child);
        }
    }
    if (tankNavigator) {
        // Records the starting point so that the first Update does not take the distance from a
        // default position as movement.
        prevPosition = tankNavigator->transform()->position();
    }
}

void NPCCityTankAnimOffset::TurnWheels(float degrees) {
    if (degrees == 0) {
        return;
    }
    for (const auto& wheel : wheels) {
        if (wheel) {
            // Multiplying on the right turns the wheel about its own x axis, on top of the
            // rotation it already has.
            wheel->SetLocalRotation(wheel->localRotation() * Engine::Quaternion::Euler(degrees, 0, 0));
        }
    }
}

// Links model to picture through the rig: the rig above this model is matched with the navigator
// that holds it. Null means no such walker exists yet, and Update asks again on the next frame.
Engine::Transform* NPCCityTankAnimOffset::FindTravellingPicture() const {
    NPCCameraSet* set = GetComponentInParent<NPCCameraSet>(true);
    if (!set) {
        return nullptr;
    }
    for (NPCWaypointNavigator* navigator : Engine::FindObjectsOfType<NPCWaypointNavigator>()) {
        if (navigator->AssociatedCameraSet.Get() == set && navigator->TankRenderTextureTr) {
            return navigator->TankRenderTextureTr->transform();
        }
    }
    return nullptr;
}

void NPCCityTankAnimOffset::Update() {
    // The navigator object stays where the scene put it; only the walker's picture travels the
    // path. A model in a walker's rig turns its wheels by the distance that picture moves.
    if (!travellingPicture) {
        if (Engine::Transform* picture = FindTravellingPicture()) {
            travellingPicture.Reset(picture);
            // The first sighting only records the position; the wheels start turning from the next
            // frame's difference.
            prevPicturePosition = picture->position();
            return;
        }
    }
    if (travellingPicture) {
        const Engine::Vector3 now = travellingPicture->position();
        TurnWheels(WheelTurnDegrees((now - prevPicturePosition).magnitude(), wheelDiameter));
        prevPicturePosition = now;
        return;
    }
    if (!tankNavigator) {
        return;
    }
    const Engine::Vector3 now = tankNavigator->transform()->position();
    // The movement in the model's own axes: the inverse of its rotation applied to the world step.
    const Engine::Vector3 local = transform()->rotation().Inverse() * (now - prevPosition);
    TurnWheels(WheelTurnDegrees(local.x, wheelDiameter));
    prevPosition = now;
}

// --- the city's paths --------------------------------------------------------------------------------

namespace CityWalkers {

// Can be repeated: a navigator that already has a picture ignores the call.
void StartAll() {
    for (NPCWaypointNavigator* navigator : Engine::FindObjectsOfType<NPCWaypointNavigator>()) {
        navigator->TriggerMoveTank();
    }
}

void StopAll() {
    for (NPCWaypointNavigator* navigator : Engine::FindObjectsOfType<NPCWaypointNavigator>(true)) {
        navigator->StopAndRemoveTank();
    }
}

} // namespace CityWalkers
