#include "modes/racing/racers/RacingCarModelScript.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

void RacingCarModelScript::SetupCar(std::shared_ptr<CharacterItem> character,
                                    const std::vector<Engine::GameObject*>& objects) {
    characterItem = std::move(character);
    if (objects.size() < 2 || !objects[0] || !objects[1]) {
        return;
    }
    Engine::GameObject* car = objects[0];
    Engine::GameObject* driver = objects[1];
    // The kart's and the parts' own clips go onto their animators' controllers.
    for (Engine::GameObject* object : objects) {
        for (CarAnimPackage* package : object ? object->GetComponentsInChildren<CarAnimPackage>(true)
                                              : std::vector<CarAnimPackage*>{}) {
            if (auto* animator = package->GetComponent<Engine::Animator>()) {
                package->ApplyTo(*animator);
            }
        }
    }
    auto* references = car->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true);
    if (!references) {
        return;
    }
    references->SetCharacterAnimator(driver->GetComponentInChildren<Engine::Animator>(true));
    if (Engine::Transform* spawn = references->CharacterSpawnPoint.Get()) {
        Engine::Transform* t = driver->transform();
        t->SetParent(spawn, false);
        t->SetLocalScale({0.01f, 0.01f, 0.01f});
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
    }
}
