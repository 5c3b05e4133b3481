/*
 * Delivers a contact to the target's components through SendMessage, with the payload wrapped in
 * std::any; a null target is skipped.
 */
#include "engine/Physics.h"

#include "engine/GameObject.h"

namespace Engine::Physics {

void SendCollision(GameObject* target, std::string_view message, const Collision& collision) {
    if (target) {
        target->SendMessage(message, std::any(collision));
    }
}

void SendTrigger(GameObject* target, std::string_view message, Collider* other) {
    if (target) {
        target->SendMessage(message, std::any(other));
    }
}

} // namespace Engine::Physics
