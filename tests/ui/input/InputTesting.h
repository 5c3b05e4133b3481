// Shared pieces of the input tests: a recorder of pointer events and a switch of the world's
// event system to the game's input module.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/OrvTouchInputModule.h"

namespace InputTest {

struct PointerLog : Engine::Behaviour,
                    Engine::IPointerDownHandler,
                    Engine::IPointerUpHandler,
                    Engine::IPointerClickHandler {
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    std::vector<int> clickCounts;
    void Clear() {
        downs = ups = clicks = 0;
        clickCounts.clear();
    }
    void OnPointerDown(Engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(Engine::PointerEventData&) override { ++ups; }
    void OnPointerClick(Engine::PointerEventData& e) override {
        ++clicks;
        clickCounts.push_back(e.clickCount);
    }
};

// Disables the standalone module of the current event system and adds the game's module.
inline OrvTouchInputModule* UseGameInputModule() {
    Engine::EventSystem* es = Engine::EventSystem::current();
    for (auto* module : es->gameObject()->GetComponents<Engine::StandaloneInputModule>()) {
        module->SetEnabled(false);
    }
    return es->gameObject()->AddComponent<OrvTouchInputModule>();
}

} // namespace InputTest
