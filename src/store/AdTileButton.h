// The button of an advert tile: found on the tile's object when the template did not set it, and
// live or faded with its canvas group.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "ui/lists/UIUtils.h"

namespace AdTileButton {

inline void Find(Engine::GameObject* tile, Engine::Ref<Engine::Button>& button, Engine::Ref<Engine::CanvasGroup>& group) {
    if (!button) {
        button.Reset(tile->GetComponent<Engine::Button>());
    }
    if (!group) {
        group.Reset(tile->GetComponent<Engine::CanvasGroup>());
    }
}

inline void Enable(const Engine::Ref<Engine::Button>& button, const Engine::Ref<Engine::CanvasGroup>& group, bool b) {
    UIUtils::SetInteractable(button, b);
    if (group) {
        group->SetAlpha(b ? 1.0f : 0.5f);
    }
}

} // namespace AdTileButton
