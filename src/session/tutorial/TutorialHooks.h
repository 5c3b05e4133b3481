// What the features ask of the tutorial, which stands above them because it points at every screen:
// whether the first run or a block is done or running, starting and moving a block, the triggers
// that start one, the taps a step lets through, the name entry, the board's forced move and the
// match's pause flags. Each slot starts empty and then answers as a game without a tutorial would
// (nothing runs, everything is done); the composition root fills them on first use.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"

class ITutorialMatch;
struct TutorialBlock;

class TutorialHooks {
public:
    // Lets the composition root register the tutorial, once per run; later calls do nothing.
    static void EnsureInstalled();

    // ---- the state the match and the tutorial share ----
    // While set, the match's per-frame state update and its move input stop.
    static inline bool IsBattlePaused = false;
    static inline bool IsBattleUserInputDisabled = false;
    // The steer a step waits for (-1 left, 1 right, 0 none).
    static inline int sSteerWaitDirection = 0;
    // The objects whose taps advance the displayed step.
    static inline std::vector<Engine::Ref<Engine::GameObject>> ColliderRestrictionList;

    // ---- queries ----
    // Whether the tutorial controller has been placed.
    static bool ControllerPlaced();
    static bool IsFTUEComplete();
    static bool IsAnyTutorialActive();
    static bool HasActiveState();
    static bool IsBlockActive(const std::string& blockId);
    static bool IsBlockComplete(const std::string& blockId);
    static bool IsTutorialComplete(const std::string& tutorialId);
    static bool TimePausedByTutorial();
    // Whether a click on a world object is refused (always while dragging).
    static bool IsRestrictingOnPointerClick(bool dragging, Engine::GameObject* clicked);
    // Whether the object is the tutorial's own: its controller, or its panel or one of its children.
    static bool IsTutorialObject(const Engine::GameObject* object);
    // The active step's target of this keyword; empty without a step.
    static std::string ActiveTargetByKeyword(const std::string& keyword);
    // The objects of the active step's first target entry; none without a step or a target.
    static std::vector<Engine::GameObject*> ActiveFirstTargetObjects();

    // ---- the table ----
    // The block's default variant; none without the table or the block.
    static const TutorialBlock* DefaultBlock(const std::string& blockId);
    // Whether a live event's first-run achievement is reached; before the table has loaded,
    // whether the event's block (if it names one) is complete.
    static bool IsFTUEAchievementUnlocked(const std::string& eventId, const std::string& blockId);

    // ---- the player's saved state ----
    // The player's state has just been read: the table takes its completion marks from it.
    static void SavedStateRead();
    // A new save file is being made: no block is complete.
    static void NewSaveFile();

    // ---- starting and moving ----
    static bool StartTutorialBlock(const std::string& blockId, bool canSkip);
    static bool StartTutorial(const std::string& tutorialId);
    static void AdvanceToState(const std::string& stateId);
    static void AdvanceTutorialState();
    static void StopTutorial();
    static void ResetTutorialBlockProgress(const std::string& blockId);
    // Resets the block and marks its start row not complete.
    static void ResetBlockAndStartRow(const std::string& blockId);
    // Plays a block whose whole lesson is one screen: from its start, and done at once. False
    // when it is complete or has no start row for the player's location.
    static bool CompleteBlockAtOnce(const std::string& blockId);
    // Where a failed condition step shows its tip.
    static void SetToolTipRoot(Engine::GameObject* root);
    static void ShowNameEntry(bool allowCancel, const std::string& defaultText, std::function<void()> onSuccess);
    // A tutorial object's tap (the board's cells and gems).
    static void ObjectTapped(Engine::GameObject* object, bool dragging);

    // ---- triggers ----
    // Starts the first module block due at this location; false when none started.
    static bool CheckTrigger(const std::string& location);
    static void IncrementBattleCountForMissionTutorialTrigger();
    static void ClearBattleCountForMissionTutorialTrigger();

    // ---- the board and the match ----
    static void SetHandVisible(bool visible);
    // The forced move was swapped: told now, before the swap moves the lesson on.
    static void TellForcedMove();
    // The board's forced move between the two cells' objects (none: the move is cancelled).
    static void ShowForcedMove(Engine::GameObject* first, Engine::GameObject* second, bool onlyAllowTappingOnFirst);
    static void SetMatch(ITutorialMatch* match);
    static ITutorialMatch* GetMatch();
    static void OnTutorialSteer(int direction);
    // Whether the tutorial's panel shows a step's text.
    static bool IsTutorialPanelOpen();
    // Whether the tutorial's full-screen input catcher is up (board drags stop meanwhile).
    static bool IsFullScreenColliderActive();
    // Drops the steer a step waits for without advancing it.
    static void DropSteerWait();

    // The slots, filled by the composition root.
    static inline std::function<bool()> controllerPlaced, isFTUEComplete, isAnyTutorialActive, hasActiveState,
        timePausedByTutorial, isTutorialPanelOpen, isFullScreenColliderActive;
    static inline std::function<bool(const std::string&)> isBlockActive, isBlockComplete, isTutorialComplete,
        startTutorial, checkTrigger, completeBlockAtOnce;
    static inline std::function<bool(bool, Engine::GameObject*)> isRestrictingOnPointerClick;
    static inline std::function<bool(const Engine::GameObject*)> isTutorialObject;
    static inline std::function<std::string(const std::string&)> activeTargetByKeyword;
    static inline std::function<std::vector<Engine::GameObject*>()> activeFirstTargetObjects;
    static inline std::function<const TutorialBlock*(const std::string&)> defaultBlock;
    static inline std::function<bool(const std::string&, const std::string&)> isFTUEAchievementUnlocked;
    static inline std::function<bool(const std::string&, bool)> startTutorialBlock;
    static inline std::function<void(const std::string&)> advanceToState, resetTutorialBlockProgress,
        resetBlockAndStartRow;
    static inline std::function<void()> advanceTutorialState, stopTutorial, incrementBattleCount,
        clearBattleCount, tellForcedMove, dropSteerWait, savedStateRead, newSaveFile;
    static inline std::function<void(Engine::GameObject*)> setToolTipRoot;
    static inline std::function<void(bool, const std::string&, std::function<void()>)> showNameEntry;
    static inline std::function<void(Engine::GameObject*, bool)> objectTapped;
    static inline std::function<void(bool)> setHandVisible;
    static inline std::function<void(Engine::GameObject*, Engine::GameObject*, bool)> showForcedMove;
    static inline std::function<void(ITutorialMatch*)> setMatch;
    static inline std::function<ITutorialMatch*()> getMatch;
    static inline std::function<void(int)> onTutorialSteer;

private:
    // The game's registrations (src/game/), which name the tutorial.
    static void Install();
};
