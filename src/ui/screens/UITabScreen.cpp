/*
 * Plays a tab page's intro and outro tweens, or goes straight to what follows them when the page
 * has none.
 */
#include "ui/screens/UITabScreen.h"

#include "engine/objects/GameObject.h"
#include "ui/tweens/UITweenController.h"

void UITabScreen::Intro() {
    if (!introTween) {
        OnIntroFinished();
        return;
    }
    Engine::Ref<UITabScreen> self(this);
    introTween->PlayWithCallback(
        [self] {
            if (self) {
                self->OnIntroFinished();
            }
        },
        true);
}

void UITabScreen::Outro(std::function<void()> onFinished) {
    Engine::Ref<UITabScreen> self(this);
    auto finish = [self, onFinished = std::move(onFinished)] {
        if (onFinished) {
            onFinished();
        }
        // The caller's callback runs first and may destroy the page, so self is tested only after
        // it; Cleanup comes before Destroy, while the page is still whole.
        if (self) {
            self->Cleanup();
            Engine::Object::Destroy(self->gameObject());
        }
    };
    if (!outroTween) {
        finish();
        return;
    }
    outroTween->PlayWithCallback(std::move(finish), true);
}

bool UITabScreen::AnyTweenPlaying() const {
    return (introTween && introTween->AnyTweenPlaying()) || (outroTween && outroTween->AnyTweenPlaying());
}
