/*
 * Sets the mark's and the background's active state separately, includeBG applying whatever show
 * says, and then optionally plays the tween.
 */
#include "ui/widgets/ClearCheck.h"

void ClearCheck::SetCheckDisplay(bool show, bool includeBG, bool animateFirst) {
    if (Engine::GameObject* root = RootHolder.Get()) {
        root->SetActive(show);
    }
    if (Engine::GameObject* bg = BGFadeHolder.Get()) {
        bg->SetActive(includeBG);
    }
    if (animateFirst) {
        if (UITweenController* tween = CheckTween.Get()) {
            tween->Play();
        }
    }
}
