/*
 * Assembles one kart from separately loaded car, driver and part objects, and makes the animators
 * whose clips can serve as its controllers. SetupCar works in layers: controller clips are copied
 * in first, the clips of the packages go over them, and only then is the driver attached to the
 * car. The order matters, because a later layer replaces clips of an earlier one.
 */
#include "modes/racing/racers/RacingCarModelScript.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "content/AnimationPackages.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace {
// The animator's own copy of a controller: its clip overrides (and its base clips when the
// animator has none), so that a package loaded afterwards changes this animator only.
void TakeControllerCopy(Engine::Animator& animator, const Engine::Animator* controller) {
    if (!controller) {
        return;
    }
    // Base clips that the animator already has are kept; the overrides below are copied in either
    // case.
    if (animator.baseClips.empty()) {
        animator.baseClips = controller->baseClips;
    }
    for (const auto& [base, clip] : controller->clipOverrides()) {
        animator.OverrideClip(base, clip);
    }
}
} // namespace

RacingCarModelScript::Controllers RacingCarModelScript::MakeControllers(Engine::Transform* parent) {
    Engine::GameObject* holder = Engine::GameObject::Create("Controllers", parent);
    Controllers made;
    made.car =
        Engine::GameObject::Create("KartController", holder->transform())->AddComponent<Engine::Animator>();
    made.car->baseClips = {"stand", "drive", "dash_start", "dash_loop", "dash_end"};
    made.driver =
        Engine::GameObject::Create("DriverController", holder->transform())->AddComponent<Engine::Animator>();
    // Switching off the holder covers both children, so the two animators carry clips without
    // being active in the scene.
    holder->SetActive(false);
    return made;
}

void RacingCarModelScript::SetupCar(std::shared_ptr<CharacterItem> character,
                                    const std::vector<Engine::GameObject*>& objects,
                                    const Engine::Animator* carController,
                                    const Engine::Animator* charController) {
    // Stored before the check below, so the character is set even when the objects are too few to
    // build a kart.
    characterItem = std::move(character);
    // Only the car and the driver are required; later entries may be null and are passed over.
    if (objects.size() < 2 || !objects[0] || !objects[1]) {
        return;
    }
    Engine::GameObject* car = objects[0];
    Engine::GameObject* driver = objects[1];
    auto* references = car->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true);
    // Without references, or with no animator set in them, the car takes no controller copy, yet
    // the driver and the parts still do.
    if (Engine::Animator* carAnimator = references ? references->CarAnimator.Get() : nullptr) {
        TakeControllerCopy(*carAnimator, carController);
    }
    if (auto* driverAnimator = driver->GetComponentInChildren<Engine::Animator>(true)) {
        TakeControllerCopy(*driverAnimator, charController);
        // The driver's own clips go onto its copy, after the controller's.
        if (auto* package = driverAnimator->GetComponent<CharAnimPackage>()) {
            package->LoadAnimationPackage(*driverAnimator);
        }
    }
    for (std::size_t i = 2; i < objects.size(); ++i) {
        for (Engine::Animator* partAnimator :
             objects[i] ? objects[i]->GetComponentsInChildren<Engine::Animator>(true)
                        : std::vector<Engine::Animator*>{}) {
            TakeControllerCopy(*partAnimator, carController);
        }
    }
    // The kart's and the parts' own clips go onto their animators' controllers.
    for (Engine::GameObject* object : objects) {
        // Runs while the driver is not yet attached by this call. Were it parented to the car
        // first, the search through the car's children would reach the driver's packages as well.
        for (CarAnimPackage* package : object ? object->GetComponentsInChildren<CarAnimPackage>(true)
                                              : std::vector<CarAnimPackage*>{}) {
            if (auto* animator = package->GetComponent<Engine::Animator>()) {
                package->ApplyTo(*animator);
            }
        }
    }
    // A car without references has its clips by now; what it misses is the character animator and
    // the driver's seat.
    if (!references) {
        return;
    }
    references->SetCharacterAnimator(driver->GetComponentInChildren<Engine::Animator>(true));
    if (Engine::Transform* spawn = references->CharacterSpawnPoint.Get()) {
        Engine::Transform* t = driver->transform();
        // Parented first, so that the local values below are measured from the spawn point. At a
        // spawn point of scale 1, a driver 180 units tall ends up 1.8 units tall.
        t->SetParent(spawn, false);
        t->SetLocalScale({0.01f, 0.01f, 0.01f});
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
    }
}
