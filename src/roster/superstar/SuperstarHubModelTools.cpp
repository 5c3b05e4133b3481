// The hub's model tools that the stand's own flow does not use: cloth switching, the developer
// kart swap and the promotion animation's inert overload.
#include "engine/components/Cloth.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "roster/superstar/RosterSuperstarHubController.h"

namespace {

// The initializer runs during static initialisation and puts the method in the registry under its
// name; the bool itself carries no information.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<RosterSuperstarHubController>(
        "Debug_TempReplaceModel", &RosterSuperstarHubController::Debug_TempReplaceModel);
    return true;
}();

} // namespace

// A null parent is ignored. Otherwise the same flag goes to each cloth component that the search
// from the parent's object returns.
void RosterSuperstarHubController::ActivateClothObject(Engine::Transform* parent, bool flag) {
    if (!parent) {
        return;
    }
    for (Engine::Cloth* cloth : parent->gameObject()->GetComponentsInChildren<Engine::Cloth>(true)) {
        cloth->SetEnabled(flag);
    }
}

// Clears the spawn point before looking the name up, so an unknown name or an unset vehicle prefab
// leaves the point empty.
void RosterSuperstarHubController::Debug_TempReplaceModel(const std::string& name) {
    Engine::Transform* point = spawnPoint.Get();
    if (!point) {
        return;
    }
    // Counting down keeps the indexes still to be visited valid even if a destroyed child leaves
    // the list at once: three children are taken as 2, 1, 0.
    for (int i = point->childCount() - 1; i >= 0; --i) {
        Engine::Object::Destroy(point->GetChild(i)->gameObject());
    }
    const Engine::GameObject* visuals = nullptr;
    // Unset entries are skipped, and the first prefab with the name wins over later duplicates.
    for (const auto& candidate : TempCarPrefabs) {
        if (candidate && candidate->name == name) {
            visuals = candidate.Get();
            break;
        }
    }
    if (!visuals || !ParentVehiclePrefab) {
        return;
    }
    // Hidden while the vehicle is put together, so it never shows half built.
    point->gameObject()->SetActive(false);
    // The chosen visuals become a child of this vehicle, so the local offset set on the vehicle
    // moves both together.
    Engine::GameObject* vehicle = Engine::Instantiate(ParentVehiclePrefab.Get(), point);
    vehicle->transform()->SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 1.3f));
    Engine::Instantiate(visuals, vehicle->transform())->SetActive(true);
    vehicle->SetActive(true);
    point->gameObject()->SetActive(true);
}

void RosterSuperstarHubController::PromoteAnimation(Engine::GameObject*,
                                                    const std::vector<Engine::GameObject*>&,
                                                    const std::vector<std::string>&, const std::vector<int>&,
                                                    int) {
    // Clearing the handle after the stop makes a repeated call do nothing.
    if (PromoteAnimationCo) {
        StopRoutine(PromoteAnimationCo);
        PromoteAnimationCo = {};
    }
}

Engine::Routine RosterSuperstarHubController::PromoteAnimationSeq(std::vector<int>,
                                                                  std::vector<Engine::GameObject*>) {
    // This statement makes the function a coroutine; the routine ends without ever waiting.
    co_return;
}
