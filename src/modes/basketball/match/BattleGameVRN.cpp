/*
 * Drives a basketball match from loading to game over as a state machine that Update steps once a
 * frame. A step that starts something slow first parks the match in Idle, and a callback or
 * routine later sets the state that follows. Loading builds the teams, then the arena, HUD, board
 * and player models, and the simulation begins once the models are in and the board has set itself
 * up. EndTurnAsync closes a possession and leads either back to the simulation or to the next
 * turn's intro. An object that wakes beside a race game marks itself inert, and its Start, Update
 * and most of its teardown then do nothing.
 */
#include "modes/basketball/match/BattleGameVRN.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/costume/CostumeControllerBattle.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/audio/OrvMusicController.h"
#include "engine/objects/Find.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/racing/BattleGameZU.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "teams/BattlePauseController.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "ui/popups/SimplePopupController.h"

namespace {
// Looks up a singleton that may be missing from the scene. Callers test the result for null and
// skip that part of the presentation.
template <class T> T* Present() {
    return T::HasInstance() ? T::Instance() : nullptr;
}
// The pointer lives in a function and is returned by reference, so GetParamSet and UseParamSet
// share the same one. It starts as null, which means no set was given.
const BattleGameVRN::ParamSet*& GivenParamSet() {
    static const BattleGameVRN::ParamSet* set = nullptr;
    return set;
}
} // namespace

// A set given through UseParamSet wins over the feature's own. The result is null when there is
// neither, and the Use... queries below read that as the rule being off.
const BattleGameVRN::ParamSet* BattleGameVRN::GetParamSet() {
    if (GivenParamSet()) {
        return GivenParamSet();
    }
    auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance();
    return feature ? feature->GetParamSet() : nullptr;
}

// Only the pointer is kept, so the set must outlive its use here. Passing null hands the choice
// back to the feature.
void BattleGameVRN::UseParamSet(const ParamSet* set) {
    GivenParamSet() = set;
}

BattleGameVRN::BattleGameVRN() = default;
BattleGameVRN::~BattleGameVRN() = default;

// The scene search also finds a race game that exists but is not yet registered as the singleton,
// so the answer does not rest on which of the two objects wakes first.
bool BattleGameVRN::InertBesideRace() const {
    return BattleGameZU::HasInstance() || Engine::FindObjectOfType<BattleGameZU>() != nullptr;
}

void BattleGameVRN::Awake() {
    OrvCore::Singleton<BattleGameVRN>::Awake();
    // The answer is taken once and kept. Start, Update and OnDestroy read the flag instead of
    // asking again, so the object cannot change sides halfway and undo a registration it never
    // made.
    inert_ = InertBesideRace();
    if (inert_) {
        return;
    }
    currentTeam = &OrvCore::PlayerType::User();
    HomeTeam = &OrvCore::PlayerType::User();
    if (BattleSceneRegistry::HasInstance()) {
        BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(this));
    }
    // The match's rules replay from the run's seed.
    rules = Engine::RandomStream(Engine::Random::RunSeed() * 7919 + 17);
    // A second stream with its own offset, so draws from crowd do not shift the sequence that
    // rules gives. With a run seed of 10 the two are seeded with 79207 and 79219.
    crowd = Engine::RandomStream(Engine::Random::RunSeed() * 7919 + 29);
    // The players' sweat look follows the match's period.
    CharacterModelScript::CurrentGamePeriod() = [] {
        // The instance is looked up at each call instead of being captured, so a model that asks
        // when there is no match gets no period rather than reading a dead object.
        return BattleGameVRN::HasInstance() ? std::optional<int>(BattleGameVRN::Instance()->GamePeriod)
                                            : std::nullopt;
    };
    // A model's name carries its player's place in the team's formation.
    if (BattleCourtMatch::HasInstance()) {
        BattleCourtMatch::Instance()->slotNumberOfPlayer = [](const PlayerState* player) {
            return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance()->FormationSlotNumber(player) : -1;
        };
    }
}

// Gives the player's place counted from 1 in the order of the layout's slots: a slot found at
// index 2 gives 3. The result is -1 for a player in neither team, a formation without a layout, or
// a player whose slot is unset or not in the layout.
int BattleGameVRN::FormationSlotNumber(const PlayerState* player) const {
    for (const auto& team : Teams) {
        if (!team) {
            continue;
        }
        for (const auto& member : team->Players) {
            if (member.get() != player) {
                continue;
            }
            const FormationLayoutData* layout = team->Formation ? team->Formation->GetLayout() : nullptr;
            const std::vector<const FormationSlotData*> slots =
                layout ? layout->GetSlots() : std::vector<const FormationSlotData*>{};
            const auto at = std::find(slots.begin(), slots.end(), member->formationSlot);
            // The test for a set slot comes first, so a player without one can never match a null
            // entry in the list.
            return member->formationSlot && at != slots.end() ? int(at - slots.begin()) + 1 : -1;
        }
    }
    return -1;
}

void BattleGameVRN::Start() {
    if (inert_) {
        return;
    }
    if (BattlePauseController::HasInstance()) {
        // Removing first keeps a single handler for this object even if one was already there. The
        // handler holds a bare this, which is why OnDestroy has to take it out again.
        BattlePauseController::Instance()->RemoveForfeitHandler(this);
        BattlePauseController::Instance()->AddForfeitHandler(this, [this] { ForfeitGame(); });
    }
}

void BattleGameVRN::Update() {
    if (inert_) {
        return;
    }
    UpdateGameState();
    if (updateLockedGems) {
        // The flag is cleared before the call, so a request raised during the update is kept for
        // the next frame. Several requests within one frame cost a single update.
        updateLockedGems = false;
        UpdateLockedGems();
    }
}

void BattleGameVRN::OnDestroy() {
    // An inert object added no forfeit handler and set no period source, so it leaves both alone;
    // they may belong to the game it stands beside.
    if (!inert_ && BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->RemoveForfeitHandler(this);
    }
    if (!inert_) {
        CharacterModelScript::CurrentGamePeriod() = nullptr;
    }
    // The director may outlive the match (a forfeit during a play or the victory scene): it keeps
    // none of the match's handlers.
    if (CinemaTLController* director = Present<CinemaTLController>()) {
        RemoveDirectorHandlers(*director);
    }
    OrvCore::Singleton<BattleGameVRN>::OnDestroy();
}

GXProto::PZGame* BattleGameVRN::CollapseGame() const {
    if (!BattleSceneRegistry::HasInstance()) {
        return nullptr;
    }
    // The registry holds the puzzle under a more general type, so the cast gives null when another
    // kind of puzzle is registered. Callers treat that like having no board.
    return dynamic_cast<GXProto::PZGame*>(BattleSceneRegistry::Instance()->PuzzleGame());
}

// The shot clock takes precedence: a set with both UseTurnCount and UseShotClock on plays by the
// clock, and this returns false.
bool BattleGameVRN::UseGemMatchLimit() const {
    const ParamSet* set = GetParamSet();
    return set && set->UseTurnCount && !set->UseShotClock;
}

bool BattleGameVRN::UseShotClock() const {
    const ParamSet* set = GetParamSet();
    return set && set->UseShotClock;
}

bool BattleGameVRN::UseMomentum() const {
    const ParamSet* set = GetParamSet();
    return set && set->UseMomentum;
}

// ---- the state machine ---------------------------------------------------------------------------

void BattleGameVRN::SetGameState(GameState state, bool updateNow) {
    // With updateNow the new state's step runs inside this call; otherwise it waits for the next
    // UpdateGameState. A step that changes state must therefore do so before starting anything
    // that may set a further state, or it would overwrite that one.
    gameState = state;
    if (updateNow) {
        UpdateGameState();
    }
}

void BattleGameVRN::UpdateGameState() {
    // A tutorial step that pauses the battle holds the match where it stands.
    if (TutorialHooks::ControllerPlaced() && TutorialHooks::IsBattlePaused) {
        // The state is kept, so the same step runs at the first update after the pause. A state
        // set with updateNow during the pause is stored too, but its step waits.
        return;
    }
    switch (gameState) {
    // The resting state while an animation, a load or a timer runs. Nothing here leaves it;
    // whatever was started has to set the next state.
    case GameState::Idle:
        break;
    case GameState::LoadingData: {
        const SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        // Leaving without a state change makes the next update try again, so the teams are not
        // built before the session and the player's data are ready.
        if (!session || !session->IsReady() || !player || !player->IsInitialized) {
            break;
        }
        // Chosen ahead of the team and momentum setup below. A set given through UseParamSet still
        // wins, because GetParamSet looks there first.
        if (BattleSceneRegistry::IsDebugBattle) {
            if (auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance()) {
                feature->paramSetType = PrototypeParamsDataManager::ParamSetType::Collapse;
            }
        }
        InitializeTeams();
        if (!TeamsHaveDefenders()) {
            // Nothing is played or reported; the player is back on the front end.
            SetGameState(GameState::Idle);
            ForfeitGame();
            break;
        }
        InitializeBoosts();
        InitializeMomentumAbilities();
        InitializeConsumables();
        // Every package the match can need, once its teams exist and before the first play.
        if (CinemaTLController* director = Present<CinemaTLController>()) {
            // The director may outlive the match: a gone match guards no one.
            director->defenderOf = [self = Engine::Ref<BattleGameVRN>(this)](const PlayerState* player) -> PlayerState* {
                return self ? self->GetDefender(player) : nullptr;
            };
            BasketballCourtContent::LoadResultPackages(*this, *director);
        }
        SetGameState(GameState::LoadingLevel);
        break;
    }
    case GameState::LoadingLevel: {
        // Without a loading screen there is no preload to wait for, and the step goes straight on.
        if (const LoadingScreenController* loading = Present<LoadingScreenController>();
            loading && !loading->IsPreloadDone()) {
            break;
        }
        if (OrvCore::ZUMusicController* music = OrvCore::ZUMusicController::Instance()) {
            music->StartPlayListMusic(1, true, OrvCore::FadeMode::None, -1.0f);
        }
        // Set before the loads below, otherwise each update would start the whole step again while
        // the models come in. It must also come before the loaded callback, which moves on to
        // RunSimulation and may run within this same step.
        SetGameState(GameState::Idle);
        // A debug match opened straight into the court skips the front end that sets the quality.
        if (BattleSceneRegistry::IsDebugBattle) {
            if (OrvCore::OrvRuntimeLODManager* lod = OrvCore::OrvRuntimeLODManager::Instance()) {
                lod->SetQualityLevelVRN();
            }
        }
        // The home team's own arena only for a season game: a fight card's or a rival's game keeps
        // the quest's.
        const bool homeBackground = Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance() &&
                                    PlayerInfoScript::HasInstance() &&
                                    PlayerInfoScript::Instance()->StateData.GetMatchMode() == MatchMode::PVE;
        if (BattleWorldController* world = Present<BattleWorldController>()) {
            BasketballCourtContent::LoadArena(*this, *world, homeBackground);
        }
        // A missing team or costume gives null here, which is handed to the package loader as it
        // is and logged as a dash.
        const CostumeData* uniforms[2] = {Teams[0] ? Teams[0]->Costume : nullptr,
                                          Teams[1] ? Teams[1]->Costume : nullptr};
        CostumeODBManager::Instance()->LoadUniformPackages(uniforms[0], uniforms[1]);
        Engine::Ref<CostumeControllerBattle> costumes(CostumeControllerBattle::Instance());
        if (costumes) {
            // The dressing routine runs on the driver rather than on this controller: the driver
            // may be destroyed first, and a routine held here would go on touching it.
            costumes->StartRoutine(costumes->SetupUniformToAll());
        }
        Engine::Journey::Log(std::string("basketball level playlist=1 uniforms=") +
                             (uniforms[0] ? uniforms[0]->ID() : std::string("-")) + "," +
                             (uniforms[1] ? uniforms[1]->ID() : std::string("-")) +
                             " home_background=" + (homeBackground ? "1" : "0"));
        if (BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>()) {
            hud->InitializeFor(*this);
            // A tap on the action bar takes the shot there and then.
            if (hud->actionBar) {
                hud->actionBar->onTapExecute = [game = Engine::Ref<BattleGameVRN>(this)] {
                    if (game) {
                        game->OnPressActionBarAbilityButton();
                    }
                };
            }
        }
        for (int side = 0; side < 2; ++side) {
            UpdateScoreDisplay(side, false);
        }
        UpdateMomentumDisplay();
        // The board starts while the models are still loading. RunSimulation waits for its setup,
        // so either of the two may finish first.
        InitializePuzzle();
        // The players' models load over frames: a match gone by then is not called.
        const auto loaded = [self = Engine::Ref<BattleGameVRN>(this), costumes] {
            if (!self) {
                return;
            }
            self->SetGameState(GameState::RunSimulation);
            if (costumes) {
                costumes->isCharacterODBDone = true;
            }
            // The court and its players are in: a weak device now sheds their costly lights.
            OrvCore::OrvRuntimeLODManager::Instance()->ApplyRuntimeLODVRN();
        };
        if (BattleCharacterController* models = Present<BattleCharacterController>()) {
            // Each period's first played turn refreshes the players' sweat look.
            StartingGamePeriodActivePlay.Subscribe([held = Engine::Ref<BattleCharacterController>(models)] {
                if (held) {
                    held->InitSweatValue();
                }
            });
            models->LoadPlayerModels(loaded);
        } else {
            // With no model controller nothing would call back, so the match moves on at once
            // instead of staying in Idle.
            loaded();
        }
        break;
    }
    case GameState::SelectStartingTeam:
        // Drawn from the rules stream, so the same run seed gives the same starting side as long
        // as the draws before it are the same.
        currentTeam = &OrvCore::PlayerType::FromIndex(rules.Next(0, 2));
        // Idle keeps the side from being drawn again on each update during the one-second wait.
        SetGameState(GameState::Idle);
        // The side that starts is shown for a second before its turn begins.
        WaitForSeconds(1.0f, [this] { SetGameState(GameState::AnimationBeforeTurn); });
        break;
    case GameState::RunSimulation:
        // The board sets itself up first, so that every match reports its board before its result.
        if (const GXProto::PZGame* board = CollapseGame();
            board && (board->GetPuzzleState() == GXProto::PZGame::PuzzleState::Init ||
                      board->GetPuzzleState() == GXProto::PZGame::PuzzleState::SetupBoard)) {
            break;
        }
        OffensiveAbility = nullptr;
        SetGameState(GameState::Idle);
        // True before the first period, when GamePeriod is still below 1, and again whenever the
        // current period's time is used up. The period must be open before the simulation spends
        // its time.
        if (GamePeriod < 1 || GameSecondsRemaining <= 0) {
            BeginGamePeriod();
        }
        RunSimulation(true);
        if (LastGamePeriodActivePlay < 1) {
            LoadingScreenController::HideWaitIndicator();
        }
        break;
    case GameState::AnimationBeforeTurn: {
        // Equality counts: with exactly one shot clock left, this phase can use up all the time,
        // so it is the last.
        IsLastPhase = GameSecondsRemaining <= float(SECONDS_PER_SHOT_CLOCK);
        GetFocusedTeammatesForPhase(*currentTeam, true);
        SetMatchMoment();
        TryStartingGamePeriodActivePlay();
        // The two banners exclude each other: the phase banner appears only when there is no match
        // moment to show.
        if (!ShowMatchMomentBanner()) {
            ShowPhaseBanner();
        }
        if (BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>()) {
            hud->PresentTurnIntro(*this);
        }
        const auto next = [this] { SetGameState(GameState::PlayerTurnStart); };
        // When the early one-on-one setup is running or done, the turn starts without the camera
        // move. Otherwise the match rests in Idle until the director calls next, and Idle is set
        // before that call so that an immediate callback is not overwritten.
        if (early1v1Setup == Early1v1SetupState::running || early1v1Setup == Early1v1SetupState::finished) {
            next();
        } else {
            SetGameState(GameState::Idle);
            if (CinemaTLController* director = Present<CinemaTLController>()) {
                director->NoPlayNavigationTL(currentTeam->Index(), next);
            } else {
                next();
            }
        }
        break;
    }
    case GameState::GameOver:
        // The match stays in this state, so the step runs on each update. The flag keeps the popup
        // from being queued again every frame.
        if (!gameOverQueued_) {
            gameOverQueued_ = true;
            if (OrvCore::SimplePopupController::HasInstance()) {
                OrvCore::SimplePopupController::Instance()->QueueMessage(
                    // The popup outlives the match (a forfeit from the pause menu meanwhile).
                    "GAME OVER", "No more matches are possible.",
                    [game = Engine::Ref<BattleGameVRN>(this)] {
                        if (game) {
                            game->ForfeitGame();
                        }
                    },
                    OrvCore::PopupPriority::Normal);
            }
        }
        break;
    // The states of a turn in play are stepped in UpdatePlayedState; a state without a case above
    // ends up there.
    default: UpdatePlayedState(); break;
    }
}

// Writes the board's level, run seed and size to the journey log, which ties the match to the seed
// it was played from. It changes nothing in the match.
void BattleGameVRN::OnBoardSetUp() {
    GXProto::PZGame* board = CollapseGame();
    const GXProto::PZGameBoard* grid = GXProto::PZGameBoard::Instance();
    if (!board || !grid) {
        return;
    }
    Engine::Journey::Log("board basketball start level=" + std::to_string(board->GetLevelIndex()) +
                         " seed=" + std::to_string(Engine::Random::RunSeed()) + " cols=" +
                         std::to_string(grid->gridWidth) + " rows=" + std::to_string(grid->gridHeight));
}

void BattleGameVRN::InitializePuzzle() {
    GXProto::PZGame* board = CollapseGame();
    if (!board) {
        return;
    }
    // Each handler is taken off before it is added, so starting the puzzle again does not call it
    // twice. Both are in place before StartGame, so the report of the board's setup cannot be
    // missed.
    board->onBoardSetUp.Unsubscribe(this, &BattleGameVRN::OnBoardSetUp);
    board->onBoardSetUp.Subscribe(this, &BattleGameVRN::OnBoardSetUp);
    board->onBlockDestroyed.Unsubscribe(this, &BattleGameVRN::OnCollapseBlockDestroyed);
    board->onBlockDestroyed.Subscribe(this, &BattleGameVRN::OnCollapseBlockDestroyed);
    board->Reset();
    board->ForceSilent = false;
    // The board starts but holds back its fill until StartPuzzle clears this flag. It is set after
    // Reset and before StartGame, so that the reset cannot undo it and the start already sees it.
    board->waitToFillBoard = true;
    board->StartGame(0, false, std::nullopt, false);
}

void BattleGameVRN::StartPuzzle() {
    if (GXProto::PZGame* board = CollapseGame()) {
        board->waitToFillBoard = false;
    }
}

void BattleGameVRN::SetMoveLimit(int limit, bool animate) {
    // A negative limit becomes 0, so -2 is stored and shown as 0. The HUD and the consumable
    // buttons get the clamped value, not the argument.
    GemMatchLimit = std::max(0, limit);
    if (BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>()) {
        hud->SetMoveLimit(GemMatchLimit, animate, true);
        hud->UpdateConsumableButtonInteractability(GemMatchLimit);
    }
}

// Returns true only on the call that moves the match to GameOver. Later calls return false
// although the game is over, so false does not mean that play goes on.
bool BattleGameVRN::CheckForGameOver() {
    GXProto::PZGame* board = CollapseGame();
    if (board && board->GetPuzzleState() == GXProto::PZGame::PuzzleState::GameOver && gameState != GameState::GameOver) {
        board->StopGame();
        SetGameState(GameState::GameOver);
        return true;
    }
    return false;
}

// Only starts the routine. The possession's end can stretch over several frames after this
// returns, so a caller must not expect the next side or state to be set yet.
void BattleGameVRN::EndTurn(bool shouldSwitchTeams) {
    StartRoutine(EndTurnAsync(shouldSwitchTeams));
}

Engine::Routine BattleGameVRN::EndTurnAsync(bool shouldSwitchTeams) {
    // The moves the possession left over turn into momentum first.
    {
        // The flag is shared with the callback because the callback may come frames later, even
        // after this routine is gone. If it comes at once, the loop below does not wait at all.
        auto converting = std::make_shared<bool>(true);
        AddExtraTurnMomentum([converting] { *converting = false; });
        while (*converting) {
            co_await Engine::NextFrame{};
        }
    }
    ShotClockSecondsRemaining = -1;
    ++turnCount;
    actionBarShowing = false;
    if (BattleHudControllerVRN* hud = Present<BattleHudControllerVRN>()) {
        hud->ShowActionBar(false, {});
        // Every way a possession ends takes the rival's panel down, not only a played ability.
        if (hud->opponentAbilityDisplay) {
            hud->opponentAbilityDisplay->Show(false, {});
        }
    }
    // When the period ends here, the routine stops before the change of sides, the gem decay and
    // the next state, so whatever the period's end has set stays in force.
    if (TryEndGamePeriod()) {
        co_return;
    }
    OffensiveAbility = nullptr;
    if (shouldSwitchTeams) {
        // The negation of a side returns a reference to the other side's own object, which is why
        // its address can be kept.
        currentTeam = &!*currentTeam;
    }
    // Character gems decay once a possession. The routine runs even with no gem to decay: it first
    // lets a pending reshuffle finish, so the next possession starts on a settled board.
    co_await ProcessCharacterGemDecay();
    co_await Engine::NextFrame{};
    SetGameState(GameState::Idle);
    const ParamSet* set = GetParamSet();
    // Left null when the same side keeps the ball, which skips the switch presentation and goes
    // straight to the next intro.
    BattleHudControllerVRN* hud = shouldSwitchTeams ? Present<BattleHudControllerVRN>() : nullptr;
    Engine::Ref<BattleGameVRN> game(this);
    // Single-possession play returns to the simulation, which decides what is played next.
    // Otherwise the HUD calls back when its switch is shown, and if it returns false the intro is
    // started directly, so the match is not left in Idle.
    if (set && set->UseSinglePossessionGamePlay) {
        SetGameState(GameState::RunSimulation);
    } else if (!hud || !hud->PresentSwitchTeams([game] {
                   if (game) {
                       game->SwitchTeams_FadeIn();
                   }
               })) {
        SwitchTeams_FadeIn();
    }
}

// The intro's step runs within this call, so no frame passes between the switch and the intro
// unless a tutorial pause holds it.
void BattleGameVRN::SwitchTeams_FadeIn() {
    SetGameState(GameState::AnimationBeforeTurn, true);
}

namespace {

// The arguments are taken by value because a coroutine keeps its own copies across the wait;
// references to the caller's objects could be gone by the time it resumes.
Engine::Routine WaitForSecondsCo(float seconds, std::function<void()> callback) {
    co_await Engine::WaitForSeconds{seconds};
    if (callback) {
        callback();
    }
}

// The condition is tested before the first wait, so one already met calls back without losing a
// frame. It is then polled once a frame, so a change that comes and goes between two polls is
// missed. An empty condition counts as false.
Engine::Routine WaitForBoolCo(std::function<bool()> condition, bool expected, std::function<void()> callback) {
    while ((condition && condition()) != expected) {
        co_await Engine::NextFrame{};
    }
    if (callback) {
        callback();
    }
}

} // namespace

Engine::RoutineHandle BattleGameVRN::WaitForSeconds(float seconds, std::function<void()> callback) {
    return StartRoutine(WaitForSecondsCo(seconds, std::move(callback)));
}

Engine::RoutineHandle BattleGameVRN::WaitForBool(std::function<bool()> condition, bool expected,
                                                 std::function<void()> callback) {
    return StartRoutine(WaitForBoolCo(std::move(condition), expected, std::move(callback)));
}
