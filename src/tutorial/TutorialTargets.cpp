#include "tutorial/TutorialController.h"

#include <algorithm>

#include "engine/objects/Runtime.h"
#include "engine/ui/Selectable.h"

using namespace Engine;

std::vector<GameObject*> TutorialController::TryGetExpanders(GameObject* target) {
    std::vector<GameObject*> out;
    auto* button = target ? target->GetComponent<Button>() : nullptr;
    if (!button) {
        return out;
    }
    const auto& own = button->onClick.persistentCalls();
    for (Button* child : target->GetComponentsInChildren<Button>(true)) {
        if (child == button) {
            continue;
        }
        bool shares = std::any_of(child->onClick.persistentCalls().begin(),
                                  child->onClick.persistentCalls().end(), [&](const auto& call) {
                                      return std::any_of(own.begin(), own.end(), [&](const auto& mine) {
                                          return mine.target.Get() &&
                                                 mine.target.Get() == call.target.Get() &&
                                                 mine.methodName == call.methodName;
                                      });
                                  });
        if (shares && std::find(out.begin(), out.end(), child->gameObject()) == out.end()) {
            out.push_back(child->gameObject());
        }
    }
    return out;
}

bool TutorialController::IsRestrictingOnPointerClick(bool dragging, GameObject* clicked) {
    if (dragging) {
        return true;
    }
    if (!GetActiveState() || std::any_of(ColliderRestrictionList.begin(), ColliderRestrictionList.end(),
                                         [&](const auto& ref) { return clicked && ref.Get() == clicked; })) {
        return false;
    }
    if (sCanSkipByClickingNonTargetObject) {
        StopTutorial();
    }
    return true;
}

void TutorialController::OnLockedIgnoreButtonInputPointerClick() {
    ++sLockedClicks;
    if (sCanSkipByClickingNonTargetObject) {
        sCanSkipByClickingNonTargetObject = false;
        StopTutorial();
    }
}

