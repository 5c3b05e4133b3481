/*
 * Runs the tutorial as a phase machine over the table's rows: a start enters a row, SetState
 * carries it through its waits to Active and Done, and AdvanceTutorialState picks the next row or
 * none. Tick, called each frame, asks again whatever the machine stopped for: panel, targets,
 * start condition, delay or end condition. Rows name their conditions and actions as text, looked
 * up in two static registries. The state is static, with sActive as the row in progress; an action
 * may move or stop the tutorial, so sActive is compared again after actions run.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "city/views/CityView.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/driver/PZGame.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/LoadingManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "loot/gacha/GachaSequenceController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "tutorial/TutorialUIHooks.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

namespace {

// The UI kit reaches the tutorial through its hooks.
[[maybe_unused]] const bool uiHooksInstalled = TutorialUIHooks::Install();

std::string TrimText(std::string_view text) {
    return std::string(Engine::Trim(text));
}

} // namespace

void TutorialController::Awake() {
    Singleton::Awake();
    // A controller that is not the singleton's instance leaves here, so that it does not put a
    // second handler on the scene event.
    if (mInstance.Get() != this) {
        return;
    }
    // The old token goes first, so an Awake that runs again leaves one subscription and
    // OnSceneLoaded runs once per scene.
    Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
    sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(
        [](Engine::Scene*, Engine::LoadSceneMode) { OnSceneLoaded(); });
}

void TutorialController::OnDestroy() {
    // A duplicate that is destroyed must not take away the live instance's subscription, hence the
    // same test as in Awake.
    if (mInstance.Get() == this) {
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
        sceneLoadedToken_ = 0;
    }
    Singleton::OnDestroy();
}

// Once per table load, as soon as it has finished, and again once the front end stands: the
// targets are checked while the loading screen is up, before any step waits for one.
void TutorialController::CheckTargetsWhenKnown() {
    if (!OrvCore::LoadingManager::IsDoneLoading()) {
        // Both marks fall back while tables load, which is what makes the checks run again after a
        // reload.
        sTargetsChecked = sFrontEndTargetsChecked = false;
        return;
    }
    const Engine::Scene* frontEnd = Engine::SceneManager::GetSceneByName("FrontEndScene");
    const bool frontEndStands = frontEnd && frontEnd->isLoaded();
    // Gives at most two passes per load. If the tables finish before the front end stands, the
    // first pass checks the table's rules and leaves the second mark false; once the scene is
    // loaded, that mark lets one more pass through, with tableRules false. If the scene already
    // stands, one pass does both.
    if (sTargetsChecked && (sFrontEndTargetsChecked || !frontEndStands)) {
        return;
    }
    const bool tableRules = !sTargetsChecked;
    sTargetsChecked = true;
    sFrontEndTargetsChecked = frontEndStands;
    CheckTargetsAtLoad(tableRules, frontEndStands);
}

void TutorialController::OnSceneLoaded() {
    CheckTargetsWhenKnown();
    if (TutorialDataManager* table = Table()) {
        table->ResetBlockCompletionForRepeat();
    }
}

void TutorialController::Update() {
    CheckTargetsWhenKnown();
    // Both clocks are handed over: a step's start delay runs on scaled time and stands still at
    // time scale 0, while the limit on waiting for a target runs on unscaled time and goes on.
    Tick(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    TutorialModuleController::Tick();
}

TutorialDataManager* TutorialController::Table() {
    return TutorialDataManager::HasInstance() ? &TutorialDataManager::Instance() : nullptr;
}

// Fills both registries once, with a non-empty sConditions as the sign that it has been done.
// RegisterCondition and RegisterAction call this first; otherwise a custom condition registered
// early would make the map look filled and keep the built-ins out. A later registration under a
// built-in's name replaces it.
void TutorialController::EnsureBuiltIns() {
    if (!sConditions.empty()) {
        return;
    }
    // The step's narrative plays on the full-screen narrative screen; the step waits until the
    // narrative controller has finished it (or found nothing to play).
    sActions["PlayNarrative"] = [](const Param& param) {
        const std::string id = TrimText(param.value_or(""));
        NarrativeController* narratives = NarrativeController::HasInstance() ? NarrativeController::Instance() : nullptr;
        if (narratives && !id.empty()) { // a step that names no narrative plays none
            narratives->StartNarrativeForTutorial(id);
        }
    };
    sConditions["IsNarrativeDone"] = [](const Param&) {
        return !NarrativeController::HasInstance() || !NarrativeController::Instance()->IsNarrativeActive();
    };
    // Named by rows of the table; the stack menu never reports ready to a step.
    sConditions["IsStackMenuReady"] = [](const Param&) { return false; };
    // sConditions has entries by now, so a registration below that goes through RegisterCondition
    // returns from EnsureBuiltIns at once instead of starting the fill again.
    RegisterMatchSteps();
    RegisterBoardSteps();
    RegisterNameEntrySteps();
    RegisterFlowSteps();
    RegisterScreenSteps();
    // Takes "gate,state" and ignores anything after a second comma: "GateA, Step5, x" gives the
    // gate "GateA" and the row "Step5". The row is only parked in OverwriteNextState; the jump
    // happens when AdvanceTutorialState picks the next row. Without a comma, a known row or an
    // active gate the normal order stays.
    sActions["JumpIfGateIsActive"] = [](const Param& param) {
        if (!param) {
            return;
        }
        const std::size_t comma = param->find(',');
        if (comma == std::string::npos) {
            return;
        }
        const std::string gate = TrimText(param->substr(0, comma));
        std::string stateId = param->substr(comma + 1);
        stateId = TrimText(stateId.substr(0, stateId.find(',')));
        TutorialDataManager* table = Table();
        if (stateId.empty() || !table || !FeatureGateManager::IsFeatureActive(gate)) {
            return;
        }
        if (TutorialState* row = table->GetData(stateId, true)) {
            OverwriteNextState = row;
        }
    };
    sActions["HideArrows"] = [](const Param&) {
        if (TutorialPanel* panel = TutorialPanel::Current()) {
            panel->HideArrows();
            panel->HideHighlight();
        }
    };
    sActions["SetTapObjectOffset"] = [](const Param& param) {
        if (TutorialPanel* panel = TutorialPanel::Current()) {
            panel->SetTapObjectOffset(param.value_or(""));
        }
    };
    // The forced tap waits on the panel for its target, for as long as the panel lives.
    auto forceTap = [](const Param& param) {
        if (TutorialPanel* panel = TutorialPanel::Current()) {
            panel->StartRoutine(panel->AttachTutorialObjectToTapTarget(param.value_or("")), "ForceTap");
        }
    };
    sActions["ForceTapButtonWithSpawnWait"] = forceTap;
    sActions["ForceTapButton"] = forceTap;
    sActions["LockButtonInput"] = [](const Param&) {
        if (sActive) {
            LockButtonInputForState(*sActive);
        }
    };
    // Registered with an empty body, so a row that names it passes without the not-found error of
    // RunActions.
    sActions["GivePlayerDiamonds"] = [](const Param&) {};
    sActions["CheckCondition"] = [](const Param& param) { CheckCondition(param); };
    sActions["CheckConditionSwitch"] = [](const Param& param) { CheckConditionSwitch(param); };
    sConditions["IsButtonActive"] = [](const Param& param) { return IsButtonActive(param); };
    sConditions["IsButtonNotActive"] = [](const Param& param) { return !IsButtonActive(param); };
    // The parameter is the id of a row, not the name of an object. One found target of that row is
    // enough here, whereas the row's own start waits until as many are found as it lists.
    sConditions["IsTargetObjectExist"] = [](const Param& param) {
        TutorialDataManager* table = Table();
        const TutorialState* row = table && param ? table->GetData(*param, true) : nullptr;
        return row && !GetTargetObject(*row, false).empty();
    };
    sConditions["IsUIScreenExist"] = [](const Param& param) {
        UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        UIScreen* top = ui ? ui->TopScreen() : nullptr;
        // With no UI manager or no screen on top the answer is true, so a step is not held back
        // for want of a screen to compare.
        return !top || top->m_PrefabShortName == param.value_or("");
    };
    sConditions["IsFrontEndMenuActive"] = [](const Param& param) { return IsFrontEndMenuActive(param); };
    sConditions["IsFrontEndMenuNotActive"] = [](const Param& param) { return !IsFrontEndMenuActive(param); };
    sActions["ShowFrontEndMenu"] = [](const Param& param) {
        if (UIManager::HasInstance() && param && !param->empty()) {
            UIManager::Instance()->QueuePush(*param);
        }
    };
    sActions["CloseFrontEndTopMenu"] = [](const Param&) {
        UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
        if (top) {
            top->CloseScreen();
        }
    };
}

// A condition text in the trigger modules' form holds now (its own arguments cut at ':').
bool TutorialController::ConditionHolds(const std::string& condition) {
    // The text is parsed by putting it into a throwaway row, the form the trigger modules read.
    // The row is declared first so that it outlives the module built from its address.
    TutorialState probe;
    probe.Condition = condition;
    TutorialModuleData module(&probe);
    return TutorialModuleData::CheckTrigger(&module.Conditions);
}

// Takes "condition,tip key". When the condition fails, the tip is shown and the tutorial stops;
// when it holds, or when no tip key follows, the step simply goes on.
void TutorialController::CheckCondition(const Param& param) {
    Engine::Debug::Log("Func_CheckCondition   param[" + param.value_or("") + "]");
    if (!param || param->empty()) {
        return;
    }
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(*param, ',', true);
    if (ConditionHolds(pieces[0]) || pieces.size() < 2) {
        return;
    }
    Engine::GameObject* anchor = toolTipRoot ? toolTipRoot.Get() : (HasInstance() ? Instance()->gameObject() : nullptr);
    // The anchor serves one tip. Unless it is set again, the next failed check falls back on the
    // controller's own object.
    toolTipRoot.Reset();
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->ShowToolTip(anchor, pieces[1]); // the tip shows the key's localised text
    }
    // The step stops first, then is marked done, so that the stop still finds the step it ends.
    TutorialState* state = sActive;
    StopTutorial();
    if (state) {
        // Written straight to the field, because SetState would go on to AdvanceTutorialState with
        // no step active. The phase code that ran this action sees that sActive has changed and
        // leaves the step alone.
        state->State = TutorialPhase::Done;
    }
}

// Takes "condition,block if true,block if false" and parks the chosen block's start row as the
// next step. With "C,A,B" a true C picks piece 1, A, and a false one piece 2, B. With "C,A" and a
// false C, pick is 2 and past the end, so the normal order stays.
void TutorialController::CheckConditionSwitch(const Param& param) {
    Engine::Debug::Log("Func_CheckConditionalFunction   param[" + param.value_or("") + "]");
    if (!param || param->empty()) {
        return;
    }
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(*param, ',', true);
    const std::size_t pick = ConditionHolds(pieces[0]) ? 1 : 2;
    TutorialDataManager* table = Table();
    if (pick >= pieces.size() || !table || !table->HasBlock(pieces[pick])) {
        return;
    }
    if (TutorialDataManager::TutorialBlock* block = table->GetBlockForCurrentPlayerLocation(pieces[pick])) {
        if (TutorialState* row = table->GetData(block->StartState, true)) {
            OverwriteNextState = row;
        }
    }
}

// Tries the name as given, then its low-end form, and wants an object that is active in the
// hierarchy and carries a button. IsButtonNotActive is the plain negation, so it holds as well for
// a missing parameter or an object that is not found.
bool TutorialController::IsButtonActive(const Param& param) {
    if (!param || TrimText(*param).empty() || !Engine::Runtime::Current()) {
        return false;
    }
    const std::string name = TrimText(*param);
    Engine::GameObject* found = Engine::GameObject::Find(name);
    if (!found) {
        found = Engine::GameObject::Find(NameConvertToLowEndDevice(name));
    }
    return found && found->activeInHierarchy() && found->GetComponent<Engine::Button>();
}

// The first parameter is the screen's short prefab name; the second, false by default, also asks
// that the UI is not busy. With no screen on top only an empty name matches. The top screen's own
// name is tried before the page of its active tab.
bool TutorialController::IsFrontEndMenuActive(const Param& param) {
    const std::string text = TrimText(param.value_or(""));
    const std::string name = TutorialModuleData::GetStringParameter(0, text, "");
    const bool requireIdle = TutorialModuleData::GetBoolParameter(1, text, false);
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = ui ? ui->TopScreen() : nullptr;
    const bool idle = !requireIdle || !ui || !ui->isScreenBusy();
    if (!top) {
        return name.empty() && idle;
    }
    if (top->m_PrefabShortName == name) {
        return idle;
    }
    // A screen with tabs counts as showing the page of its tab that is on.
    const UITabManager* tabs = top->GetComponentInChildren<UITabManager>(true);
    const std::string tab = tabs ? tabs->activeTabPrefabName() : std::string();
    // A tab without a page shows nothing, so it matches no name, not even an empty one.
    return !tab.empty() && tab == name && idle;
}

void TutorialController::RegisterCondition(const std::string& name, Condition condition) {
    EnsureBuiltIns();
    sConditions[name] = std::move(condition);
}

void TutorialController::RegisterAction(const std::string& name, Action action) {
    EnsureBuiltIns();
    sActions[name] = std::move(action);
}

// Splits at the first '(' and the last ')', so brackets inside the argument survive:
// "Check(IsX(a),b)" gives "Check" and "IsX(a),b". "Name()" yields an empty parameter, while "Name"
// and "Name(a" yield none, a difference some actions test for. Text without a bracket is taken as
// the name untrimmed.
void TutorialController::ParseFunctionCall(const std::string& call, std::string& func, Param& param) {
    param.reset();
    const std::size_t open = call.find('(');
    if (open == std::string::npos) {
        func = call;
        return;
    }
    func = TrimText(std::string_view(call).substr(0, open));
    const std::size_t close = call.rfind(')');
    if (close != std::string::npos && close > open) {
        param = TrimText(std::string_view(call).substr(open + 1, close - open - 1));
    }
}

namespace {

// Answers the call, or none when no condition has its name.
std::optional<bool> CallCondition(const std::map<std::string, TutorialController::Condition>& conditions,
                                  const std::string& call, std::string& name) {
    TutorialController::Param param;
    TutorialController::ParseFunctionCall(call, name, param);
    auto found = conditions.find(name);
    if (found == conditions.end()) {
        return std::nullopt;
    }
    return found->second(param);
}

} // namespace

namespace {

// Every call of the list holds; a call no condition answers logs under the list's name and fails.
bool AllHold(const std::map<std::string, TutorialController::Condition>& conditions,
             const std::vector<std::string>& calls, const char* listName) {
    // An empty list holds. The calls are asked in order and the first that fails ends the loop, so
    // an unknown name further down is not logged until those before it hold.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::string name;
        const std::optional<bool> answer = CallCondition(conditions, calls[i], name);
        if (!answer) {
            Engine::Debug::LogError(std::string(listName) + "[" + std::to_string(i) + "] not found (" + name +
                                    ")");
            return false;
        }
        if (!*answer) {
            return false;
        }
    }
    return true;
}

} // namespace

// A row without start calls may start at once, since an empty list holds.
bool TutorialController::ShouldStart(const TutorialState& state) {
    EnsureBuiltIns();
    return AllHold(sConditions, state.ShouldStartFunctionCalls, "ShouldStartFunctionCalls");
}

// Unlike ShouldStart, an empty list answers false: a step without end calls stays until something
// else advances it. Through AllHold alone it would end on its first active frame.
bool TutorialController::ShouldEnd(const TutorialState& state) {
    EnsureBuiltIns();
    return !state.ShouldEndFunctionCalls.empty() &&
           AllHold(sConditions, state.ShouldEndFunctionCalls, "ShouldExitFunctionCalls");
}

// One call that holds is enough, where starting and ending need them all. A name no condition has
// counts as false here and is not logged.
bool TutorialController::ShouldSkip(const TutorialState& state) {
    EnsureBuiltIns();
    for (const std::string& call : state.ShouldSkipFunctionCalls) {
        std::string name;
        if (CallCondition(sConditions, call, name).value_or(false)) {
            return true;
        }
    }
    return false;
}

// Runs the calls in order; an unknown one is logged and passed over, so the rest still run. The
// list is also finished when one of its actions stops or moves the tutorial, so the phase code has
// to compare sActive with its own row afterwards.
void TutorialController::RunActions(const std::vector<std::string>& calls) {
    EnsureBuiltIns();
    for (const std::string& call : calls) {
        std::string name;
        Param param;
        ParseFunctionCall(call, name, param);
        auto found = sActions.find(name);
        if (found == sActions.end()) {
            Engine::Debug::LogError("Tutorial step function not found: Func_" + name);
            continue;
        }
        // Copied: an action may register others.
        Action action = found->second;
        action(param);
    }
}

// ---- the input lock: the controller holds at most one count and gives back only that one ----

void TutorialController::TakeLock() {
    if (!HoldsInputLock()) {
        sLock.emplace();
    }
}

void TutorialController::ReleaseLock() {
    sLock.reset();
}

// Asked on every frame of the start wait and the start delay, so a lock given up for a narrative
// comes back once the narrative is over. TakeLock does nothing while the count is already held.
void TutorialController::UpdataInputLockState() {
    if (!TutorialNarrativeActive) {
        TakeLock();
    }
}

void TutorialController::ShowNameEntryBackgroundElements(bool show) {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->gameObject()->SetActive(show);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->gameObject()->SetActive(show);
    }
    if (GachaSequenceController::HasInstance()) {
        if (Engine::GameObject* room = GachaSequenceController::Instance()->GachaRoomMesh.Get()) {
            room->SetActive(show);
        }
    }
}

// The texts are taken by value because the routine is suspended between frames and may outlive the
// strings its caller passed. Without a popup controller it ends at once, so a caller waiting on it
// is not held.
Engine::Routine TutorialController::ShowMessageCoroutine(std::string title, std::string message) {
    if (!OrvCore::SimplePopupController::HasInstance()) {
        co_return;
    }
    // Shared with the button's callback, which may run after the routine has been stopped.
    auto pressed = std::make_shared<bool>(false);
    OrvCore::SimplePopupController::Instance()->ShowMessage(
        title, message, [pressed] { *pressed = true; }, OrvCore::PopupPriority::Normal);
    while (!*pressed) {
        co_await Engine::NextFrame{};
    }
}

void TutorialController::ReleaseInputLockForNarrative() {
    ReleaseLock();
}

void TutorialController::TakeInputLockAfterNarrative() {
    // With no step left to end it, a count taken now would never be given back.
    if (sActive) {
        TakeLock();
    }
}

// ---- starting ----

void TutorialController::LoadInitialTutorialQuest() {
    StartTutorialBlock("Intro", false);
}

namespace {

// Whether a start may enter the row: its block and the row not complete, its quest the active
// one, its prerequisite blocks complete.
bool CanEnter(const TutorialState& row) {
    if (TutorialController::IsBlockComplete(row.Block) || row.Completed) {
        return false;
    }
    // A row without a quest id may start under any quest; one with an id needs that quest active,
    // and a missing player or quest refuses it.
    if (!row.QuestID.empty()) {
        const QuestData* quest = PlayerInfoScript::HasInstance()
                                     ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest()
                                     : nullptr;
        if (!quest || quest->ID() != row.QuestID) {
            return false;
        }
    }
    if (row.PrerequisiteBlocks) {
        // A prerequisite the table does not know counts as complete in IsBlockComplete, so it
        // holds nothing back.
        for (const std::string& id : *row.PrerequisiteBlocks) {
            if (!TutorialController::IsBlockComplete(id)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Picks the variant of the block that fits where the player is and starts its first row. It
// refuses while another step is active, and returns false as well when the block has no fitting
// variant or its start row may not be entered.
bool TutorialController::StartTutorialBlock(const std::string& blockId, bool canSkip) {
    if (sActive) {
        Engine::Debug::LogWarning("Attempting to start tutorial block '" + blockId +
                                  "' when tutorial state '" + sActive->ID() + "' is already active");
        return false;
    }
    TutorialDataManager* table = Table();
    TutorialDataManager::TutorialBlock* variant =
        table ? table->GetBlockForCurrentPlayerLocation(blockId) : nullptr;
    if (!variant) {
        return false;
    }
    Engine::Debug::Log("Starting tutorial block '" + blockId + "'");
    // Comes before CanEnter is asked, here and in StartTutorial, because a row whose block or own
    // flag still reads complete is turned away.
    table->ResetBlockCompletion(*variant);
    // Names the block last asked for; it stays set when the start below is refused.
    sActiveBlock = blockId;
    // Told only when the block's start state is entered: a refused start is no start.
    if (const TutorialState* start = table->GetData(variant->StartState, true); start && CanEnter(*start)) {
        Engine::Journey::Log("tutorial " + blockId);
    }
    if (!StartTutorial(variant->StartState)) {
        return false;
    }
    sCanSkipByClickingNonTargetObject = canSkip;
    return true;
}

// Enters the row without looking whether another step is active; that check belongs to
// StartTutorialBlock. True means the row was entered, not that it is still running: a row with
// nothing to wait for can be over, and its successor entered, before this returns.
bool TutorialController::StartTutorial(const std::string& tutorialID) {
    sActiveTutorialState = tutorialID;
    TutorialDataManager* table = Table();
    TutorialState* row = table ? table->GetData(tutorialID, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("Invalid tutorial ID: " + tutorialID);
        return false;
    }
    if (!CanEnter(*row)) {
        return false;
    }
    EnterTutorialState(row);
    return true;
}


// Refuses when the row just before this one belongs to the same block and is not complete. The
// first row of a block has no such row and goes straight on, and an unknown id is left for
// StartTutorial to report.
bool TutorialController::StartTutorialIfPrevStateComplete(const std::string& tutorialID) {
    TutorialDataManager* table = Table();
    TutorialState* row = table ? table->GetData(tutorialID, true) : nullptr;
    if (row && row->Index > 0) {
        TutorialState* prev = table->GetData(row->Index - 1);
        if (prev && prev->Block == row->Block && !prev->Completed) {
            return false;
        }
    }
    return StartTutorial(tutorialID);
}

// ---- the phase machine ----

void TutorialController::EnterTutorialState(TutorialState* state) {
    // Set before any phase runs, because the actions and checks below compare against it. A null
    // row is the normal end of a run: the player's mirrored pointers are cleared and the lock is
    // given back.
    sActive = state;
    mDisplayedState = nullptr;
    GameStateData* game =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
    if (game) {
        // The player's state mirrors sActive and its block, so the two change together here and in
        // DropActive.
        game->ActiveTutorialState = state;
    }
    if (!state) {
        if (game) {
            game->currentTutorialBlock = nullptr;
        }
        ReleaseLock();
        return;
    }
    if (game) {
        TutorialDataManager* table = Table();
        game->currentTutorialBlock = table ? table->GetBlock(*state) : nullptr;
    }
    Engine::Debug::Log("%%%%%%%%Entering tutorial state '" + state->ID() + "'");
    Engine::Journey::Log("tutorial state " + state->ID());
    OnEnterTutorialStateV2(state->ID());
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->ResetTapObjectOffset();
    }
    state->ClearState();
    // Marks left from an earlier run of this step (a stopped block started again) would still let
    // their objects take the tap. Emptied here rather than when the targets are attached, so the
    // marks this run's entry calls add (a forced tap, a board cell) stay listed.
    state->ClearOutTutorialObjects(false);
    // SetState does nothing when the row already has the phase it is asked for, so the phase goes
    // back to None first; a row left at Awake would otherwise not start again.
    state->State = TutorialPhase::None;
    SetState(state, TutorialPhase::Awake);
}

namespace {

// The loader's panel shows the step, so the step waits until the panel has had its first frame
// (the per-frame step asks again). A scene without a loader has no panel to wait for.
bool PanelReady() {
    if (!TutorialPopupLoader::HasInstance()) {
        return true;
    }
    const TutorialPanel* panel = TutorialPopupLoader::Instance()->GetController();
    return panel && panel->IsReady;
}

} // namespace

// Called once by SetState and then by Tick each frame until the panel is ready. A row that may be
// skipped is done at once; one that advances immediately, with no start calls and no delay under
// way, runs its entry calls and is done; any other goes to StartWait.
void TutorialController::AwakeStep(TutorialState* state) {
    if (!PanelReady()) {
        return;
    }
    state->TargetRequired = state->IsTargetRequired();
    if (ShouldSkip(*state)) {
        SetState(state, TutorialPhase::Done);
    } else if (state->ShouldAdvanceImmediately() && state->ShouldStartFunctionCalls.empty() &&
               mStartDelayTimer <= 0) {
        RunActions(state->EntryFunctionCalls);
        // Done advances whatever row is active, so it is set only if the entry calls have left
        // this one in place.
        if (sActive == state) {
            SetState(state, TutorialPhase::Done);
        }
    } else {
        SetState(state, TutorialPhase::StartWait);
    }
}

// Enters phases in a loop: a case either returns and leaves the step to Tick, or puts the next
// phase in `phase` and breaks, so that the loop enters it. A row with no delay and nothing to wait
// for thus goes from StartWait through StartDelay and PreActive to Active in one call. Asking for
// the phase the row already has does nothing.
void TutorialController::SetState(TutorialState* state, TutorialPhase phase) {
    while (state && state->State != phase) {
        state->State = phase;
        switch (phase) {
        case TutorialPhase::None:
            return;
        case TutorialPhase::Awake:
            if (!TutorialNarrativeActive) {
                TakeLock();
            }
            // A row that cannot start yet is marked, which makes the StartWait case below ask for
            // the lock once more when the row does start there.
            if (!ShouldStart(*state)) {
                state->bNeedInputLockWhenTutorialStarted = true;
            }
            AwakeStep(state);
            return;
        case TutorialPhase::StartWait:
            // A return here leaves the row in StartWait, where Tick searches for the targets and
            // asks the start condition again each frame.
            if (state->IsTargetRequired() && !state->TargetReady) {
                return;
            }
            if (!ShouldStart(*state)) {
                return;
            }
            if (state->bNeedInputLockWhenTutorialStarted) {
                UpdataInputLockState();
            }
            // Asked again although AwakeStep asked already, since the answer can change while the
            // row waits.
            phase = ShouldSkip(*state) ? TutorialPhase::Done : TutorialPhase::StartDelay;
            break;
        case TutorialPhase::StartDelay:
            if (state->StartDelay > 0) {
                // Tick counts up from 0 and puts the timer at -1 when the delay is over. AwakeStep
                // takes a value above 0 as a delay still running.
                mStartDelayTimer = 0;
                return;
            }
            phase = TutorialPhase::PreActive;
            break;
        case TutorialPhase::PreActive:
            RunActions(state->EntryFunctionCalls);
            if (sActive != state) {
                return; // an entry call moved the tutorial on
            }
            // Such a row is done with its entry calls: it is not displayed and its display calls
            // do not run.
            if (state->ShouldAdvanceImmediately()) {
                phase = TutorialPhase::Done;
                break;
            }
            // Without its targets the row stays in PreActive. Tick later moves it on to Active
            // directly, so the entry calls are not run a second time.
            if (state->State == TutorialPhase::Done || !state->IsTargetReady()) {
                return;
            }
            // Only the highlights and the darkening go on here; the tap marks, hands and arrows are
            // attached as the step shows (the panel's DisplayState), on either road to Active.
            if (TutorialPanel* panel = TutorialPanel::Current()) {
                panel->AttachHighlightObjects(state);
                if (state->DarkenBackground) {
                    panel->DarkenBackground(state);
                }
            }
            phase = TutorialPhase::Active;
            break;
        case TutorialPhase::Active:
            // The waiting is over, so the player gets the input back before the panel shows what
            // to do.
            ReleaseLock();
            mDisplayedState = state;
            if (TutorialPanel* panel = TutorialPanel::Current()) {
                panel->DisplayState(state); // runs the display calls
            } else {
                // The panel normally runs these calls as it displays the row; without one they are
                // run here so that they are not lost.
                RunActions(state->DisplayFunctionCalls);
            }
            return;
        case TutorialPhase::Done:
            // The lock goes back before the advance, since the next row takes its own. That row is
            // entered inside this call, so a run of rows that finish at once is worked off in one
            // go, nested one level deeper for each.
            ReleaseLock();
            AdvanceTutorialState();
            return;
        }
    }
}

// Counts how long a row has waited for its targets and returns true while it may go on. At
// TARGET_WAIT_LIMIT the row is logged, skipped and false is returned. The seconds belong to
// sTargetWaitState, so another row starts from 0; a negative time step counts as 0.
bool TutorialController::WaitForTargets(TutorialState* state, float unscaledSeconds) {
    if (sTargetWaitState != state) {
        sTargetWaitState = state;
        sTargetWaitSeconds = 0;
    }
    // While a story the tutorial plays has the input, the player is not held.
    if (!TutorialNarrativeActive) {
        sTargetWaitSeconds += std::max(0.0f, unscaledSeconds);
    }
    if (sTargetWaitSeconds < TARGET_WAIT_LIMIT) {
        return true;
    }
    std::string targets;
    for (int i = 0; i < state->TargetCount(); ++i) {
        targets += (targets.empty() ? "'" : ", '") + (*state->TargetObjects)[static_cast<std::size_t>(i)] + "'";
    }
    const std::string id = state->ID();
    Engine::Debug::LogError("Tutorial step '" + id + "' waited " + std::to_string(int(TARGET_WAIT_LIMIT)) +
                            " s for its target " + targets +
                            ", which never appeared: the step is skipped and the input is given back");
    Engine::Journey::Log("tutorial target missing " + id);
    // Cleared so that the same row, if it is entered again, gets the full limit once more.
    sTargetWaitState = nullptr;
    sTargetWaitSeconds = 0;
    // Skipped as a step whose skip condition holds, an end step too: stopping instead would let
    // the block start again at once and hold the player in the same wait. Its block then counts
    // as done for this session only; the save leaves it out, as the player never saw its end.
    sSkippedUnseen = state;
    SetState(state, TutorialPhase::Done);
    // AdvanceTutorialState reads the mark inside the call above. Left set, it would make a later,
    // properly played run of this row count as unseen.
    sSkippedUnseen = nullptr;
    return false;
}

void TutorialController::Tick(float deltaSeconds, float unscaledSeconds) {
    // Stands before the check for an active row, so it runs on every tick, with or without a step.
    TickBoardSteps();
    TutorialState* state = sActive;
    if (!state) {
        return;
    }
    // A negative value stands for no unscaled time given, and the scaled step takes its place.
    if (unscaledSeconds < 0) {
        unscaledSeconds = deltaSeconds;
    }
    switch (state->State) {
    case TutorialPhase::Awake:
        AwakeStep(state);
        break;
    case TutorialPhase::StartWait:
        UpdataInputLockState();
        if (state->TargetRequired && !state->TargetReady) {
            // All listed targets must be there at once: with three listed and two found the row
            // goes on waiting. Once TargetReady is set, the search is not repeated in this phase.
            const std::size_t found = GetTargetObject(*state, false).size();
            state->TargetReady = static_cast<int>(found) >= state->TargetCount();
            if (!state->TargetReady) {
                WaitForTargets(state, unscaledSeconds);
                return;
            }
            std::optional<std::string> keyword;
            std::string target;
            if (state->GetTargetStrings(0, keyword, target)) {
                Engine::Journey::Log("tutorial target " + state->ID() + " " + (keyword ? *keyword : target) +
                                     " found=" + std::to_string(found));
            }
        }
        // The limit covers the wait for targets alone. From here the row waits for its start
        // condition as long as that takes.
        sTargetWaitState = nullptr;
        if (ShouldStart(*state)) {
            SetState(state, ShouldSkip(*state) ? TutorialPhase::Done : TutorialPhase::StartDelay);
        }
        break;
    case TutorialPhase::StartDelay:
        UpdataInputLockState();
        // On a classic board the delay runs on the board's own frame delta.
        mStartDelayTimer += PZGame::HasInstance() ? PZGame::guiDelta : deltaSeconds;
        if (mStartDelayTimer >= state->StartDelay) {
            mStartDelayTimer = -1;
            SetState(state, TutorialPhase::PreActive);
        }
        break;
    case TutorialPhase::PreActive:
        if (state->IsTargetReady()) {
            sTargetWaitState = nullptr;
            SetState(state, TutorialPhase::Active);
        } else {
            WaitForTargets(state, unscaledSeconds);
        }
        break;
    case TutorialPhase::Active:
        if (ShouldEnd(*state)) {
            SetState(state, TutorialPhase::Done);
        }
        break;
    case TutorialPhase::None:
    case TutorialPhase::Done:
        break;
    }
}

// ---- moving ----

void TutorialController::PassCurrentState() {
    if (!sActive) {
        return;
    }
    // Takes the step off the panel and runs its exit calls, but neither marks the row complete nor
    // moves on; that is left to the caller. The row is kept in a local because an exit call may
    // clear sActive.
    TutorialState* state = sActive;
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->PassCurrentState(state);
    }
    ColliderRestrictionList.clear();
    mDisplayedState = nullptr;
    // Set before the exit calls run, so one of them that stops or advances the tutorial finds the
    // row passed and does not run the same calls again.
    state->Passed = true;
    RunActions(state->ExitFunctionCalls);
}

// Closes the active row in a fixed order: its exit calls run unless it has passed already, the row
// is marked complete, an end row completes and saves its block, and then the next row is chosen
// and entered. A null next row ends the tutorial.
void TutorialController::AdvanceTutorialState() {
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->HideArrows();
        panel->HideHighlight();
    }
    ResetForceObjects();
    TutorialState* state = sActive;
    if (!state) {
        Engine::Debug::LogWarning("Attempting to advance the tutorial state when no state is active");
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackTutorialStepCompleted(state->Block, state->ID(), state->Index, state->EndState);
    }
    ++waitFrameCount;
    if (name_entry_hide_backstage) {
        name_entry_hide_backstage = false;
        ShowNameEntryBackgroundElements(true);
    }
    if (!state->Passed) {
        PassCurrentState();
    }
    state->Completed = true;
    if (state->EndState) {
        // A row given up because its targets did not appear still completes its block, but is
        // reported as not seen.
        OnBlockComplete(state->Block, state != sSkippedUnseen);
    }
    if (sActive != state) {
        // An exit call moved the tutorial on: the step is still done, but where to go is its call.
        TrackFteFlow(GetTutorialIndex(state), state);
        return;
    }
    TutorialDataManager* table = Table();
    TutorialState* next = table ? table->GetData(state->Index + 1) : nullptr;
    // A row parked by a jump action replaces the next one in the table and is used up here, so it
    // steers one advance and no more.
    if (OverwriteNextState) {
        next = OverwriteNextState;
        OverwriteNextState = nullptr;
    }
    // The rule applies to a parked row as well. With row 4 the last of block A and row 5 the first
    // of B, Default ends the tutorial after 4, True goes on into 5, and False ends it whatever
    // comes next. A jump into another block therefore needs True.
    switch (state->ContinueThrough) {
    case TutorialState::ContinueThroughType::Default:
        if (next && next->Block != state->Block) {
            next = nullptr;
        }
        break;
    case TutorialState::ContinueThroughType::False:
        next = nullptr;
        break;
    case TutorialState::ContinueThroughType::True:
        break;
    }
    // Reported before the next row is entered, because entering can run that row to its end and
    // its report would then come first.
    TrackFteFlow(GetTutorialIndex(state), state);
    EnterTutorialState(next);
}

// Jumps to the named row, forwards or backwards, without asking CanEnter. An unknown row, one
// already passed or the active one changes nothing. The row left behind runs its exit calls, but
// is marked complete only if it is an end row, which also completes its block.
void TutorialController::AdvanceToState(const std::string& stateId) {
    TutorialDataManager* table = Table();
    TutorialState* target = table ? table->GetData(stateId, true) : nullptr;
    if (!target || target->Passed) {
        return;
    }
    if (sActive) {
        if (sActive == target) {
            return;
        }
        if (!sActive->Passed) {
            PassCurrentState();
        }
        // An exit call may have stopped the tutorial or moved it on, so sActive is read afresh.
        if (sActive && sActive->EndState) {
            CompleteActiveBlock();
        }
    }
    EnterTutorialState(target);
}

void TutorialController::AdvanceIfOnState(const std::string& stateId) {
    if (IsStateActive(stateId)) {
        AdvanceTutorialState();
    }
}

// Compares the row that follows in the table, not one parked by a jump. The advance itself still
// applies the parked row and the step's ContinueThrough.
void TutorialController::AdvanceIfNextStateIs(const std::string& stateId) {
    TutorialDataManager* table = Table();
    const TutorialState* next = sActive && table ? table->GetData(sActive->Index + 1) : nullptr;
    if (next && next->ID() == stateId) {
        AdvanceTutorialState();
    }
}

void TutorialController::PassIfOnState(const std::string& stateId) {
    if (IsStateActive(stateId)) {
        PassCurrentState();
    }
}

// ---- ending ----

void TutorialController::OnBlockComplete(const std::string& blockId, bool seen) {
    Engine::Debug::Log("Tutorial block '" + blockId + "' EndState reached - saving progress");
    TutorialDataManager* table = Table();
    if (!table) {
        return;
    }
    table->ForceCompleteBlock(blockId);
    // Noted before the save starts, so that the save can tell a block the player finished from one
    // that was given up.
    table->SetCompletedUnseen(blockId, !seen);
    Engine::Journey::Log("tutorial block " + blockId + " complete");
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    // The id is captured by value, because the callback may run after this function has returned
    // and its reference is gone.
    TutorialModuleController::SaveProgress([blockId] { TutorialBlockCompleteSaveCallBack(blockId); });
}

void TutorialController::CompleteActiveBlock() {
    if (!sActive) {
        return;
    }
    sActive->Completed = true;
    OnBlockComplete(sActive->Block);
}

// Completes the block of a row that need not be the active one: no exit calls run and sActive
// stays as it is. All variants of the block are marked, as seen. Unlike OnBlockComplete, it saves
// without the callback that can end the tutorial on the server.
void TutorialController::CompleteSimpleIndicatorBlock(TutorialState* state) {
    if (!state) {
        return;
    }
    state->Completed = true;
    if (TutorialDataManager* table = Table()) {
        if (std::vector<TutorialDataManager::TutorialBlock>* variants =
                table->HasBlock(state->Block) ? table->GetBlocks(state->Block) : nullptr) {
            for (auto& v : *variants) {
                v.Completed = true;
            }
        }
        table->SetCompletedUnseen(state->Block, false);
    }
    Engine::Journey::Log("tutorial block " + state->Block + " complete");
    TutorialModuleController::SaveProgress();
    TrackFteFlow(GetTutorialIndex(state), state);
}

// Counts from the first tutorial's row: with that row at index 3, index 7 gives 4, and a row
// before it gives a negative number. If the first row is not found, the plain table index is
// returned; a null row gives -1.
int TutorialController::GetTutorialIndex(const TutorialState* state) {
    if (!state) {
        return -1;
    }
    TutorialDataManager* table = Table();
    const TutorialState* first = table ? table->GetData(MiscParams::TutorialFirstID(), true) : nullptr;
    return first ? state->Index - first->Index : state->Index;
}

void TutorialController::TrackFteFlow(int index, const TutorialState* state) {
    if (!state) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackFteFlow(index, state->ID(), state->FTUE_EndState, state->Block, state->BlockIndex);
    }
    // Stands outside the analytics check, so the session count is set for an end row even when
    // analytics is absent.
    if (state->FTUE_EndState && PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->SessionCountForTutorial = 1;
    }
}

// Reports a skip without stopping anything: the active step stays as it is. After the skip event
// the first FTUE end row that the search meets is reported through TrackFteFlow, which sets the
// session count too.
void TutorialController::TriggerTutorialSkipEvent() {
    const TutorialState* active = sActive;
    if (!active) {
        return;
    }
    const int index = GetTutorialIndex(active);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackFteSkip(index, active->ID());
    }
    TutorialDataManager* table = Table();
    if (!table) {
        return;
    }
    for (int row = std::max(index, 0); row < table->GetDataCount(); ++row) {
        if (const TutorialState* state = table->GetData(row); state && state->FTUE_EndState) {
            TrackFteFlow(row, state);
            return;
        }
    }
}

// Marks this one row in memory. The block is not completed, nothing is saved, and an active step
// is not advanced.
void TutorialController::CompleteTutorial(const std::string& tutorialID) {
    TutorialDataManager* table = Table();
    if (TutorialState* row = table ? table->GetData(tutorialID, true) : nullptr) {
        row->Completed = true;
    }
}

// Walks back from the row before the given one and stops at the block's edge or at the first row
// already complete. With rows 3 to 6 in one block, 4 complete and 6 given, only 5 is marked and 3
// is left as it was.
void TutorialController::CompletePrevTutorialsInBlock(const std::string& tutorialID) {
    TutorialDataManager* table = Table();
    const TutorialState* row = table ? table->GetData(tutorialID, true) : nullptr;
    if (!row) {
        return;
    }
    for (int i = row->Index - 1; i >= 0; --i) {
        TutorialState* prev = table->GetData(i);
        if (!prev || prev->Block != row->Block || prev->Completed) {
            break;
        }
        prev->Completed = true;
    }
}

void TutorialController::AddStateObject(TutorialObject* object) {
    TutorialDataManager* table = Table();
    TutorialState* state = object && table ? table->GetData(object->StateId, true) : nullptr;
    if (!state) {
        return;
    }
    state->ClearOutTutorialObjects(true);
    // Drag objects are kept apart from the tap objects. The search before adding keeps an object
    // that registers twice from being listed twice.
    auto& list = dynamic_cast<TutorialDragObject*>(object) ? state->DragTargetList : state->ObjectList;
    if (std::none_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == object; })) {
        list.emplace_back(object);
    }
}

bool TutorialController::SetHandAnimation(const std::string& name, int index) {
    TutorialPanel* panel = TutorialPanel::Current();
    return panel && panel->SetHandAnimation(name, index);
}

void TutorialController::ResetForceObjects() {
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->ResetForceObjects();
    }
}

// Without an active step this does nothing, not even hide; CancelTutorial therefore asks the panel
// itself.
void TutorialController::SetHandVisible(bool visible) {
    TutorialPanel* panel = TutorialPanel::Current();
    if (sActive && panel) {
        panel->SetChevronVisible(visible);
    }
}

bool TutorialController::IsFullScreenColliderActive() {
    TutorialPanel* panel = TutorialPanel::Current();
    return sActive && panel && panel->IsFullScreenColliderActive();
}

void TutorialController::ShowChevron(const std::vector<Engine::GameObject*>& objects, bool move1Way) {
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->ShowChevron(objects, move1Way);
    }
}

void TutorialController::ShowChevronOnGridCells(const std::vector<PZGameGridCell*>& gridCells,
                                     bool onlyAllowTappingOnFirstGridCell) {
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->ShowChevronOnGridCells(gridCells, onlyAllowTappingOnFirstGridCell);
    }
}

void TutorialController::StopTutorial() {
    // Kept in a local because the exit calls may clear sActive, while the rows to reset are still
    // counted from this one.
    TutorialState* state = sActive;
    if (!state) {
        return;
    }
    // A step already passed has run its exit calls; one of them may be what stops the tutorial.
    if (!state->Passed) {
        PassCurrentState();
    }
    if (TutorialDataManager* table = Table()) {
        // Clears the rows from the active one back to the start of the run, so that the block can
        // begin afresh. With row 4 an end row and row 7 active, 7, 6 and 5 are cleared and 4 stops
        // the walk. The active row is cleared even when it is an end row itself.
        for (int i = state->Index; i >= 0; --i) {
            TutorialState* row = table->GetData(i);
            if (!row || (row->EndState && row != state)) {
                break;
            }
            row->ClearState();
        }
    }
    DropActive();
}

// Lets go of the active row without exit calls or completion; a caller that wants the exit calls
// runs PassCurrentState first. sActive is cleared before CancelTutorial, which gives the lock back
// only when no row is active. It also works with no active row, and then just tidies up.
void TutorialController::DropActive() {
    if (sActive) {
        sActive->State = TutorialPhase::None;
    }
    sActive = nullptr;
    if (PlayerInfoScript::HasInstance()) {
        GameStateData& game = PlayerInfoScript::Instance()->StateData;
        game.ActiveTutorialState = nullptr;
        game.currentTutorialBlock = nullptr;
    }
    mDisplayedState = nullptr;
    if (Engine::Runtime::Current()) {
        InputLock::StopButtonLock();
    }
    CancelTutorial();
    ReleaseLock();
}

void TutorialController::CancelTutorial() {
    // The panel's arrows, highlights and chevron come with the panel; the lock is this
    // controller's own and goes with the tutorial, and so do the match's pause and time scale.
    RestoreMatchFlags();
    ClearBoardTutorial();
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->HideArrows();
        panel->HideHighlight();
        // Hidden also when the stop has already let go of the step: a hint left gliding would
        // point at a step that no longer runs.
        panel->SetChevronVisible(false);
    }
    // Called on its own while a row is active, this leaves the lock with that row.
    if (!sActive) {
        ReleaseLock();
    }
}

// Clears the completion of every variant of the block in memory. The rows' own Completed flags,
// which CanEnter reads as well, are not touched, and nothing is saved here. An unknown block only
// has its note cleared.
void TutorialController::ResetTutorialBlockProgress(const std::string& blockId) {
    Engine::Debug::Log("Tutorial block progress reset: " + blockId);
    if (sActiveBlock == blockId) {
        sActiveBlock.clear();
    }
    TutorialDataManager* table = Table();
    if (std::vector<TutorialDataManager::TutorialBlock>* variants =
            table && table->HasBlock(blockId) ? table->GetBlocks(blockId) : nullptr) {
        for (auto& v : *variants) {
            v.Completed = false;
        }
    }
}

// ---- queries ----

bool TutorialController::IsFTUEComplete() {
    // A value set here wins over the table and is returned without looking further.
    if (sFTUEComplete) {
        return *sFTUEComplete;
    }
    // Before the parameters are loaded the list of last blocks cannot be trusted, so the answer is
    // false. Once they are loaded, an empty list means there is no block to finish and gives true.
    if (!MiscParams::HasInstance() || !MiscParams::Instance().IsLoaded()) {
        return false;
    }
    const auto& last = MiscParams::FtueLastBlocks();
    if (last.empty()) {
        return true;
    }
    TutorialDataManager* table = Table();
    // One completed block of the list is enough. An empty id or one without a default variant does
    // not count, whereas IsBlockComplete would take an unknown block as complete.
    return std::any_of(last.begin(), last.end(), [&](const std::string& id) {
        TutorialDataManager::TutorialBlock* block =
            table && !id.empty() ? table->GetDefaultBlock(id) : nullptr;
        return block && block->Completed;
    });
}

bool TutorialController::IsBlockComplete(const std::string& blockId) {
    TutorialDataManager* table = Table();
    // A block the table lacks (or has only screen-bound variants of) never runs.
    TutorialDataManager::TutorialBlock* block =
        table && table->HasBlock(blockId) ? table->GetDefaultBlock(blockId) : nullptr;
    return !block || block->Completed;
}

bool TutorialController::IsTutorialComplete(const std::string& tutorialID) {
    TutorialDataManager* table = Table();
    TutorialState* row = table ? table->GetData(tutorialID, true) : nullptr;
    // A row counts as complete along with its block, even if the row itself was not run. An
    // unknown id gives false.
    return row && (IsBlockComplete(row->Block) || row->Completed);
}

void TutorialController::ResetForTests() {
    sActive = nullptr;
    mDisplayedState = nullptr;
    OverwriteNextState = nullptr;
    mStartDelayTimer = -1;
    sLock.reset();
    sActiveBlock.clear();
    sActiveTutorialState.clear();
    sCanSkipByClickingNonTargetObject = false;
    TutorialNarrativeActive = false;
    sEndTutorialSent = false;
    sMatch = nullptr;
    sSteerWaitState = nullptr;
    sSteerWaitDirection = 0;
    sTargetWaitState = nullptr;
    sTargetWaitSeconds = 0;
    sSkippedUnseen = nullptr;
    name_entry_hide_backstage = false;
    waitFrameCount = 0;
    RestoreMatchFlags();
    allowCancel = false;
    onSuccess = nullptr;
    defaultText.reset();
    sentName.clear();
    sNameEntryRequests = 0;
    ColliderRestrictionList.clear();
    mTrainerSSName.clear();
    toolTipRoot.Reset();
    // Both registries are emptied before the refill: EnsureBuiltIns returns at once while
    // sConditions has entries, and conditions or actions registered by one test would reach the
    // next.
    sConditions.clear();
    sActions.clear();
    EnsureBuiltIns();
}

// ---- targets ----

std::string TutorialController::NameConvertToLowEndDevice(const std::string& name) {
    // Puts "low_" after each slash that precedes the last "(Clone)": "Menu/Row(Clone)" becomes
    // "Menu/low_Row(Clone)", and the first part stays as it is. Without such a slash the whole
    // name gets the prefix, so "Row(Clone)" becomes "low_Row(Clone)". A name without "(Clone)", or
    // one that begins with its last "(Clone)", comes back unchanged.
    const std::size_t clone = name.rfind("(Clone)");
    if (clone == std::string::npos || clone == 0) {
        return name;
    }
    std::string out;
    bool slashBefore = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        if (name[i] == '/' && i < clone) {
            out += "low_";
            slashBefore = true;
        }
    }
    return slashBefore ? out : "low_" + name;
}

// Resolves the row's target or highlight entries in order: first as a keyword, then in the '<'
// form, then as an object path. A keyword that AddKeywordTargets turns down falls through to the
// later forms. Entries that find nothing are left out, so the result can be shorter than the row's
// count, which is how Tick knows to go on waiting.
std::vector<Engine::GameObject*> TutorialController::GetTargetObject(const TutorialState& state,
                                                                     bool highlight) {
    std::vector<Engine::GameObject*> out;
    const int count = highlight ? state.HighlightCount() : state.TargetCount();
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> keyword;
        std::string target;
        if (!(highlight ? state.GetHighlightStrings(i, keyword, target)
                        : state.GetTargetStrings(i, keyword, target))) {
            continue;
        }
        if (keyword && AddKeywordTargets(*keyword, target, out)) {
            continue;
        }
        if (target.empty()) {
            continue;
        }
        if (target.front() == '<') {
            for (Engine::GameObject* found : FindTargetObj(target)) {
                out.push_back(found);
            }
            continue;
        }
        // The path ends at the first comma: "Menu/Play,x" looks for "Menu/Play". If that finds
        // nothing, the low-end form of the name is tried.
        const std::string path = TrimText(target.substr(0, target.find(',')));
        Engine::GameObject* found = Engine::Runtime::Current() ? Engine::GameObject::Find(path) : nullptr;
        if (!found && Engine::Runtime::Current()) {
            found = Engine::GameObject::Find(NameConvertToLowEndDevice(path));
        }
        // An object that exists but is inactive, itself or through a parent, counts as not found,
        // so the step waits until it shows.
        if (found && found->activeInHierarchy()) {
            out.push_back(found);
        }
    }
    return out;
}

// Locks the buttons and hands over the objects in ColliderRestrictionList as exceptions;
// references whose object is gone are passed over. A row that needs no target locks nothing.
// PassCurrentState empties the list, and DropActive ends the lock.
void TutorialController::LockButtonInputForState(const TutorialState& state) {
    if (!state.IsTargetRequired() || !Engine::Runtime::Current()) {
        return;
    }
    std::vector<Engine::GameObject*> excludes;
    for (const auto& ref : ColliderRestrictionList) {
        if (Engine::GameObject* go = ref.Get()) {
            excludes.push_back(go);
        }
    }
    InputLock::LockButtonInput(&excludes);
}

namespace {

// The search goes on behind the inserted text, so a replacement that itself contains the
// placeholder, such as a player named "<user_name>", is not replaced again and the loop ends. An
// empty `what` must not be passed, as it would match at every position.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

std::string TutorialController::GetOrvLocalizationAndReplaceUserName(const std::string& key) {
    std::string text = OrvCore::OrvLocalization::Get(key);
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    // Only a key that asks for the name gets it; another keeps the placeholder of its text.
    if (player && !player->MultiplayerPlayerName.empty() && key.find("<user_name>") != std::string::npos) {
        ReplaceAll(text, "<user_name>", player->MultiplayerPlayerName);
    }
    // The name serves one text: it is cleared after the first one fetched, even if that text had
    // no place for it.
    if (!mTrainerSSName.empty()) {
        ReplaceAll(text, "<trainer_ss_name>", mTrainerSSName);
        mTrainerSSName.clear();
    }
    if (text.find("<Fight2GemType>") != std::string::npos) {
        const GemData* gem = GemDataManager::Instance().GetDataByGemType(Fight2GemType);
        ReplaceAll(text, "<Fight2GemType>", gem ? gem->DisplayName : std::string());
    }
    if (text.find("<Fight2AbilityName>") != std::string::npos) {
        ReplaceAll(text, "<Fight2AbilityName>", Fight2AbilityName);
    }
    return text;
}

// ---- server ----

namespace {

Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

} // namespace

void TutorialController::TutorialBlockCompleteSaveCallBack(const std::string& blockId) {
    const auto& last = MiscParams::FtueLastBlocks();
    // Both tests are needed: once the FTUE is complete, the first alone would hold for any block
    // saved later.
    if (IsFTUEComplete() && std::find(last.begin(), last.end(), blockId) != last.end()) {
        EndTutorial();
    }
}

void TutorialController::EndTutorial() {
    // No step waits on a target once the tutorial is over.
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->StopRoutine("ForceTap");
        panel->StopRoutine("ShowArrowOnBuff");
    }
    if (sEndTutorialSent) {
        return;
    }
    Session* session = LiveSession();
    if (!session) {
        Engine::Debug::LogWarning("No session to tell the end of the tutorial with");
        return;
    }
    // Set before the request goes out, so that a second save callback sends no second one. Without
    // a session the mark stays off, and a later call can still send it.
    sEndTutorialSent = true;
    Multiplayer::Multiplayer::EndTutorial(*session, nullptr)->Execute();
}

// Returns true when no request could be sent, in which case the callback is not called, and false
// once the request is on its way and the callback will carry the answer.
bool TutorialController::ResetUserFromTutorial(bool checkHasReset, ServerCallback callback) {
    Session* session = LiveSession();
    if (!session) {
        Engine::Debug::LogWarning("No session to reset the tutorial with");
        return true;
    }
    Multiplayer::Multiplayer::ResetUserFromTutorial(*session, [checkHasReset, callback = std::move(callback)](
                                                                  bool success,
                                                                  const Engine::Json::Object* data) {
        // The player's own record is updated and saved before the caller's callback runs, so the
        // callback finds it in place.
        if (success && checkHasReset && PlayerInfoScript::HasInstance()) {
            PlayerInfoScript* player = PlayerInfoScript::Instance();
            if (player->SaveData.PlayerData) {
                player->SaveData.PlayerData->SetExperience("TutorialEndMessage");
            }
            player->SaveQF();
        }
        if (callback) {
            callback(success, data);
        }
    })->Execute();
    return false;
}

bool TutorialController::IsValidPlayerName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    // UTF-8: a code below 256 is one byte below 0x80, or a lead byte 0xC2/0xC3 and its follower.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            continue;
        }
        // For example "é" is C3 A9 and passes as one pair, with its second byte stepped over since
        // it would fail on its own. A letter with a lead byte of C4 or above is refused, and so is
        // a C3 with no follower.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

void TutorialController::UnlockButtonInput() {
    InputLock::StopButtonLock();
}

TutorialPanel* TutorialController::TutPanel() {
    return TutorialPanel::Current();
}

void TutorialController::DebugCompleteCurrentTutorialBlock() {
    TutorialBlock* current = PlayerInfoScript::HasInstance()
                                 ? PlayerInfoScript::Instance()->StateData.currentTutorialBlock
                                 : nullptr;
    // The id is copied first, because DropActive clears the player's current block and the id is
    // still needed for the save below.
    const std::string blockId = current ? current->ID : std::string();
    if (TutorialDataManager* table = Table(); table && !blockId.empty()) {
        table->ForceCompleteBlock(blockId);
    }
    if (sActive) {
        PassCurrentState();
    }
    DropActive();
    if (!blockId.empty()) {
        TutorialModuleController::SaveProgress([blockId] { TutorialBlockCompleteSaveCallBack(blockId); });
    }
}

void TutorialController::DebugCompleteAllTutorials(bool ftueOnly) {
    if (TutorialDataManager* table = Table()) {
        table->DebugCompleteAllTutorials(ftueOnly);
    }
    // The exit calls still run, so the step can undo what it set up. DropActive then takes the
    // place of the usual advance, and no further row is entered.
    if (sActive) {
        PassCurrentState();
    }
    DropActive();
}
