// The screen manager's tutorial trigger check, run after every push and pop.
#include <string>

#include "engine/util/Log.h"
#include "engine/objects/Routine.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

namespace {

bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}

} // namespace

void UIManager::StartTutorialTriggerCheck_Sequence(const std::string& _targetScreenName) {
    if (coTutorialTriggerCheck) {
        StopRoutine(coTutorialTriggerCheck);
    }
    coTutorialTriggerCheck =
        StartRoutine(TutorialTriggerCheckRoutine(_targetScreenName), "TutorialTriggerCheck");
}

Engine::Routine UIManager::TutorialTriggerCheckRoutine(std::string targetScreenName) {
    co_await Engine::NextFrame{};
    for (int frame = 0;; ++frame) {
        UIScreen* top = TopScreen();
        const bool settled = top && top->m_PrefabShortName == targetScreenName && !Playing(top->IntroTween) &&
                             !Playing(top->FocusTween) && !Playing(top->OutroTween) &&
                             !Playing(top->LostFocusTween) && !TutorialController::IsAnyTutorialActive() &&
                             !bMenuRecoveryInProgress;
        if (settled) {
            break;
        }
        if (frame >= kTutorialTriggerCheckMaxFrames) {
            Engine::Debug::LogWarning("Tutorial trigger check for '" + targetScreenName + "' gave up after " +
                                      std::to_string(frame) + " frames");
            coTutorialTriggerCheck = {};
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    coTutorialTriggerCheck = {};
    TutorialModuleController::CheckTrigger(targetScreenName);
}
