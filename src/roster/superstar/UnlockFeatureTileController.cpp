/*
 * Fills a feature tile and runs its stored tap action. Each Populate replaces the earlier icon,
 * count and action, and widgets that are not set are skipped.
 */
#include "roster/superstar/UnlockFeatureTileController.h"

#include <string>
#include <utility>

#include "engine/objects/Methods.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<UnlockFeatureTileController>("OnClick", &UnlockFeatureTileController::OnClick);
    return true;
}();

} // namespace

void UnlockFeatureTileController::Populate(std::shared_ptr<Engine::Sprite> sprite, int count,
                                           std::function<void()> onClick) {
    if (Icon) {
        // Tested before the next statement moves the sprite away and leaves this pointer null.
        Icon->gameObject()->SetActive(sprite != nullptr);
        Icon->SetSprite(std::move(sprite));
    }
    // A count of 1 hides the badge, though its text is still written.
    if (goStack) {
        goStack->SetActive(count > 1);
    }
    if (Stack) {
        Stack->SetText(std::to_string(count));
    }
    mOnClick = std::move(onClick);
}

void UnlockFeatureTileController::OnClick() {
    if (mOnClick) {
        mOnClick();
    }
}

void UnlockFeatureTileController::ShowForEvo() {
    if (showEvoTween) {
        showEvoTween->Play(true);
    }
}
