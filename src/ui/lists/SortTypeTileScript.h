// One tile of a sort menu: its name, its index among the menu's buttons, and the two backgrounds
// that show whether it is the chosen sort.
#pragma once
#include <functional>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "ui/text/OrvRichGlyphLabel.h"

class SortTypeTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> SortName;
    int ButtonIndex = -1;
    Engine::Ref<Engine::GameObject> DefaultBG;
    Engine::Ref<Engine::GameObject> SelectedBG;
    std::function<void(int)> OnClickCallback;
    std::function<void()> OnClickAudioCallback;

    // Shows SelectedBG and hides DefaultBG, or the reverse.
    void SetSelected(bool selected);
    // The tile's button calls these by name.
    void OnClick();
    void OnPlayAudio();
};
