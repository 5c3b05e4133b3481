/*
 * Keeps two independent ways of stopping input. The first is a static count, raised and lowered by
 * Lock, Unlock and Scope, which the event system polls through a hold callback. The second puts an
 * IgnoreButtonInput blocker on each touchable object found and switches its Lock flag, with the
 * blockers remembered in ignoreScriptsAll so that the next lock or a stop call can switch them
 * off. Neither changes the other: ForceUnlock leaves blockers alone, and StopButtonLock leaves the
 * count alone.
 */
#include "ui/input/InputLock.h"

#include <algorithm>
#include <utility>

#include "engine/components/Physics.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "ui/input/IgnoreButtonInput.h"
#include "ui/input/Touchable.h"

using namespace Engine;

namespace {
// A function-local static is built on first use, so finders can be added during static
// initialisation of other source files, whatever order those run in.
std::vector<InputLock::TouchableFinder>& Finders() {
    static std::vector<InputLock::TouchableFinder> finders;
    return finders;
}

InputLock::ExpandersProvider& Expanders() {
    static InputLock::ExpandersProvider provider;
    return provider;
}

// The UI input stops while counts are held, unless a modal popup has set the bypass.
const bool kLockHoldsInput = [] {
    EventSystem::SetInputHold([] { return InputLock::IsLocked(true); });
    return true;
}();
} // namespace

// --- the counted lock --------------------------------------------------------------------------

void InputLock::Lock() {
    ++mLockInputCount;
}

void InputLock::Unlock() {
    mLockInputCount = std::max(0, mLockInputCount - 1);
}

int InputLock::ForceUnlock() {
    int had = mLockInputCount;
    mLockInputCount = 0;
    // Marks every Scope taken before now as outdated, so that its Release skips Unlock.
    ++forceEpoch_;
    return had;
}

bool InputLock::IsLocked(bool checkBypass) {
    if (mLockInputCount == 0) {
        return false;
    }
    return !(checkBypass && mLockInputBypass);
}

// Remembers the current epoch, which Release compares to learn whether its count still exists.
InputLock::Scope::Scope() : held_(true), epoch_(forceEpoch_) {
    Lock();
}

InputLock::Scope::Scope(Scope&& other) noexcept : held_(other.held_), epoch_(other.epoch_) {
    // The count has moved to the new scope; without this both destructors would give it back.
    other.held_ = false;
}

InputLock::Scope& InputLock::Scope::operator=(Scope&& other) noexcept {
    if (this != &other) {
        // Gives back the count this scope already holds before taking over the other's, which
        // would otherwise stay held for good. The self-check above keeps a self-move from dropping
        // its own count.
        Release();
        held_ = other.held_;
        epoch_ = other.epoch_;
        other.held_ = false;
    }
    return *this;
}

void InputLock::Scope::Release() {
    if (!held_) {
        return;
    }
    // Cleared first, so an explicit Release followed by the destructor gives the count back once.
    held_ = false;
    // After a ForceUnlock this scope's count is gone already; giving it back again would take a
    // count some later sequence holds.
    if (epoch_ == forceEpoch_) {
        Unlock();
    }
}

// --- blockers ------------------------------------------------------------------------------------

void InputLock::AddTouchableFinder(TouchableFinder finder) {
    Finders().push_back(std::move(finder));
}

void InputLock::SetExpandersProvider(ExpandersProvider provider) {
    Expanders() = std::move(provider);
}

namespace {
// Every active component of the kind in the loaded scenes, in hierarchy order.
template <class T> std::vector<Component*> AllOfKind() {
    std::vector<Component*> out;
    for (T* c : FindObjectsOfType<T>()) {
        out.push_back(c);
    }
    return out;
}
} // namespace

void InputLock::LockButtonInput(const std::vector<GameObject*>* excludes) {
    // The list describes one lock at a time. Blockers left from the previous lock are switched off
    // before the new exclusions are applied.
    StopButtonLockInList();

    std::vector<GameObject*> excluded;
    if (excludes) {
        excluded = *excludes;
        if (const ExpandersProvider& expanders = Expanders()) {
            // Walks the caller's list rather than the growing copy, so expanders are not
            // themselves expanded.
            for (GameObject* target : *excludes) {
                for (GameObject* expander : expanders(target)) {
                    excluded.push_back(expander);
                }
            }
        }
    }

    AttachIgnoreButtonInput(AllOfKind<Button>(), excluded);
    AttachIgnoreButtonInput(AllOfKind<Toggle>(), excluded);
    AttachIgnoreButtonInput(AllOfKind<Touchable>(), excluded);
    AttachIgnoreButtonInput(AllOfKind<Slider>(), excluded);
    // The scene's 3D touch targets (the city's and the kart stand's) catch taps through their
    // colliders.
    AttachIgnoreButtonInput(AllOfKind<BoxCollider>(), excluded);
    AttachIgnoreButtonInput(AllOfKind<SphereCollider>(), excluded);
    for (const auto& finder : Finders()) {
        std::vector<Component*> found;
        finder(found);
        AttachIgnoreButtonInput(found, excluded);
    }
}

std::vector<Button*> InputLock::allButtons() const {
    return GetComponentsInChildren<Button>(true);
}

// Excluded objects get a blocker too, with Lock off. An object with several touchable kinds, say a
// Button and a BoxCollider, is visited once for each: it keeps one blocker with the same result,
// but appears twice in ignoreScriptsAll, where switching it off again changes nothing.
void InputLock::AttachIgnoreButtonInput(Component* component, const std::vector<GameObject*>& excludes) {
    if (!component || !component->gameObject()) {
        return;
    }
    GameObject* go = component->gameObject();
    auto* blocker = go->GetOrAddComponent<IgnoreButtonInput>();
    blocker->Lock = std::find(excludes.begin(), excludes.end(), go) == excludes.end();
    ignoreScriptsAll.emplace_back(blocker);
}

void InputLock::AttachIgnoreButtonInput(const std::vector<Component*>& components,
                                        const std::vector<GameObject*>& excludes) {
    for (Component* c : components) {
        AttachIgnoreButtonInput(c, excludes);
    }
}

void InputLock::ManuallyAttachIgnoreButtonInput(Component* component,
                                                const std::vector<GameObject*>& excludes) {
    AttachIgnoreButtonInput(component, excludes);
}

void InputLock::StopButtonLockInList() {
    for (auto& ref : ignoreScriptsAll) {
        if (IgnoreButtonInput* blocker = ref.Get()) {
            blocker->Lock = false;
        }
    }
    ignoreScriptsAll.clear();
}

void InputLock::StopButtonLock() {
    // Those of the loaded scenes, active or not, as a search of the scenes would find them.
    for (IgnoreButtonInput* blocker : IgnoreButtonInput::All()) {
        const GameObject* go = blocker->gameObject();
        if (go && go->scene() && !go->isTemplate() && !blocker->IsDestroyPending()) {
            blocker->Lock = false;
        }
    }
    // Also reaches remembered blockers that the filter above passed over, and empties the list.
    StopButtonLockInList();
}

// The blockers stay on their objects and in ignoreScriptsAll; just the flag changes, until the
// next LockButtonInput sets it again.
void InputLock::UnlockButtonInput(const std::vector<GameObject*>& objects) {
    for (GameObject* go : objects) {
        if (!go) {
            continue;
        }
        if (auto* blocker = go->GetComponent<IgnoreButtonInput>()) {
            blocker->Lock = false;
        }
    }
}
