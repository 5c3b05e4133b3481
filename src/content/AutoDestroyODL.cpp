/*
 * Couples a sprite to a target object: StoreSP sets up the pair and Update polls for either one
 * going.
 */
#include "content/AutoDestroyODL.h"

#include <utility>

#include "engine/ui/Graphic.h"

namespace OrvCore {

void AutoDestroyODL::StoreSP(std::shared_ptr<Engine::Sprite> sprite, Engine::GameObject* target) {
    if (Sp && Sp != sprite) {
        Sp.reset();
    }
    Sp = std::move(sprite);
    targetObj.Reset(target);
    haveTarget = bool(targetObj) && Sp != nullptr;
    if (!haveTarget) {
        Sp.reset();
        Engine::Object::DestroyImmediate(this);
    }
}

void AutoDestroyODL::Update() {
    // haveTarget stays false until StoreSP succeeds, so a newly added component is not destroyed
    // while it waits.
    if (haveTarget && (!targetObj || !Sp)) {
        haveTarget = false;
        Sp.reset();
        Engine::Object::Destroy(this);
    }
}

} // namespace OrvCore
