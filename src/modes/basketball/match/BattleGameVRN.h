// The controller of one basketball match: a scene singleton beside the collapse board that owns
// the match's state machine (advanced once a frame), the two teams, the game clock and periods,
// the simulation of the stretches that are not played, and the end of the match. It stays inert in
// a scene that also holds a race.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerType.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "core/Singleton.h"
#include "core/data/GemType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Random.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"

class AbilityState;
class CharacterCategoryData;
class CharacterItem;
class ConsumableAbilityState;
class CostumeData;
class FormationData;
class FormationLoadoutItem;
class SportsQuestData;
namespace GXProto {
class PZGame;
}

namespace BattleGameVRNSimulation {
struct Results;
}

// A momentum milestone's ability for the match: the milestone and whether it was used this turn.
// Built with the teams; its use comes with momentum.
class MomentumMilestoneAbilityState {
public:
    explicit MomentumMilestoneAbilityState(const MomentumMilestoneData& milestone) : milestone(milestone) {}
    MomentumMilestoneData milestone;
    bool usedThisTurn = false;
};

class BattleGameVRN : public OrvCore::Singleton<BattleGameVRN>,
                      public IBattleGame,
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
    // The match's rule draws (the simulation's possessions and plan, the starting team).
    Engine::RandomStream rules{0};

    // ---- derived ----------------------------------------------------------------------------------
    GXProto::PZGame* CollapseGame() const;
    bool UseGemMatchLimit() const;
    bool UseShotClock() const;
    bool UseMomentum() const;
    // The team of a side; null before the teams are built.
    TeamInfo* Team(const OrvCore::PlayerType& side) const { return Teams[std::size_t(side.Index())].get(); }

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
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }

    // ---- state machine ----------------------------------------------------------------------------
    void UpdateGameState();
    void SetGameState(GameState state, bool updateNow = false);
    GameState GetCurrentGameState() const { return gameState; }
    void InitializePuzzle();
    void StartPuzzle();
    int GetMoveLimit() const { return GemMatchLimit; }
    void SetMoveLimit(int limit, bool animate = false);
    bool CheckForGameOver();
    void EndTurn(bool shouldSwitchTeams);
    Engine::Routine EndTurnAsync(bool shouldSwitchTeams);
    void SwitchTeams_FadeIn();
    void UpdateMomentumDisplay() {}
    bool OKToFillAbilities() const { return true; }

    // ---- teams ------------------------------------------------------------------------------------
    void InitializeTeams();
    void InitializeBoosts();
    void InitializeMomentumAbilities();
    void InitializeConsumables();
    const CharacterCategoryData* GetTeamData(int team) const;
    PlayerState* GetFocusedTeammate(int team) const;
    int GetScore(const OrvCore::PlayerType& side) const;
    void SetScore(const OrvCore::PlayerType& side, int amount);
    void AddScore(const OrvCore::PlayerType& side, int amount);
    float GetMomentum() const { return PlayerMomentum; }
    void SetMomentum(float momentum) { PlayerMomentum = momentum; }

    // ---- clock, periods and moments ---------------------------------------------------------------
    void ConsumeSecondsForAction(float seconds);
    void SetGameClockSecondsRemaining(float seconds, bool animate);
    void AddGameClockSecondsRemaining(float seconds, bool animate);
    void SetShotClockSecondsRemaining(float seconds, bool animate);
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
    void OnVictoryAnimationFinished();
    void ShowEndGameUI();
    void ForfeitGame();
    // The stars the end report sends: 3 for a win, 0 otherwise.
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
    bool InertBesideRace() const;
    // The side's scoreboard tile shows its score, without animation.
    void UpdateScoreDisplayNow(int side);

    bool inert_ = false;
    bool gameOverQueued_ = false;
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

namespace BattleGameVRNExtensions {
inline bool IsLastPlay(BattleGameVRN::MatchMoment m) { return int(m) >= 3 && int(m) <= 7; }
inline bool IsLastPlayDramatic(BattleGameVRN::MatchMoment m) { return int(m) >= 3 && int(m) <= 6; }
inline bool IsLastPlayCouldTie(BattleGameVRN::MatchMoment m) { return int(m) == 5 || int(m) == 6; }
} // namespace BattleGameVRNExtensions
