// Registries of the UI system that belong to the running engine runtime (engine-internal).
//
// The state is owned by its subscription to the runtime's render stage, so it goes away with the
// runtime and a new runtime (a new test world) starts with empty registries.
#pragma once
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {
class Canvas;
class BaseRaycaster;
class EventSystem;
class RectTransform;
class GameObject;
} // namespace Engine

namespace Engine::detail {

struct UiState {
    std::vector<Canvas*> canvases;          // enabled canvases, in the order they were enabled
    std::vector<BaseRaycaster*> raycasters; // enabled raycasters
    std::vector<EventSystem*> eventSystems; // enabled event systems; the first is current
    std::vector<Ref<RectTransform>> pendingLayout;
    bool rebuildingLayout = false;
    RectTransform* rebuildRoot = nullptr; // the root the running layout pass works on

    // The live state, created on first use; nullptr when no runtime is running.
    static UiState* Get();
};

// Whether a comes before b in hierarchy order (scenes in load order, then depth-first).
bool HierarchyBefore(const GameObject* a, const GameObject* b);

template <class T> void EraseValue(std::vector<T*>& list, const T* value) {
    std::erase(list, value);
}

} // namespace Engine::detail
