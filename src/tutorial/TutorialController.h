// The tutorial's services that the UI framework calls. Until the tutorial itself is built this
// holds the least of it: the expander rule, the skip flag the active step sets, and a record of the
// locked-button clicks that stop a skippable step.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

// A scene-placed singleton that may be absent: features ask HasInstance() before the rules below.
class TutorialController : public OrvCore::Singleton<TutorialController> {
public:
    // Whether any tutorial is running; the tutorial's own blocks set it once it is built.
    static bool IsAnyTutorialActive() { return sAnyTutorialActive; }
    static inline bool sAnyTutorialActive = false;

    // Child buttons of a target button that share one of its click listeners: they count as the
    // target too.
    static std::vector<Engine::GameObject*> TryGetExpanders(Engine::GameObject* target);
    // A click on a locked button stops a skippable step.
    static void OnLockedIgnoreButtonInputPointerClick();
    // True while the active step may be skipped by touching outside its target.
    static bool canSkipByClickingNonTargetObject() { return sCanSkipByClickingNonTargetObject; }

    // Whether the first-run tutorial is done. Until the tutorial records it, the stand-in holds it
    // here (done by default, so lists scroll in runs without a tutorial).
    static bool IsFTUEComplete() { return sFTUEComplete; }
    static inline bool sFTUEComplete = true;

    // Tutorial blocks, as far as the connect screen hands over to them: a block is complete when
    // the saved "TutorialsDone" lists it; starting one makes it the active block (the blocks'
    // own steps come with the tutorial).
    static bool IsBlockComplete(const std::string& blockId);
    static void ResetTutorialBlockProgress(const std::string& blockId);
    static void StartTutorialBlock(const std::string& blockId, bool canSkip);
    // The block started last; empty before any.
    static inline std::string sActiveBlock;
    // Enters a tutorial state (a track's tutorial prompt asks for one). Until the tutorial's states
    // are built this records the id as the active state and answers that it entered.
    static bool StartTutorial(const std::string& tutorialID);
    // The state entered last; empty before any.
    static inline std::string sActiveTutorialState;

    // The player-name entry, as the PVP hub asks for it before the player has a multiplayer name.
    // Until the name entry is built the request is only recorded; onSuccess runs once a name is
    // chosen.
    static void Func_ShowNameEntry(bool allowCancel, const std::string& defaultText,
                                   std::function<void()> onSuccess);
    static inline int sNameEntryRequests = 0;

    // Set by the active step.
    static inline bool sCanSkipByClickingNonTargetObject = false;
    // Locked-button clicks received.
    static inline int sLockedClicks = 0;
};
