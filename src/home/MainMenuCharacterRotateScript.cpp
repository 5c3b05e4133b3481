/*
 * Turns the kart stand as a finger drags over it: each drag event multiplies a small turn into the
 * stand's local rotation and keeps the resulting angles, which the end of the drag writes to the
 * journey log.
 */
#include "home/MainMenuCharacterRotateScript.h"

#include <cmath>
#include <string>

#include "characters/CharacterItem.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "home/MainMenuController.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"

float MainMenuCharacterRotateScript::TurnFor(Engine::Vector2 delta) const {
    const float length = delta.magnitude();
    // The negated test also catches a NaN length, and a zero length would divide by zero below.
    if (!(length > 0) || !std::isfinite(length)) {
        return 0;
    }
    // With rotationSpeed 5, a delta of (3, 4) has length 5 and turns the stand by -3 degrees.
    return -(delta.x / length) * rotationSpeed;
}

Engine::Transform* MainMenuCharacterRotateScript::Stand() const {
    return stand ? stand.Get() : RosterWorldViewZU::CarSpawnPoint.Get();
}

void MainMenuCharacterRotateScript::OnDrag(Engine::PointerEventData& eventData) {
    Engine::Transform* t = Stand();
    if (!t) {
        return;
    }
    const float turn = TurnFor(eventData.delta);
    t->SetLocalRotation(t->localRotation() * Engine::Quaternion::AngleAxis(turn, Engine::Vector3::up()));
    modelRotation = t->localEulerAngles();
}

void MainMenuCharacterRotateScript::OnEndDrag(Engine::PointerEventData&) {
    if (!Stand()) {
        return;
    }
    const MainMenuController* home = MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
    const std::string racer = home && home->mStandCharacter ? home->mStandCharacter->ID : std::string("-");
    Engine::Journey::Log("stand turn " + racer + " " + Engine::Format("{0:F1}", modelRotation.y));
}
