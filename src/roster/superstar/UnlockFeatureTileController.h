// One tile of the row of features that a superstar's next rarity unlocks, shown during the
// evolution presentation: the feature's icon, how many of it there are (a badge when more than
// one) and what a tap on it does, if anything.
#pragma once
#include <functional>
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

class UnlockFeatureTileController : public Engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "Roster/UnlockFeatureTile";
    // The clip the tile's pop-in plays.
    static constexpr const char* kShowSound = "SFX_Evo_UnlockFeature";

    Engine::Ref<Engine::TextLabel> Stack;
    Engine::Ref<Engine::GameObject> goStack;
    Engine::Ref<Engine::GameObject> lvlUpIndicator;
    Engine::Ref<UITweenController> showEvoTween;
    Engine::Ref<Engine::Image> Icon;
    std::function<void()> mOnClick;

    // The icon (hidden without a sprite), the count with its badge only above one, and the action
    // a tap runs (none: a tap does nothing).
    void Populate(std::shared_ptr<Engine::Sprite> sprite, int count, std::function<void()> onClick);
    // The tile's button.
    void OnClick();
    // The tile's pop-in with its sound.
    void ShowForEvo();

    // The tile's template: a square with the icon, the count badge and the pop-in.
    static void RegisterTemplate();
};
