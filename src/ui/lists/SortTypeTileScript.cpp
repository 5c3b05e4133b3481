/*
 * Passes a sort tile's button events to callbacks set by its owner, and switches between its two
 * backgrounds.
 */
#include "ui/lists/SortTypeTileScript.h"

#include "engine/objects/Methods.h"

namespace {
// Exists for its side effect: the initialiser registers both handlers under their names during
// static initialisation.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<SortTypeTileScript>("OnClick", &SortTypeTileScript::OnClick);
    Engine::Methods::Register<SortTypeTileScript>("OnPlayAudio", &SortTypeTileScript::OnPlayAudio);
    return true;
}();
} // namespace

void SortTypeTileScript::SetSelected(bool selected) {
    if (Engine::GameObject* bg = SelectedBG.Get()) {
        bg->SetActive(selected);
    }
    if (Engine::GameObject* bg = DefaultBG.Get()) {
        bg->SetActive(!selected);
    }
}

// Leaves the backgrounds alone; they change only through SetSelected.
void SortTypeTileScript::OnClick() {
    if (OnClickCallback) {
        OnClickCallback(ButtonIndex);
    }
}

void SortTypeTileScript::OnPlayAudio() {
    if (OnClickAudioCallback) {
        OnClickAudioCallback();
    }
}
