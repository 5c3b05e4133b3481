// The tutorial state machine: runs the rows of the tutorial table one step at a time, binds the
// steps' condition and action calls by name, holds the input lock while a step is not on screen,
// and completes and saves a block at its end state. All state is class-level so that features may
// ask it without a placed instance; a placed instance steps the active state every frame.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "session/tutorial/TutorialHooks.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/input/TutorialOverlayMarker.h"

class AbilityState;
class CharacterItem;
class ITutorialMatch;
class MissionTileController;
class PZGameGridCell;
class TutorialPanel;
class TutorialObject;
namespace OrvCore {
class KQMultiplayer;
class MessageCursor;
enum class ResponseFlag;
} // namespace OrvCore

class TutorialController : public OrvCore::Singleton<TutorialController>, public TutorialOverlayMarker {
public:
    using Param = std::optional<std::string>;
    using Condition = std::function<bool(const Param&)>;
    using Action = std::function<void(const Param&)>;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // At every scene load: blocks that repeat may run again.
    static void OnSceneLoaded();

    // ---- starting ----
    // Starts the block's variant for the current screen; false when a state is active, the block
    // is missing or its start state refuses.
    static bool StartTutorialBlock(const std::string& blockId, bool canSkip);
    // Starts the state with this id. sActiveTutorialState records the id asked for.
    static bool StartTutorial(const std::string& tutorialID);
    static bool StartTutorialIfPrevStateComplete(const std::string& tutorialID);
    // The first-run introduction: the block "Intro", not skippable.
    static void LoadInitialTutorialQuest();

    // ---- moving ----
    static void AdvanceTutorialState();
    static void AdvanceToState(const std::string& stateId);
    static void AdvanceIfOnState(const std::string& stateId);
    // Advances when the row after the active state has this id.
    static void AdvanceIfNextStateIs(const std::string& stateId);
    static void PassIfOnState(const std::string& stateId);
    static void PassCurrentState();
    static void EnterTutorialState(TutorialState* state);
    static void SetState(TutorialState* state, TutorialPhase phase);
    // One frame of the active state, with the frame's delta in seconds, scaled and not (a
    // negative unscaled delta: the same as the scaled one).
    static void Tick(float deltaSeconds, float unscaledSeconds = -1);
    // How long, in unscaled seconds, a step waits for a target that has not appeared before it
    // is skipped with an error and the input given back: a step whose target never comes must
    // not keep the player's input for good.
    static constexpr float TARGET_WAIT_LIMIT = 10.0f;

    // ---- ending ----
    static void StopTutorial();
    static void CancelTutorial();
    // The classic board's first-run set-ups: per "FightN_SetupBoard" state the gems queued to
    // spawn and the cells to pick, and the person's side made unable to lose.
    static void OnEnterTutorialStateV2(const std::string& tutorialID);
    static void OnEnterTutorialState(const std::string& tutorialID) { OnEnterTutorialStateV2(tutorialID); }
    // Leaving a state needs no set-up.
    static void OnExitTutorialState(const std::string&) {}
    static void SetFTUECantLoseFlag(int side, bool flag);
    // Empties what the tutorial queued on the classic board and ends a forced move's watch.
    static void ClearBoardTutorial();
    // The board steps' routine, once a frame: forcing the move until the board takes it, then
    // ending the state once it has been played.
    static void TickBoardSteps();
    // Tells the forced move once the board has let it go (its swap tells it at once).
    static void TellForcedMove();
    static void CompleteActiveBlock();
    // A simple indicator's block is done: the row and every variant complete, and saved.
    static void CompleteSimpleIndicatorBlock(TutorialState* state);
    static void CompleteTutorial(const std::string& tutorialID);
    // Marks the rows before this one complete, back to the first row of another block, a missing
    // row or a row already complete.
    static void CompletePrevTutorialsInBlock(const std::string& tutorialID);
    static void ResetTutorialBlockProgress(const std::string& blockId);

    // ---- server ----
    using ServerCallback = std::function<void(bool success, const Engine::Json::Object* data)>;
    // After a block's save: the end of the first-run tutorial is told to the server once, when a
    // last first-run block completes.
    static void TutorialBlockCompleteSaveCallBack(const std::string& blockId);
    static void EndTutorial();
    // Sends the reset request of the skip path; false while it is under way (the callback then
    // runs with the reply), true when there is no session to send it with (nothing runs).
    static bool ResetUserFromTutorial(bool checkHasReset, ServerCallback callback);
    // Marks the first-run blocks (or all blocks) complete and ends any running step.
    static void DebugCompleteAllTutorials(bool ftueOnly);
    // Completes the game state's current block, ends any running step and saves.
    static void DebugCompleteCurrentTutorialBlock();
    // The state's place counted from the first-run tutorial's first row (its own index without
    // that row; -1 for no state).
    static int GetTutorialIndex(const TutorialState* state);
    // Reports the first-run funnel step of the state; an end state of the first run sets the
    // player's tutorial session count to 1.
    static void TrackFteFlow(int index, const TutorialState* state);
    // The first-run tutorial is being skipped: the skip report, then the funnel step of the next
    // first-run end state.
    static void TriggerTutorialSkipEvent();
    static inline bool sEndTutorialSent = false;

    // ---- queries ----
    static TutorialState* GetActiveState() { return sActive; }
    static bool IsAnyTutorialActive() { return sAnyTutorialActive || sActive != nullptr; }
    static bool IsStateActive(const std::string& stateId) { return sActive && sActive->ID() == stateId; }
    static bool IsStateActiveAndNotPassed(const std::string& stateId) {
        return IsStateActive(stateId) && !sActive->Passed;
    }
    // A name the player typed: not empty, and every character code below 256.
    static bool IsValidPlayerName(const std::string& name);
    // Ends every per-button lock.
    static void UnlockButtonInput();
    static TutorialPanel* TutPanel();
    static bool IsBlockActive(const std::string& blockId) { return sActive && sActive->Block == blockId; }
    // Nothing costs energy during the introduction.
    static bool IgnoreEnergyCosts() { return IsBlockActive("Intro"); }
    static bool IsBlockComplete(const std::string& blockId);
    static bool IsTutorialComplete(const std::string& tutorialID);
    // Whether the first-run tutorial is done: false before the parameters are read, true when
    // they name no last block, else whether any last block is complete.
    static bool IsFTUEComplete();
    // A fixed answer of IsFTUEComplete for tests of other features; none asks the table.
    static inline std::optional<bool> sFTUEComplete;
    // Whether the controller holds its count of the input lock.
    static bool HoldsInputLock() { return sLock.has_value() && sLock->held(); }

    // ---- the story a step plays ----
    // Set by the narrative controller while it plays a tutorial narrative. Meanwhile the tutorial
    // takes no input lock, so the story's screen stays usable.
    static inline bool TutorialNarrativeActive = false;
    // The lock hand-over: the narrative's screen is up, so the tutorial's own count goes; and
    // the narrative has finished, so the tutorial takes its count back until the step ends.
    static void ReleaseInputLockForNarrative();
    static void TakeInputLockAfterNarrative();
    // While waiting to start: input is locked again unless a tutorial narrative plays.
    static void UpdataInputLockState();

    // ---- presentation ----
    // The top menu, the bottom menu and (when there is one) the gacha reveal room, shown or
    // hidden behind the name entry.
    static void ShowNameEntryBackgroundElements(bool show);
    // Set while the name entry keeps them hidden; the next advance shows them again.
    static inline bool name_entry_hide_backstage = false;
    // Advances so far; nothing reads it.
    static inline int waitFrameCount = 0;
    // A message popup at Normal priority; the routine ends once its button has been pressed
    // (at once when there is no popup controller to show it).
    static Engine::Routine ShowMessageCoroutine(std::string title, std::string message);

    // ---- tutorial objects ----
    // A tutorial object registers with the state it names (targets and drop targets kept apart;
    // gone ones dropped first; each object once).
    static void AddStateObject(TutorialObject* object);
    // The panel's swipe hint, while a state is active.
    static void SetHandVisible(bool visible);
    // The panel's hand for the target at `index`; false for a name it has no hand for or when no
    // panel is up.
    static bool SetHandAnimation(const std::string& name, int index);
    // The panel lets go of the object a step forced the tap onto.
    static void ResetForceObjects();
    static void ShowChevron(const std::vector<Engine::GameObject*>& objects, bool move1Way);
    // While a step is active: whether the panel's full-screen tap catcher is up; false otherwise.
    static bool IsFullScreenColliderActive();
    static void ShowChevronOnGridCells(const std::vector<PZGameGridCell*>& gridCells, bool onlyAllowTappingOnFirstGridCell);

    // ---- calls by name ----
    // The step's call "Name(param)" into its name and parameter; none without brackets, and none
    // when the closing bracket is missing.
    static void ParseFunctionCall(const std::string& call, std::string& func, Param& param);
    static void RegisterCondition(const std::string& name, Condition condition);
    static void RegisterAction(const std::string& name, Action action);
    static bool ShouldStart(const TutorialState& state);
    static bool ShouldEnd(const TutorialState& state);
    static bool ShouldSkip(const TutorialState& state);
    static void RunActions(const std::vector<std::string>& calls);

    // ---- targets ----
    // The live objects of the step's target (or highlight) entries, in entry order.
    static std::vector<Engine::GameObject*> GetTargetObject(const TutorialState& state, bool highlight);
    // The objects a target query ("<find_claimable_gacha>") names, in order.
    static std::vector<Engine::GameObject*> FindTargetObj(const std::string& name);
    // The low-end device's name of a cloned object's path: "low_" before each segment from the
    // one that holds "(Clone)".
    static std::string NameConvertToLowEndDevice(const std::string& name);
    // The query name of a target text: between the first '<' and the last '>', cut at a '(' that
    // a ')' follows, lower-cased; none when the text holds no '<' before a later '>'.
    static std::optional<std::string> ParseTargetQuery(const std::string& name);
    // The target text of the state's first target entry with this keyword; empty for none.
    static std::string GetTargetNameByKeyworkd(const TutorialState& state, const std::string& keyword);
    // The open mission screen's tile whose condition is this one; none without the screen.
    static MissionTileController* GetMissionTile(const std::string& type);
    // The tiles showing these characters: in the roster hub's inventory tab when it is active,
    // else in the pre-match screen when it is on top, else none.
    static std::vector<Engine::GameObject*> FindWrestlerTiles(
        const std::vector<std::shared_ptr<CharacterItem>>& characters);
    // The object of the first button in obj or its children; none for no object or no button.
    static Engine::GameObject* GetAbilityPopupTutorialTargetObject(Engine::GameObject* obj);
    // An ability state whose item's filled cost has reached its cost.
    static bool IsAbilityCharged(const AbilityState* param);
    static bool IsOpponentPinned(const void*) { return false; }
    // The targets no screen can ever provide, as far as that is known without building a screen.
    // Once the tables have loaded (tableRules): a keyword that never finds an object and a query of
    // no known name. Once the front end stands (frontEndRules), its frames and its screen registry
    // tell more: a path through a frame (the title bars, the bottom menu) naming a child the frame
    // lacks, and a block starting on a screen that is not registered. Copies made at run time
    // ("(Clone)") and the contents of screens are left to the step's wait bound. One line per
    // fault, naming the table, the step and the target.
    static std::vector<std::string> FindTargetsNoScreenProvides(TutorialDataManager& table, bool tableRules,
                                                                bool frontEndRules);
    // The same, raised as the "DATA ERROR" popup (each fault also logged); true when one was found.
    static bool CheckTargetsAtLoad(bool tableRules, bool frontEndRules);
    // Locks every button but the allowed objects and their expanders, when the step has targets.
    static void LockButtonInputForState(const TutorialState& state);
    // The localised text of a key with the player's name put in for "<user_name>".
    static std::string GetOrvLocalizationAndReplaceUserName(const std::string& key);
    // The objects whose taps advance the displayed step.
    static inline std::vector<Engine::Ref<Engine::GameObject>>& ColliderRestrictionList =
        TutorialHooks::ColliderRestrictionList;
    // The board tutorial's second fight: its ability's name and gem colour, for the texts' substitutions.
    static inline std::string Fight2AbilityName;
    static inline GemType Fight2GemType = GemType::None;
    // That fight's ability and its non-finisher abilities; nothing sets them, so they stay empty.
    static inline AbilityState* Fight2Ability = nullptr;
    static inline std::vector<AbilityState*>* Fight2NonFinisherAbilities = nullptr;
    static inline std::string mTrainerSSName;
    // Where a failed condition step shows its tip; a mission's show-me button leaves its holder
    // here before it starts its block. Used once.
    static inline Engine::Ref<Engine::GameObject> toolTipRoot;
    // Set when the legal popup a step opened has closed; never cleared.
    static inline bool isLegalPopupDone = false;
    // Operations no row names (they have no step prefix); a scene may call them.
    // The current character's level reached the number before the first ',' (1 for none).
    static bool IsReachedTargetLevel(const Param& param);
    // Force-opens the bottom menu named before the first ','.
    static void JumpToMenu(const Param& param);
    // Whether a show or hide tween of the focused bottom menu plays.
    static bool IsBottomMenuAnimationFinished();

    // ---- input ----
    // Child buttons of a target button that share one of its click listeners: they count as the
    // target too.
    static std::vector<Engine::GameObject*> TryGetExpanders(Engine::GameObject* target);
    // Whether a click on a world object is refused: always while dragging; during a step, unless
    // the object is allowed (a skippable block stops then).
    static bool IsRestrictingOnPointerClick(bool dragging, Engine::GameObject* clicked);
    // A click on a locked button stops a skippable step.
    static void OnLockedIgnoreButtonInputPointerClick();
    static bool canSkipByClickingNonTargetObject() { return sCanSkipByClickingNonTargetObject; }

    // Back to the state of a new run (registries keep their built-in calls).
    static void ResetForTests();

    static inline bool sAnyTutorialActive = false;
    static inline std::string sActiveBlock;
    static inline std::string sActiveTutorialState;

    // ---- the player-name entry ----
    static constexpr int MAX_NAME_LENGTH = 15;
    enum class UniqueNameStatus { NotChecked = 0, Unique = 1, NotUnique = 2 };
    // Opens the entry; onSuccess runs once after the server has accepted a name.
    static void Func_ShowNameEntry(bool allowCancel, const std::string& defaultText,
                                   std::function<void()> onSuccess);
    static void NameEntryDoneCallback();
    static void NameEntryCancelCallback();
    // The server's answer to the name check (message 17).
    static void ProcessUniqueName(int message, const std::string& alternateName);
    // Registers the name check's handler on the bus; it acts while a tutorial controller exists.
    static void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);
    // The bus's handler of the name check: the error code and the suggested name (the reply's
    // first value after the code, empty when it has none) go to ProcessUniqueName.
    static void ProcessNameCheck(OrvCore::KQMultiplayer& bus, const std::string& messageType,
                                 OrvCore::MessageCursor payload);
    // Reports the result of saving the name.
    static void NameChangedCallback(OrvCore::ResponseFlag flag);
    static void ShowNameEntryAgain();
    static bool IsPlayerNameSet();
    static inline int sNameEntryRequests = 0;
    static inline bool allowCancel = false;
    static inline std::function<void()> onSuccess;
    static inline std::optional<std::string> defaultText;
    // The name last sent for the check: the one stored when the server accepts it.
    static inline std::string sentName;
    static inline UniqueNameStatus uniqueNameStatus = UniqueNameStatus::NotChecked;

    // ---- the match ----
    // While set, the match's per-frame state update and its move input stop.
    // Kept with the hooks so that the match can read them (see TutorialHooks).
    static inline bool& IsBattlePaused = TutorialHooks::IsBattlePaused;
    static inline bool& IsBattleUserInputDisabled = TutorialHooks::IsBattleUserInputDisabled;
    // Operations on the registered match that no row names (they have no step prefix).
    // "teamIndex, abilityId": whether the team's first active player can use that ability now;
    // false, with a warning, when it lacks it, and false without an active player.
    static bool IsAbilityReady(const Param& param);
    // The ability popup is gone, so no ability counts as selected.
    static bool IsAbilitySelected(const Param& param);
    static bool IsAbilitySelectedByID(const std::string& abilityId);
    // The match takes no simple move input (a tag or an ability is under way).
    static bool IsTagging(const Param& param);
    static void HideAbilityPopup(const Param&) {}
    // Anything but "false" gives the input back two frames later; "false" takes it at once.
    static void EnableAbilityPopup(const Param& param);
    static void EnableAbilityPopup(bool enable);
    // Frames left before EnableAbilityPopup gives the input back; -1 when none is pending.
    static inline int sEnableInputFrames = -1;
    // Clears both match flags and gives time its normal scale (a step may have left them set).
    static void RestoreMatchFlags();
    // A step stopped time and no step has let it run again.
    static bool TimePausedByTutorial();
    // The running match, or none when it ends (which also restores the match flags).
    static void SetMatch(ITutorialMatch* match);
    static ITutorialMatch* GetMatch() { return sMatch; }
    // The steering control saw the steer a step waits for: the step advances, unless its panel
    // has closed since, which drops the wait.
    static void OnTutorialSteer(int direction);
    static void DropSteerWait();
    static inline int& sSteerWaitDirection = TutorialHooks::sSteerWaitDirection;

    static inline bool sCanSkipByClickingNonTargetObject = false;
    static inline int sLockedClicks = 0;
    // When set, the next advance enters this state instead of the next row.
    static inline TutorialState* OverwriteNextState = nullptr;
    static inline TutorialState* mDisplayedState = nullptr;

private:
    static void TakeLock();
    static void ReleaseLock();
    static void AwakeStep(TutorialState* state);
    // Leaves the active step without passing it: no step, no button locks, no lock of ours.
    static void DropActive();
    static bool ConditionHolds(const std::string& condition);
    static void CheckCondition(const Param& param);
    static void CheckConditionSwitch(const Param& param);
    static bool IsButtonActive(const Param& param);
    static bool IsFrontEndMenuActive(const Param& param);
    // seen: false when the end step was skipped without being shown (see SetCompletedUnseen).
    static void OnBlockComplete(const std::string& blockId, bool seen = true);
    static void EnsureBuiltIns();
    static TutorialDataManager* Table();

    static void RegisterMatchSteps();
    static void RegisterBoardSteps();
    static void RegisterNameEntrySteps();
    static void RegisterFlowSteps();
    static void RegisterScreenSteps();
    // One keyword entry of a target lookup (the city's kinds, the screens' tiles, the retired
    // ones); false for a keyword of no such kind, which is looked up as a path or query instead.
    static bool AddKeywordTargets(const std::string& keyword, const std::string& target,
                                  std::vector<Engine::GameObject*>& out);
    // The objects of a query name; empty for a name no query has.
    static std::vector<Engine::GameObject*> RunTargetQuery(const std::string& query);
    static inline ITutorialMatch* sMatch = nullptr;
    static inline TutorialState* sSteerWaitState = nullptr;
    // The step waiting for its targets and how long it has waited (unscaled seconds).
    static inline TutorialState* sTargetWaitState = nullptr;
    static inline float sTargetWaitSeconds = 0;
    // The step being skipped because its target never came, while the skip runs.
    static inline TutorialState* sSkippedUnseen = nullptr;
    // The last finished table load has had its targets checked by the tables' rules, and by the
    // front end's once it stood.
    static inline bool sTargetsChecked = false;
    static inline bool sFrontEndTargetsChecked = false;
    static void CheckTargetsWhenKnown();
    // False once the step has waited too long: the error is logged and the step skipped.
    static bool WaitForTargets(TutorialState* state, float unscaledSeconds);
    static inline Engine::SubscriptionToken sceneLoadedToken_ = 0;

    static inline TutorialState* sActive = nullptr;
    static inline float mStartDelayTimer = -1;
    static inline std::optional<InputLock::Scope> sLock;
    static inline std::map<std::string, Condition> sConditions;
    static inline std::map<std::string, Action> sActions;
};
