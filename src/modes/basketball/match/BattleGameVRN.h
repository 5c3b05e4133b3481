// The controller of one basketball match: a scene singleton beside the collapse board that owns
// the match's state machine (advanced once a frame), the two teams, the game clock and periods,
// the simulation of the stretches that are not played, and the end of the match. It stays inert in
// a scene that also holds a race.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "core/Singleton.h"
#include "core/data/GemType.h"
#include "engine/components/Timeline.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "ui/widgets/FlyFXTargetData.h"

class AbilityState;
class BattleHudControllerVRN;
class CharacterCategoryData;
class CinemaTLController;
class CharacterItem;
class ConsumableAbilityState;
class CostumeData;
class FormationData;
class FormationLoadoutItem;
class GXPowerScript;
class OnFlyFXDoneCallbackData;
class SportsAbilityData;
class SportsQuestData;
class TriggerScriptData;
namespace Engine {
struct AudioClip;
}
namespace GXProto {
class BattleCounterIcon;
class PZGame;
class PZGameBlock;
}

namespace BattleGameVRNSimulation {
struct Results;
}

// A momentum milestone's ability for the match: a passive over the milestone's passive row,
// owned by no player (so the user's), fired once a turn when momentum reaches it.
class MomentumMilestoneAbilityState : public AbilityState {
public:
    explicit MomentumMilestoneAbilityState(const MomentumMilestoneData& milestone);
    // The state made for a milestone row.
    static std::unique_ptr<MomentumMilestoneAbilityState> Create(const MomentumMilestoneData& milestone);
    // A milestone may act on the turns of its team (or on every turn for Both).
    bool CanBeUsedDuringTeamsTurn(const OrvCore::PlayerType& team) const;
    float percentNeeded() const { return data.percentNeeded; }
    MomentumMilestoneData data;
    // It fired during the current turn.
    bool IsUsedThisTurn = false;
};

class BattleGameVRN : public OrvCore::Singleton<BattleGameVRN>,
                      public IBattleGame,
                      public IScoringGame,
                      public IMomentumGame,
                      public IMoveLimitGame,
                      public GXProto::IPZGameEventHandler {
public:
    using ParamSet = PrototypeParamsDataManager::ParamSet;

    static constexpr int MATCH_MOMENT_COOLDOWN = 2;
    static constexpr int SECONDS_PER_GAME_PERIOD = 720;
    static constexpr int SECONDS_PER_OVERTIME_PERIOD = 300;
    static constexpr int SECONDS_PER_SHOT_CLOCK = 24;
    static constexpr int GAME_PERIOD_COUNT = 4;

    enum class GameState {
        Idle = 0,
        LoadingData = 1,
        LoadingLevel = 2,
        SelectStartingTeam = 3,
        RunSimulation = 4,
        AnimationBeforeTurn = 5,
        TutorialStart = 6,
        Tutorial = 7,
        PlayerTurnStart = 8,
        PassiveAbilityTurnStart = 9,
        PlayerTurnContinue = 10,
        PlayerTurn = 11,
        InvalidMove = 12,
        ProcessingGemMatch = 13,
        ProcessingAbility = 14,
        WaitForReshuffle = 15,
        AbilityUserInput = 16,
        UseAbility = 17,
        GameOver = 18,
    };
    enum class Early1v1SetupState { none = 0, onAbilityAnimFinished = 1, onShotResolutionFinished = 2, running = 3, finished = 4 };
    // Always seen from the team with the ball.
    enum class MatchMoment {
        none = 0,
        playerCouldTakeLead = 1,
        opponentCouldTakeLead = 2,
        playerCouldWinGame = 3,
        opponentCouldWinGame = 4,
        playerCouldTieGame = 5,
        opponentCouldTieGame = 6,
        lastPlay = 7,
    };

    // One side's team in the match.
    class TeamInfo {
    public:
        // Every character becomes a player in the formation's slot of its index (none past the
        // layout); a missing costume is the team's default.
        TeamInfo(std::string ownerName, const CharacterCategoryData* teamData, const OrvCore::PlayerType& side,
                 const std::vector<std::shared_ptr<CharacterItem>>& characters, const FormationData* formation,
                 const CostumeData* costume);

        std::string OwnerName;
        std::vector<std::unique_ptr<SportsPlayerState>> Players;
        const CharacterCategoryData* TeamData = nullptr;
        const FormationData* Formation = nullptr;
        const CostumeData* Costume = nullptr;
        int TurnOrderIndex = 0;
        int FocusedTeammateIndex = 0;
        StatusEffectOwner statusEffects;
        int Score = 0;
        // Periods 1 to 4, then every overtime together.
        std::array<int, 5> ScoresPerGamePeriod{};

        int OffensiveStat() const;
        int DefensiveStat() const;
        int OverallRating() const;
        SportsPlayerState* FocusedTeammate() const;
        void SetFocusedTeammate(const PlayerState* player);
        // The team's rating after its stat-change effects still running after ignoreTime seconds,
        // scaled by momentum.
        int GetModifiedStat(bool offense, float momentum, float ignoreTime, const ParamSet* set) const;
        FormationLoadoutItem GetLoadout() const;
        // Books the rise (never a fall) to the period, then sets the score.
        void SetScore(int amount, int gamePeriod);
        void AddScore(int amount, int gamePeriod);
    };

    // ---- the parameter set ------------------------------------------------------------------------
    // The set the match plays by: the one given to UseParamSet, else the feature's.
    static const ParamSet* GetParamSet();
    // Plays by this set in place of the feature's (a test; null goes back to the feature's).
    static void UseParamSet(const ParamSet* set);

    BattleGameVRN();
    ~BattleGameVRN() override;

    // ---- lifecycle --------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- fields -----------------------------------------------------------------------------------
    MatchMoment CurrentMatchMoment = MatchMoment::none;
    int CurrentMatchMomentCooldown = 1;
    bool IsLastPhase = false;
    Engine::Event<> StartingGamePeriodActivePlay;
    int GemMatchLimit = 0;
    float SecondsPerAction = 0;
    int GamePeriod = 0;
    // The 1-based place of the player's slot in its team's formation layout; -1 when it has none.
    int FormationSlotNumber(const PlayerState* player) const;
    int LastGamePeriodActivePlay = -1;
    float GameSecondsRemaining = 0;
    float ShotClockSecondsRemaining = 0;
    int turnCount = 0;
    float ObjectiveBarFill = 0;
    float PlayerMomentum = 0;
    const OrvCore::PlayerType* currentTeam = &OrvCore::PlayerType::User();
    const OrvCore::PlayerType* HomeTeam = &OrvCore::PlayerType::User();
    std::array<std::unique_ptr<TeamInfo>, 2> Teams;
    AbilityState* OffensiveAbility = nullptr;
    std::vector<std::unique_ptr<MomentumMilestoneAbilityState>> MomentumAbilitySet;
    std::vector<std::unique_ptr<ConsumableAbilityState>> Consumables;
    AbilityState* usingAbilityState_ = nullptr;
    int flyFXCount = 0;
    bool shouldProcessPlayerPassives = false;
    bool shouldProcessOpponentPassives = false;
    std::map<GemType, float> destroyedBlockCountsPerMatch;
    Early1v1SetupState early1v1Setup = Early1v1SetupState::none;
    PlayerState* early1v1SetupFocusedActor = nullptr;
    GameState gameState = GameState::LoadingData;
    bool updateLockedGems = false;
    bool waitingOnAbilityTimelineMarker = false;
    bool waitingOnFadeoutTimelineMarker = false;
    bool waitingOnAbilityAnimationFinished = false;
    bool waitingOnUseAbilityTriggerScript = false;
    bool waitingToShowEndGameUI = false;
    // The home crowd's sound for a successful character ability of its team (scene content).
    std::shared_ptr<Engine::AudioClip> crowdReactSuccessSound;
    // The crowd's chant when the away side has the ball: one of the list or the single clip, drawn
    // alike; and its cheer when the home team wins (scene content).
    std::shared_ptr<Engine::AudioClip> defenseCrowdSound;
    std::vector<std::shared_ptr<Engine::AudioClip>> defenseCrowdSounds;
    std::shared_ptr<Engine::AudioClip> crowdVictorySound;
    // The match's rule draws (the simulation's possessions and plan, the starting team).
    Engine::RandomStream rules{0};
    // The crowd's choice of chant: apart from every rule stream, so that a scene's sounds never move
    // a draw of the match or its board.
    Engine::RandomStream crowd{0};

    // ---- derived ----------------------------------------------------------------------------------
    GXProto::PZGame* CollapseGame() const;
    bool UseGemMatchLimit() const;
    bool UseShotClock() const;
    bool UseMomentum() const;
    // The one-on-one panels and the switch-team shutters stay off in a match; the shutters'
    // sequence is complete, and a test switches it on to play it.
    static constexpr bool UsePlayerStatsDisplays = false;
    static inline bool UsePhaseShutters = false;
    // The team of a side; null before the teams are built.
    TeamInfo* Team(const OrvCore::PlayerType& side) const { return Teams[std::size_t(side.Index())].get(); }
    // The object that stands for an ability on screen (its owner's character tile; none without the
    // HUD) and the trigger it is used with.
    std::pair<Engine::GameObject*, ScriptTriggerType> GetAbilitySource(const AbilityState* ability) const;
    // The side's player in the current play: the focused teammate of the side with the ball, the
    // defender of that player for the other side.
    PlayerState* GetActivePlayer(int team) const;

    // ---- IBattleGame ------------------------------------------------------------------------------
    int TeamCount() const override { return int(Teams.size()); }
    const OrvCore::PlayerType& CurrentTeam() const override { return *currentTeam; }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return usingAbilityState_; }
    int GetTeamSize(int team) const override;
    bool TeamExists(int team) const override;
    std::vector<PlayerState*> GetTeamPlayers(int team) const override;
    PlayerState* GetTeammate(int team, int index) const override;
    int GetTeammateIndex(const PlayerState* player) const override;
    std::vector<PlayerState*> GetActivePlayers(int team) const override { return GetTeamPlayers(team); }
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override;
    PlayerState* GetTeamTarget(int attackingTeam) const override;
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override;
    bool OKToAcceptInputForMove() const override;
    bool OKToAcceptInputForAbility() const override;

    // ---- state machine ----------------------------------------------------------------------------
    void UpdateGameState();
    void SetGameState(GameState state, bool updateNow = false);
    GameState GetCurrentGameState() const { return gameState; }
    void InitializePuzzle();
    void StartPuzzle();
    int GetMoveLimit() const override { return GemMatchLimit; }
    void SetMoveLimit(int limit, bool animate = false) override;
    bool CheckForGameOver();
    void EndTurn(bool shouldSwitchTeams);
    Engine::Routine EndTurnAsync(bool shouldSwitchTeams);
    void SwitchTeams_FadeIn();
    // Calls back after that many seconds of game time. The wait is a routine of the match, so a
    // match that goes meanwhile calls nobody.
    Engine::RoutineHandle WaitForSeconds(float seconds, std::function<void()> callback);
    // Reads the condition at once and then once a frame; calls back, once, the first time it
    // reads expected. A missing condition reads false.
    Engine::RoutineHandle WaitForBool(std::function<bool()> condition, bool expected, std::function<void()> callback);
    // The HUD's momentum bar shows the momentum, animated.
    void UpdateMomentumDisplay();
    // No flight of the match or of the HUD is still in the air.
    bool FlightsLanded() const;
    bool OKToFillAbilities() const { return true; }
    void ResetPuzzleGemTurnCount();
    void AddMoveLimit(int delta) override { SetMoveLimit(GemMatchLimit + delta, true); }

    // ---- the played turn --------------------------------------------------------------------------
    // Turn start: the move limit, the seconds a move takes, the shot and the bar's starting fill.
    void PlayerTurnStart();
    // The seconds one move takes when s seconds spread over limit moves: whole milliseconds,
    // rounded up, so that the last move spends the whole budget and no remainder is left over.
    static float SecondsPerMove(float seconds, int limit);
    // The shot of the possession for the focused shooter of the team with the ball.
    void SelectOffenseAbility();
    // The crowd's chant at the start of a turn of the side that is not at home.
    void PlayDefenseSFX();
    int GetFullBarCost() const;
    int GetFullBarFill() const;
    void SetActionBarFill(float amount, bool animate);
    void AddActionBarFill(float amount, bool animate) { SetActionBarFill(ObjectiveBarFill + amount, animate); }
    // The bar shows ObjectiveBarFill again, animated (after the switch-team shutters showed the
    // side's plain starting share in its place).
    void UpdateActionBarFillDisplay();
    bool TryUseActionBarAbility(bool fullBarOnly);
    bool TryAutoUseAbility();
    void OnPressActionBarAbilityButton();
    float GetSecondsToConsumeForAbility(bool finalActionOfTurn) const;
    SportsPlayerState* GetDefender(const PlayerState* attacker) const;
    // The action bar is shown between turn start and the turn's end.
    bool actionBarShowing = false;
    // The HUD's action bar has finished showing (a HUD without one has nothing to wait for).
    static bool ActionBarFullyShown();

    // ---- board events and charge ------------------------------------------------------------------
    void OnCollapseBlockDestroyed(GXProto::PZGameBlock* block, GXProto::PZGameBlock::DestroyType destroyType,
                                  bool silent);
    float GetGemValue(const GXProto::PZGameBlock* block) const;
    int GetGemDamageAdjustmentPercentage(GemType gemType, bool offense) const;
    // The board's form: a boost kept in the board's colour bits (White, say) counts here.
    int GetGemDamageAdjustmentPercentage(GXProto::GemType boardGem, bool offense) const;
    // Flies the amount from origin (the board without one) to the action bar; it lands in
    // OnCollapseBlockFlyFXArrived. Nothing while the bar is hidden.
    void FillActionBar(GemType gemType, Engine::Transform* origin, float amount,
                       Engine::GameObject* spriteTemplate = nullptr);
    // Flies the charge to the tile of every user player of the colour that may charge.
    void FillAbilities(GemType gemType, int amount, Engine::Transform* origin = nullptr,
                       Engine::GameObject* spriteTemplate = nullptr);
    // A landed charge or fill: the bar fills, or the tile's player's meters charge.
    void OnCollapseBlockFlyFXArrived(const OnFlyFXDoneCallbackData& data);
    // A flight of the match's own from one HUD or board spot to another; done(param) on landing.
    void FlyFX(Engine::Transform* from, Engine::Transform* to, std::function<void(const std::any&)> done,
               std::any param, std::optional<Engine::Color> colour, bool waitForDrop);
    void FlyFXDoneCallback(Engine::Ref<GXProto::BattleCounterIcon> icon,
                           const std::function<void(const std::any&)>& done, const std::any& param);
    // Calls back once no HUD flight is under way; the wait can be awaited by a routine.
    Engine::RoutineHandle WaitForFlyFX(std::function<void()> done);
    void OnFinishedProcessingGemMatching(int movesUsed, bool processPassives);
    // The praise key for a move worth total (summed, then rounded up); empty below 4.
    static std::string PraiseFor(float total);
    // The tip code of the turn that starts after turnsEnded turns: 0, 1, 2 and 4 teach; none else.
    static const char* TurnTipCode(int turnsEnded);
    // The move's praise and the colour it is shown in (the colour worth most in the move).
    struct Praise {
        std::string key;
        GemType colour = GemType::None;
    };
    Praise ProcessDestroyedBlockCountMessaging();
    void OnSelectGridCell(int) override { gameState = GameState::AbilityUserInput; }
    void OnSelectGridCellConfirm(int) override { gameState = GameState::UseAbility; }
    void OnCreateBlock(GXProto::PZGameBlock* block) override {
        updateLockedGems = true;
        RefreshAbilityLockedTiles(block);
    }
    // An ability-locking gem came or went: the user's tiles of its colour show it.
    void RefreshAbilityLockedTiles(const GXProto::PZGameBlock* block) const;
    void OnConvertBlock(GXProto::PZGameBlock*) override { updateLockedGems = true; }
    void OnDestroyBlock(GXProto::PZGameBlock* block, GXProto::GemMatch*, int) override;
    // Each match the board destroys lets the HUD's once-a-move effects play again.
    void OnDestroyMatch(GXProto::GemMatch*) override;

    // ---- passives and consumables -----------------------------------------------------------------
    // The opponent's start-of-turn character gems, once a turn; their placement ends in
    // OnOpponentPassiveAbilityDone.
    bool TryUseOpponentPassiveAbility();
    void OnOpponentPassiveAbilityDone() { gameState = GameState::PassiveAbilityTurnStart; }
    bool TryUsePlayerPassiveAbility();
    // The turn's damage-boost effects: each active player, told whether its team has the ball.
    void ProcessDamageBoostEffects();
    // The flyout's use request: checked, then approved (false when refused; done runs only then).
    bool UseConsumable(const std::string& consumableId, const std::function<void()>& done = {});
    void UseConsumableApproved(ConsumableAbilityState* consumable);

    // ---- scoring runs -----------------------------------------------------------------------------
    struct ScoringRunEntry {
        PlayerState* player = nullptr;
        const SportsAbilityData* abilityData = nullptr;
        bool bestAbility = false;
    };
    // A run when the bar ended past full (or below empty on defence): its points, its seconds and
    // up to three plays drawn from the rule stream; the turn ends after it.
    bool TryStartScoringRun(const OrvCore::PlayerType& runTeam);
    // The plays a run of p points shows, from the candidates in their order.
    static std::vector<ScoringRunEntry> ChooseScoringRunPlays(int points, const std::vector<ScoringRunEntry>& candidates);
    Engine::Routine ProcessScoringRunAsync(const OrvCore::PlayerType& runTeam, std::vector<ScoringRunEntry> entries,
                                           float totalSeconds, std::array<int, 2> runScores);

    // ---- trigger scripts --------------------------------------------------------------------------
    // Runs the ability row's script and then the extra one, each to its end, then calls back.
    Engine::Routine UseAbilityTriggerScript(AbilityState* ability, const TriggerScriptData* extra,
                                            std::function<void()> done);
    // One script of the ability (the row's when data is none): false (done called at once) when
    // the ability has no script for it.
    bool UseAbilityTriggerScript(AbilityState* ability, ScriptTriggerType triggerType, const TriggerScriptData* data,
                                 std::function<void()> done, Engine::GameObject* source = nullptr);
    // The run of one script of the ability: its parameter values (an active ability tells its
    // instructions with its owner's buffs), then the run below.
    Engine::Routine UseAbilityTriggerScriptAsync(AbilityTriggerScript* script, AbilityState* ability,
                                                 ScriptTriggerType triggerType, const TriggerScriptData* data,
                                                 Engine::GameObject* source, std::function<void()> done);
    // Triggers the script and waits until it reported done and the board and flights settled.
    // A script that throws counts as done, so the turn never hangs on it.
    // A power script first shows its targets: a flight from the source to each, then its mark.
    Engine::Routine UseAbilityTriggerScriptAsync(AbilityTriggerScript* script,
                                                 AbilityTriggerScript::ParameterValues values,
                                                 std::function<void()> done, Engine::GameObject* source = nullptr);
    Engine::Routine ShowScriptTargets(GXPowerScript* script, AbilityTriggerScript::ParameterValues& values,
                                      Engine::Vector3 start);
    void UseAbilityTriggerScriptDone() { waitingOnUseAbilityTriggerScript = false; }
    // "basketball damage <ability> <side>:<index> script=<class> destroyed=<n> cells=<c>,<r>;…"
    // (cells=- when none): what a board-damage script's ability damage destroyed.
    void LogAbilityDamage(const AbilityState* ability, const std::string& scriptName);
    // Some obstacle on the board locks abilities of this colour.
    static bool IsAbilityLocked(GemType colour);

    // ---- ability use ------------------------------------------------------------------------------
    // The teammate who puts a missed shot back in, or none; rolled from the rule stream.
    SportsPlayerState* RollPutback(const AbilityState* ability);
    bool TryUseAbility(AbilityState* ability);
    // Plays the ability with an extra trigger script after its own. No step of the match asks for
    // an extra script: this is the entry for a caller that brings one.
    void UseAbility(AbilityState* ability, const TriggerScriptData* extra);
    Engine::Routine UseAbilityAsync(AbilityState* ability, const TriggerScriptData* extra = nullptr);
    // The banner after a shot: a miss, its points, or the winning moment's words on a make when
    // the user could win with it. A character's own ability shows none on a make, a play worth no
    // points none at all.
    struct ResultBanner {
        enum class Kind { none, miss, points, moment };
        Kind kind = Kind::none;
        // The text key the HUD looks up, and what its "<val>" becomes (the points).
        std::string text;
        std::string value;
    };
    static ResultBanner ChooseResultBanner(bool isSuccessful, bool isCharacterAbility, int pointsValue,
                                           MatchMoment moment);
    // The director's marker and stop handlers of the ability's result play.
    void OnAbilityMarkerReceived(const Engine::TimelineDirector::Marker& marker);
    void OnAbilityFadeoutMarkerReceived(const Engine::TimelineDirector::Marker& marker);
    void OnAbilityAnimationFinished();
    // The stop handler a play of the match leaves on the director: it holds the match by a live
    // handle, so a stop after the match went calls nobody.
    std::function<void()> AbilityAnimationFinishedHandler();
    static constexpr const char* kAbilityAnimationFinishedKey = "OnAbilityAnimationFinished";
    // Takes every marker and stop handler of the match off the director (the match goes).
    void RemoveDirectorHandlers(CinemaTLController& director);
    void OnShotResolutionFinished();
    // The next phase's court set-up, around its ball carrier, started while this phase's play ends.
    void StartEarly1v1Setup();

    // The HUD's ability flash before a play: shown (unless it already is) and waited for; a HUD
    // that goes meanwhile ends the wait.
    static Engine::Routine ShowAbilityFlashAsync(BattleHudControllerVRN* hud);

    // The play that carries the ability's score moment: waits for its score marker (or its stop).
    Engine::Routine PlayScoringTimeline(Engine::Ref<CinemaTLController> director, const std::string& trigger,
                                        bool success, bool couldTie);

    // ---- character gems ---------------------------------------------------------------------------
    // Places the player's gems of that trigger; false, with done called at once, when there are
    // none (or the opponent plays its own abilities).
    bool SpawnCharacterGem(PlayerState* player, CharacterGemData::PlacementTrigger trigger, std::function<void()> done);
    // The tip popup on top, or the screens still moving: the Tutorial state waits.
    static bool TipScreenHolds();
    // One decay step at a turn's end, once a pending reshuffle is over: each decaying gem loses its
    // rate of hit points, or goes when the rate reaches them; the board then drops.
    static bool HasDecayingGems();
    Engine::Routine ProcessCharacterGemDecay();
    // Every block grey while its colour is locked, else white.
    static constexpr Engine::Color kLockedTint{0.3f, 0.3f, 0.3f, 1.0f};
    static void UpdateLockedGems();
    static void UpdateLockedGem(GXProto::PZGameBlock* block, const std::map<GXProto::GemType, bool>& locks);
    Engine::Routine SpawnCharacterGemAsync(PlayerState* player, std::vector<const CharacterGemData*> gems,
                                           std::function<void()> done);

    // ---- teams ------------------------------------------------------------------------------------
    void InitializeTeams();
    // A side without players leaves every attacker of the other without a defender, so the match
    // cannot be played: false, after a data error naming the side.
    bool TeamsHaveDefenders() const;
    void InitializeBoosts();
    void InitializeMomentumAbilities();
    void InitializeConsumables();
    const CharacterCategoryData* GetTeamData(int team) const;
    PlayerState* GetFocusedTeammate(int team) const;
    int GetScore(const OrvCore::PlayerType& side) const override;
    void SetScore(const OrvCore::PlayerType& side, int amount) override;
    // While an ability is played its owner is credited with the points (scorer in its place when
    // given: a putback's points are the teammate's who put the miss back in) and the display is
    // left to the ability; otherwise the score is shown animated.
    void AddScore(const OrvCore::PlayerType& side, int amount, PlayerState* scorer);
    void AddScore(const OrvCore::PlayerType& side, int amount) override { AddScore(side, amount, nullptr); }
    // The side's scoreboard tile shows its score; animated, the HUD highlights it and calls back
    // when done, else done runs at once.
    void UpdateScoreDisplay(int side, bool animate, const std::function<void()>& done = {});
    float GetMomentum() const override { return PlayerMomentum; }
    // With momentum in use it stays within the bar's -1..1 and is logged; without, nothing changes.
    void SetMomentum(float momentum) override;
    // Counted against the user while an opponent's ability is being played.
    void AddMomentum(float amount) override;
    // An ability's momentum flies from its tile (milestone, consumable or ability button) to the
    // momentum bar and adds when it lands; without a tile it adds at once. A successful ability
    // adds it with its effects.
    void AddAbilityMomentum(AbilityState* ability);
    // Each move left flies its momentum from the move counter to the bar, 0.1 s apart, the count
    // going down with each; the callback runs once the last has left (or at once when nothing
    // converts). The possession's end converts the moves it left.
    std::function<void(const OnFlyFXDoneCallbackData&)> MomentumLanding();
    void AddExtraTurnMomentum(std::function<void()> callback);
    Engine::Routine AddExtraTurnsMomentumAsync(std::function<void()> callback);
    void OnFlyFXDoneAddMomentum(const OnFlyFXDoneCallbackData& data);
    // The first milestone of the phase that momentum has reached and that has not fired this
    // turn runs its passive script; false when none.
    bool TryUseMomentumAbility(AbilityBattlePhase phase);
    // A milestone's script is done: the turn start looks at its abilities again.
    void OnMomentumAbilityTriggerScriptDone();

    // ---- clock, periods and moments ---------------------------------------------------------------
    void ConsumeSecondsForAction(float seconds);
    void SetGameClockSecondsRemaining(float seconds, bool animate);
    // Nothing in the match gives time back; kept for a caller that does.
    void AddGameClockSecondsRemaining(float seconds, bool animate);
    void SetShotClockSecondsRemaining(float seconds, bool animate);
    // The HUD's game clock (the period and the seconds) and shot clock show the match's.
    void UpdateGameClockDisplay(bool animate);
    void UpdateShotClockDisplay(bool animate);
    // The turn's banner: the match moment's when it has one (true), else the phase banner.
    bool ShowMatchMomentBanner();
    void ShowPhaseBanner();
    // The team's shooter by its turn order (a three-point shooter late in a 3-point deficit);
    // with doSet it becomes the focused teammate and the turn order moves on.
    PlayerState* GetFocusedTeammatesForPhase(const OrvCore::PlayerType& team, bool doSet);
    void SetMatchMoment();
    bool TryStartingGamePeriodActivePlay();
    bool ShouldEndGamePeriod() const;
    // Ends the period when its clock (or the winning score) says so: the next period, or the end
    // of the match. False while the period goes on.
    bool TryEndGamePeriod();
    // The period start of the RunSimulation state: the next period and its clock.
    void BeginGamePeriod();

    // ---- simulation -------------------------------------------------------------------------------
    void RunSimulation(bool isRequiredSim);
    std::vector<std::array<int, 2>> CalculateGamePeriodSimulationScores(int periods, int secondsRemainingInLastPeriod);
    void SyncGameWithSimulationResults(const BattleGameVRNSimulation::Results& results);
    void EndSimulation();
    void ContinueSimulation() { RunSimulation(false); }

    // ---- end of match -----------------------------------------------------------------------------
    // The victory scene's fade-out shows the end view; its other markers are not the match's.
    void OnVictoryAnimationMarkerReceived(const Engine::TimelineDirector::Marker& marker);
    void OnVictoryAnimationFinished();
    // The court after the last scene: no ball and no players behind the end view.
    void ResetBattleSceneForEndOfGamePeriod();
    void ShowEndGameUI();
    void ForfeitGame();
    // The stars the end report sends: always 3, whatever the end; the server keeps none for a loss.
    int ReportedStars() const;

    // ---- the scene's least forms ------------------------------------------------------------------
    // Called with the end report instead of the server controller (a test); unset, the report
    // goes to the server.
    using EndReportHook = std::function<void(bool win, int stars, int playerScore, int opponentScore)>;
    static inline EndReportHook ReportEndForTests;

private:
    // The match end of TryEndGamePeriod.
    void EndMatch();
    void OnBoardSetUp();
    // The states of the played turn, from turn start to the end of each move.
    void UpdatePlayedState();
    // The season game's tip for the turn about to start, sent to the tips with the game's number.
    void SendTurnTip() const;
    bool InertBesideRace() const;

    bool inert_ = false;
    bool gameOverQueued_ = false;
    // The possession's shot (OffensiveAbility points at it).
    std::unique_ptr<RandomizedAbilityState> offensiveAbility_;
    // The board's moves of the match, the blocks and the value heard during the move under way.
    int matchMoves_ = 0;
    int moveCleared_ = 0;
    float moveScore_ = 0;
    // The colours in the order the move first destroyed them (the praise's tie rule).
    std::vector<GemType> moveColourOrder_;
    // The ability routine waits on its effect scripts.
    bool waitingOnTriggerScripts_ = false;
    // While a board-damage script runs: the cells ("<column>,<row>") whose blocks its ability
    // damage destroyed, in the order they went.
    std::optional<std::vector<std::string>> abilityDamageCells_;
    // PlayerTurn logged the board it waits on.
    bool gridLogged_ = false;
    // Gems of the move under way have landed on the action bar.
    bool moveLandedOnBar_ = false;
    // The move's landings on the bar and on the tiles.
    int moveBarLandings_ = 0;
    int moveTileLandings_ = 0;
    // One flight from origin to the counter icon on destination; lands in landed.
    void Fly(Engine::Transform* origin, Engine::Transform* destination, Engine::GameObject* spriteTemplate,
             Engine::Color colour, bool waitForDrop,
             std::function<void(Engine::Ref<GXProto::BattleCounterIcon>)> landed);
    std::optional<std::vector<std::array<int, 2>>> simulationPlan_;
    // The last period ended with no turn played in it (the whole period was simulated).
    bool periodWhollySimulated_ = false;
    std::function<void()> matchEndCompletion_;
};

template <> struct Engine::EnumTraits<BattleGameVRN::GameState> {
    using T = BattleGameVRN::GameState;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Idle", T::Idle},
        {"LoadingData", T::LoadingData},
        {"LoadingLevel", T::LoadingLevel},
        {"SelectStartingTeam", T::SelectStartingTeam},
        {"RunSimulation", T::RunSimulation},
        {"AnimationBeforeTurn", T::AnimationBeforeTurn},
        {"TutorialStart", T::TutorialStart},
        {"Tutorial", T::Tutorial},
        {"PlayerTurnStart", T::PlayerTurnStart},
        {"PassiveAbilityTurnStart", T::PassiveAbilityTurnStart},
        {"PlayerTurnContinue", T::PlayerTurnContinue},
        {"PlayerTurn", T::PlayerTurn},
        {"InvalidMove", T::InvalidMove},
        {"ProcessingGemMatch", T::ProcessingGemMatch},
        {"ProcessingAbility", T::ProcessingAbility},
        {"WaitForReshuffle", T::WaitForReshuffle},
        {"AbilityUserInput", T::AbilityUserInput},
        {"UseAbility", T::UseAbility},
        {"GameOver", T::GameOver},
    };
};

template <> struct Engine::EnumTraits<BattleGameVRN::MatchMoment> {
    using T = BattleGameVRN::MatchMoment;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"none", T::none},
        {"playerCouldTakeLead", T::playerCouldTakeLead},
        {"opponentCouldTakeLead", T::opponentCouldTakeLead},
        {"playerCouldWinGame", T::playerCouldWinGame},
        {"opponentCouldWinGame", T::opponentCouldWinGame},
        {"playerCouldTieGame", T::playerCouldTieGame},
        {"opponentCouldTieGame", T::opponentCouldTieGame},
        {"lastPlay", T::lastPlay},
    };
};

namespace BattleGameVRNExtensions {
inline bool IsLastPlay(BattleGameVRN::MatchMoment m) { return int(m) >= 3 && int(m) <= 7; }
inline bool IsLastPlayDramatic(BattleGameVRN::MatchMoment m) { return int(m) >= 3 && int(m) <= 6; }
inline bool IsLastPlayCouldTie(BattleGameVRN::MatchMoment m) { return int(m) == 5 || int(m) == 6; }
} // namespace BattleGameVRNExtensions
