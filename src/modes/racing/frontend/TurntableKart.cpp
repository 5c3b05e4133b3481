/*
 * Turns the objects loaded for a racer into one kart on a front-end turntable and lets the bundles
 * go again. Place parents the model to the turntable, has the model's script assemble driver and
 * parts, and only then gives the carrier the references found under the model. FittedPartKinds
 * reads a carrier that is already built. Releasing the bundles is a separate call, so the caller
 * chooses the moment, and nothing is remembered between calls.
 */
#include "modes/racing/frontend/TurntableKart.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "core/OrvUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/racers/RacingCarModelScript.h"

namespace TurntableKart {

namespace {
const Engine::Vector3 kCarrierOffset{0, 0, 1.3f};
}

ZUProto::FrontEndRacingGameVehicle* Place(Engine::Transform* turntable, const std::shared_ptr<CharacterItem>& character,
                                          const std::vector<Engine::GameObject*>& objects,
                                          const ZUProto::FrontEndRacingGameVehicle* prefab,
                                          const std::string& plainName,
                                          const Engine::Animator* carController,
                                          const Engine::Animator* charController) {
    Engine::GameObject* model = objects.empty() ? nullptr : objects.front();
    // Checked before anything is parented or created, so a failed load leaves the turntable as it
    // was.
    if (!model || !turntable) {
        return nullptr;
    }
    model->transform()->SetParent(turntable, false);
    // Parenting leaves layers alone, so the whole model is moved to the turntable's layer
    // explicitly.
    OrvCore::OrvUtils::SetLayerRecursive(model, turntable->gameObject()->layer);
    auto* script = model->GetComponent<RacingCarModelScript>();
    if (!script) {
        script = model->AddComponent<RacingCarModelScript>();
    }
    script->SetupCar(character, objects, carController, charController);
    ZUProto::FrontEndRacingGameVehicle* carrier = nullptr;
    if (prefab) {
        carrier = Engine::Instantiate(prefab, turntable);
    } else {
        Engine::GameObject* go = Engine::GameObject::Create(plainName, turntable);
        go->layer = turntable->gameObject()->layer;
        carrier = go->AddComponent<ZUProto::FrontEndRacingGameVehicle>();
    }
    // Has to follow SetupCar, which assembles the model these references are looked up in.
    carrier->InstantiateVisuals(model->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true), true);
    carrier->transform()->SetLocalPosition(kCarrierOffset);
    return carrier;
}

// An engine and wheels without an exhaust give "engine,wheels": the comma goes in only when a kind
// is already listed. A bare carrier gives an empty string.
std::string FittedPartKinds(const ZUProto::FrontEndRacingGameVehicle& carrier) {
    std::string parts;
    const std::pair<const char*, bool> found[] = {{"engine", bool(carrier.mEngine)},
                                                  {"exhaust", bool(carrier.mExhaust)},
                                                  {"wheels", bool(carrier.mWheels)}};
    for (const auto& [kind, present] : found) {
        if (present) {
            parts += (parts.empty() ? "" : ",") + std::string(kind);
        }
    }
    return parts;
}

void ReleaseBundles() {
    // The two managers are looked up independently, so one being absent does not keep the other
    // from unloading.
    if (CarODBManager* cars = CarODBManager::FindInstance()) {
        cars->UnloadCarODB();
        cars->UnloadCharODB();
    }
    if (PartsODBManager* parts = PartsODBManager::FindInstance()) {
        parts->UnloadCarPartsODB();
    }
}

} // namespace TurntableKart
