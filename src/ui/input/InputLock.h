// The global input lock: a count of sequences that must not be interrupted (animations, server
// calls shown on screen, deep-link jumps, reveals). While the count is above zero the touch input
// module processes no touches. It also attaches per-object blockers so that a tutorial step can
// leave exactly its targets touchable.
//
// All state is static; the component type exists so that layouts may name it. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine
class IgnoreButtonInput;

class InputLock : public Engine::Behaviour {
public:
    // One entry of the debugging trace of lock calls.
    struct Log {
        int count = 0;
        std::string stackTraceBrief;
        std::string stackTraceExpand;
        bool isLock = false;
        bool forced = false;
        bool expand = false;
    };
    static constexpr int stackLogMax = 128;

    static void Lock();
    // A count that would fall below 0 stays at 0.
    static void Unlock();
    // Drops every count; returns the count it had.
    static int ForceUnlock();
    // False when no count is held; with checkBypass, also false while the bypass flag is set.
    static bool IsLocked(bool checkBypass = false);
    static int lockInputCount() { return mLockInputCount; }
    static const std::vector<Log>& stackLogs() { return mStackLogs; }

    // Blocks every touchable object of the loaded scenes except the excluded ones and the objects
    // the tutorial counts as the same targets. excludes may be null.
    static void LockButtonInput(const std::vector<Engine::GameObject*>* excludes);
    // Unblocks the blockers of the last lock that still exist, and forgets them.
    static void StopButtonLockInList();
    // Unblocks every blocker in the loaded scenes, then StopButtonLockInList.
    static void StopButtonLock();
    // Unblocks the blocker of each given object that has one.
    static void UnlockButtonInput(const std::vector<Engine::GameObject*>& objects);
    static void AttachIgnoreButtonInput(Engine::Component* component,
                                        const std::vector<Engine::GameObject*>& excludes);
    static void AttachIgnoreButtonInput(const std::vector<Engine::Component*>& components,
                                        const std::vector<Engine::GameObject*>& excludes);
    // For callers outside a full lock (a store tile attaches one to its main button).
    static void ManuallyAttachIgnoreButtonInput(Engine::Component* component,
                                                const std::vector<Engine::GameObject*>& excludes);
    // Every button under this component's object.
    std::vector<Engine::Button*> allButtons() const;

    // Touchable kinds that live outside the UI canvas model (colliders, board cells) add a finder
    // at start-up; LockButtonInput blocks what they find after the canvas kinds, in the order
    // they were added.
    using TouchableFinder = std::function<void(std::vector<Engine::Component*>& out)>;
    static void AddTouchableFinder(TouchableFinder finder);
    // The objects that count as the same target as an excluded one (the tutorial's expanders),
    // kept unblocked with it; set by the tutorial at start-up. Unset: none.
    using ExpandersProvider = std::function<std::vector<Engine::GameObject*>(Engine::GameObject* target)>;
    static void SetExpandersProvider(ExpandersProvider provider);

    // A count held for the life of a scope. A routine that holds one releases it when it ends,
    // is stopped or loses its owner, since its frame's locals are destroyed then. A count dropped
    // meanwhile by ForceUnlock is not given back a second time.
    class Scope {
    public:
        Scope();
        ~Scope() { Release(); }
        Scope(Scope&& other) noexcept;
        Scope& operator=(Scope&& other) noexcept;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void Release();
        bool held() const { return held_; }

    private:
        bool held_ = false;
        unsigned epoch_ = 0;
    };

    // The static state, as the simple popups write the bypass flag directly.
    static inline int mLockInputCount = 0;
    static inline bool mLockInputBypass = false;
    static inline std::vector<Engine::Ref<IgnoreButtonInput>> ignoreScriptsAll;
    static inline std::vector<Log> mStackLogs;

private:
    static inline unsigned forceEpoch_ = 0;
};
