// The period view that replays simulated play basket by basket: both teams with their players;
// each basket is a ball that flies from the scorer's tile to the team's score while the clock
// runs down and the teams' offense and defense update. A skip jumps to the final numbers.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/components/Tween.h"
#include "engine/ui/Outline.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/GameClockTile.h"

class BattleHudGameSimCharacterTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> characterImage;
    // Drawn round the portrait in the player's class colour.
    Engine::Ref<Engine::Outline> buttonOutline;
    Engine::Ref<Engine::GameObject> statusEffectRoot;
    Engine::Ref<Engine::TextLabel> statLabel;
    int pointsEarned = 0;

    // A new tile shows no status effect.
    void Awake() override { ShowStatusEffect(false); }
    void Populate(const SportsPlayerState* player, int points);
    void UpdateStatDisplay();
    void AddPointsEarned(int delta) { SetPointsEarned(pointsEarned + delta); }
    void SetPointsEarned(int points);
    void ShowStatusEffect(bool show);
};

class BattleHudGameSimTeamTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<Engine::TextLabel> val_TeamName;
    std::vector<Engine::Ref<Engine::TextLabel>> val_Scores;
    // The team's colour at the top (color1) lightening 40 % toward white at the bottom (color2).
    Engine::Ref<Engine::UIGradient> TeamColor;
    Engine::Ref<Engine::Transform> PlayerGridRoot;
    Engine::Ref<Engine::TextLabel> val_OffensiveStat;
    Engine::Ref<Engine::TextLabel> val_DefensiveStat;
    std::vector<Engine::Ref<BattleHudGameSimCharacterTile>> characterTiles;

    void Populate(int score, const std::string& playerName, const std::string& teamName, Engine::Color color);
    void SetScore(int score);
    // The clear colour leaves the labels' colour as it is.
    void SetScoreColor(Engine::Color color);
    void PopulatePlayers(const std::vector<const SportsPlayerState*>& players,
                         const std::vector<BattleGameVRNSimulation::PlayerStats>& playerStats,
                         const Engine::GameObject* characterPrefab);
    // White when the value is the team's own, red below it, green above it.
    void SetOffensiveStat(int offensiveStat, int own);
    void SetDefensiveStat(int defensiveStat, int own);
    Engine::Vector3 GetScoringTargetPosition() const;
    static Engine::Color StatColor(int value, int own);
};

class BattleHudGameSimulationView : public BattleHudGameSimulationViewBase {
public:
    static constexpr float SECONDS_FOR_GAME_PERIOD_SIM = 3.0f;
    static constexpr float kBallFlightSeconds = 0.7f;

    Engine::Ref<Engine::Image> img_ODLBackground;
    Engine::Ref<BattleHudGameSimTeamTile> UserTeamTile;
    Engine::Ref<BattleHudGameSimTeamTile> OpponentTeamTile;
    Engine::Color WinnerColor = Engine::Color(1.0f, 0.85f, 0.2f);
    Engine::Ref<::GameClockTile> GameClockTile;
    Engine::Ref<Engine::GameObject> CharacterTilePrefab;
    Engine::Ref<Engine::Button> ButtonContinue;
    Engine::Ref<Engine::Button> ButtonForfeit;
    Engine::Ref<Engine::Button> ButtonContinueSim;
    Engine::Ref<Engine::Transform> SportsActionRoot;
    Engine::Ref<Engine::GameObject> SportsBallPrefab;
    Engine::Ref<UITweenController> IntroTween;
    Engine::Ref<UITweenController> ShowButtonsTween;
    Engine::Ref<UITweenController> HideButtonsTween;
    Engine::Ref<UITweenController> FlashButtonsTween;
    Engine::Ref<UITweenController> HighlightTotalScoreTween;

    std::array<int, 2> scores{};
    PeriodTeams teams{};
    std::vector<Engine::Ref<Engine::GameObject>> sportsBalls;
    bool IntroTweenHasPlayed = false;
    int gamePeriod = 0;
    float secondsRemaining = 0;
    PeriodResults simResultsSet;
    ViewTextureWait background;
    // Set while a tween the replay waits on plays; that tween's end clears it.
    bool isWaiting = false;
    void StopWaiting() { isWaiting = false; }

    void OnPressContinue() override;
    void OnPressContinueSim() override;
    void OnPressSkipSim() { CancelSimulation(); }
    void Populate(const PeriodResults& results, const PeriodTeams& teams) override;
    bool IsSettled() const override { return buttonsUp_; }
    const char* Kind() const override { return "simulation"; }

    void CancelSimulation();
    void HighlightWinner();
    void UpdateStatsDisplay(const std::array<BattleGameVRNSimulation::TeamStats, 2>& teamStats);
    void ProcessPossessionScore(const BattleGameVRNSimulation::Possession& possession);
    void ShowSportsBallAction(Engine::Vector3 orig, Engine::Vector3 dest, std::function<void(int)> callback,
                              int callbackParam);
    int BallsInFlight() const { return ballsInFlight_; }
    // The wait after each scoring possession: all the baskets of a period take at most 3 s.
    static float SecondsPerScore(int scoringPossessions);

private:
    BattleHudGameSimTeamTile* TileOf(int team) const { return team == 0 ? UserTeamTile.Get() : OpponentTeamTile.Get(); }
    Engine::Routine ShowAllSimulationResults();
    Engine::Routine PeriodRoutine(std::size_t index);
    Engine::Routine EndRoutine();
    // Plays the tween and waits for its end (none when it is missing).
    Engine::Routine WaitForTween(Engine::Ref<UITweenController> tween);
    void ShowClock();
    Engine::RoutineHandle showAll_;
    std::vector<Engine::TweenHandle> flights_;
    int ballsInFlight_ = 0;
    bool buttonsUp_ = false;
};
