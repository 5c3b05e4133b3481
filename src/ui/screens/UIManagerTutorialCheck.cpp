// The screen manager's tutorial trigger check, run after every push and pop.
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

namespace {

bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}

UIManager::ScreenTriggerHook& TriggerHook() {
    static UIManager::ScreenTriggerHook hook;
    return hook;
}

} // namespace

void UIManager::SetScreenTriggerHook(ScreenTriggerHook hook) {
    TriggerHook() = std::move(hook);
}

void UIManager::StartTutorialTriggerCheck_Sequence(const std::string& _targetScreenName) {
    if (coTutorialTriggerCheck) {
        StopRoutine(coTutorialTriggerCheck);
    }
    coTutorialTriggerCheck =
        StartRoutine(TutorialTriggerCheckRoutine(_targetScreenName), "TutorialTriggerCheck");
}

Engine::Routine UIManager::TutorialTriggerCheckRoutine(std::string targetScreenName) {
    co_await Engine::NextFrame{};
    // No time-out: a tutorial step may hold the screen for as long as the player takes, and the
    // wait cannot pile up, as the next push or pop replaces it.
    for (;;) {
        UIScreen* top = TopScreen();
        const bool settled = top && top->m_PrefabShortName == targetScreenName && !Playing(top->IntroTween) &&
                             !Playing(top->FocusTween) && !Playing(top->OutroTween) &&
                             !Playing(top->LostFocusTween) &&
                             !ScreenChrome::Current().IsAnyTutorialActive() && !bMenuRecoveryInProgress &&
                             !ScreenChrome::Current().IsDeepLinkJumpActive();
        if (settled) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    // On the home screen a daily reward waiting in the notices goes first: the check waits while
    // the last reading held one.
    if (TopScreen() && TopScreen()->m_PrefabShortName == kMainMenuRoot) {
        bool dailyReward = ScreenChrome::Current().HoldsDailyRewardNotice();
        co_await Engine::NextFrame{};
        while (dailyReward) {
            dailyReward = ScreenChrome::Current().HoldsDailyRewardNotice();
            co_await Engine::NextFrame{};
        }
    }
    coTutorialTriggerCheck = {};
    if (const ScreenTriggerHook& hook = TriggerHook()) {
        hook(targetScreenName);
    }
}
