/*
 * Start looks up the cloth and, if there is one, runs a routine that switches it off, waits
 * frame_count frames and switches it on.
 */
#include "characters/animation/ClothDelayScript.h"

#include "engine/components/Cloth.h"
#include "engine/objects/GameObject.h"

namespace OrvCore {

void ClothDelayScript::Start() {
    cloth_component = gameObject()->GetComponent<Engine::Cloth>();
    if (cloth_component.Get()) {
        StartRoutine(Delay());
    }
}

Engine::Routine ClothDelayScript::Delay() {
    cloth_component.Get()->SetEnabled(false);
    for (int i = 0; i < frame_count; ++i) {
        co_await Engine::NextFrame();
    }
    // The reference is read again because the cloth may be gone after the wait.
    if (Engine::Cloth* cloth = cloth_component.Get()) {
        cloth->SetEnabled(true);
    }
}

} // namespace OrvCore
