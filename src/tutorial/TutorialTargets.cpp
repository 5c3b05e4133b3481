/*
 * Decides which clicks get through during a tutorial and which child buttons act like a target.
 * Buttons are matched by their persistent click listeners. The two click handlers share the skip
 * flag: when it is set, a click outside the allowed objects, or on a locked one, stops the
 * tutorial.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>

#include "engine/components/AudioSource.h"
#include "engine/objects/Runtime.h"
#include "engine/ui/Selectable.h"

using namespace Engine;

namespace {

// The (listener object, method) pairs a click runs. A click sound says nothing about what a button
// does, so an audio source never makes two buttons alike.
template <class Event> std::vector<const typename Event::PersistentCall*> ClickListeners(const Event& event) {
    std::vector<const typename Event::PersistentCall*> out;
    for (const auto& call : event.persistentCalls()) {
        if (call.target.Get() && !dynamic_cast<const AudioSource*>(call.target.Get())) {
            out.push_back(&call);
        }
    }
    return out;
}

} // namespace

std::vector<GameObject*> TutorialController::TryGetExpanders(GameObject* target) {
    std::vector<GameObject*> out;
    auto* button = target ? target->GetComponent<Button>() : nullptr;
    if (!button) {
        return out;
    }
    const auto own = ClickListeners(button->onClick);
    // A button without listeners of its own has nothing to share, so no child can match it.
    if (own.empty()) {
        return out;
    }
    for (Button* child : target->GetComponentsInChildren<Button>(true)) {
        // The search under the target also returns the target's own button, which would match
        // itself.
        if (child == button) {
            continue;
        }
        const auto theirs = ClickListeners(child->onClick);
        const bool shares = std::any_of(theirs.begin(), theirs.end(), [&](const auto* call) {
            return std::any_of(own.begin(), own.end(), [&](const auto* mine) {
                return mine->target.Get() == call->target.Get() && mine->methodName == call->methodName;
            });
        });
        if (shares && std::find(out.begin(), out.end(), child->gameObject()) == out.end()) {
            out.push_back(child->gameObject());
        }
    }
    return out;
}

// True means the click is to be blocked. Drags are blocked even with no tutorial active; otherwise
// a click passes when none is active or the object is in ColliderRestrictionList. A null object
// matches no entry.
bool TutorialController::IsRestrictingOnPointerClick(bool dragging, GameObject* clicked) {
    if (dragging) {
        return true;
    }
    if (!GetActiveState() || std::any_of(ColliderRestrictionList.begin(), ColliderRestrictionList.end(),
                                         [&](const auto& ref) { return clicked && ref.Get() == clicked; })) {
        return false;
    }
    // The click that stops the tutorial is still blocked, so it doesn't also press what lies under
    // it.
    if (sCanSkipByClickingNonTargetObject) {
        StopTutorial();
    }
    return true;
}

void TutorialController::OnLockedIgnoreButtonInputPointerClick() {
    ++sLockedClicks;
    // The flag is cleared before the stop, so further locked clicks are only counted until it is
    // set again.
    if (sCanSkipByClickingNonTargetObject) {
        sCanSkipByClickingNonTargetObject = false;
        StopTutorial();
    }
}

