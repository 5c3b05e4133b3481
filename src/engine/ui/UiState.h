// Registries of the UI system that belong to the running engine runtime (engine-internal).
//
// The state is owned by its subscription to the runtime's render stage, so it goes away with the
// runtime and a new runtime (a new test world) starts with empty registries.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/objects/Object.h"

namespace Engine {
class Canvas;
class CanvasScaler;
class BaseRaycaster;
class EventSystem;
class RectTransform;
class GameObject;
} // namespace Engine

namespace Engine::detail {

// A root canvas as the frame's canvas pass drives it, with everything that pass reads and writes
// as it stood after the last drive: while all of it stays the same there is nothing to redo.
constexpr std::size_t kDrivenBySize = 48;

struct RootCanvas {
    Ref<Canvas> canvas;
    Ref<CanvasScaler> scaler; // the enabled scaler on its object, if any
    const void* camera = nullptr;
    std::array<float, kDrivenBySize> drivenBy{};
    bool driven = false;
};

struct UiState {
    std::vector<Canvas*> canvases; // enabled canvases, in the order they were enabled
    // The root canvases among them, found again when a canvas or scaler is enabled or disabled
    // (canvasVersion) or an object moved in the hierarchy (the runtime's hierarchy version).
    std::vector<RootCanvas> rootCanvases;
    std::uint64_t canvasVersion = 0;
    std::uint64_t rootsFoundAtCanvas = ~std::uint64_t(0);
    std::uint64_t rootsFoundAtHierarchy = ~std::uint64_t(0);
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
