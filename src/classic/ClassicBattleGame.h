// The developer classic match: the battle driver that steers the classic board in a developer
// run. It is the scene's battle game and hears the board's reports; it builds the two fighters
// (from a classic map, or for a quest from the player's lead and the quest's first wave), queues
// a map's gems, starts the board and, each time the board rests, tells the journey the board and
// opens the next move. Side 0 moves first; with "auto" the computer plays it too.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/effects/StatusEffectOwner.h"
#include "battle/model/IBattleGame.h"
#include "classic/ClassicMap.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"

class AbilityState;
class GemMatch;
class TriggerScriptData;
enum class ScriptTriggerType;
class PlayerState;
class PZGame;
class PZGameBoard;

class ClassicBattleGame : public OrvCore::Singleton<ClassicBattleGame>, public IBattleGame, public IPZGameEventHandler {
public:
    static constexpr const char* kSceneName = "ClassicBattleScene";

    // What a "classic" mode step asked for.
    struct Request {
        std::string id;
        bool autoMode = false;
        // The map, for a map id; none for a quest.
        std::optional<ClassicMap> map;
    };
    // Reads the step's arguments ("<id>" or "<id> auto"), checks the map or quest and loads the
    // classic battle scene; the refusal's reason (naming the mode and the id) when it does not.
    static std::optional<std::string> RequestMatch(const std::string& arguments);
    static std::optional<Request>& Requested();
    // Builds the scene's content for the request: registry, driver, board and its templates,
    // camera, viewport reference, sprite holder, particle canvas, the HUD and this driver.
    static void BuildScene();
    // The scene's templates (gem, tweens, effects, floating numbers, no-match popup), once.
    static void RegisterTemplates();
    // The seed of the match's rule stream: the run's seed and the id.
    static int MatchSeed(int runSeed, const std::string& id);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    // True once the first move has been opened.
    bool Began() const { return moveOpened_ > 0; }
    const ClassicMap* Map() const { return request_.map ? &*request_.map : nullptr; }

    // ---- the battle game ---------------------------------------------------------------------------
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override;
    bool isMatchOver() const override { return matchOver; }
    AbilityState* usingAbilityState() const override { return usingAbilityState_; }
    int GetTeamSize(int teamIndex) const override { return TeamExists(teamIndex) ? 1 : 0; }
    bool TeamExists(int teamIndex) const override { return teamIndex == 0 || teamIndex == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override;
    PlayerState* GetTeammate(int teamIndex, int teammateIndex) const override;
    int GetTeammateIndex(const PlayerState* player) const override;
    std::vector<PlayerState*> GetActivePlayers(int teamIndex) const override;
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override;
    PlayerState* GetTeamTarget(int attackerTeam) const override;
    bool OKToPause() const override { return true; }
    // A person may touch the board while the board plays and the side to move is a person's.
    bool OKToAcceptInputForMoveSimple() const override;
    bool OKToAcceptInputForMove() const override { return OKToAcceptInputForMoveSimple(); }
    bool OKToAcceptInputForAbility() const override { return false; }
    // Each side's team effects (timed stat changes).
    StatusEffectOwner* GetTeamStatusEffects(int teamIndex) const override {
        return TeamExists(teamIndex) ? teamEffects_[std::size_t(teamIndex)].get() : nullptr;
    }

    // ---- the board's reports -------------------------------------------------------------------------
    void OnSetupBoard() override {}
    void UpdateDropRate(bool initial) override;
    // The end of a move: each fighter of the moving side deals its gems' damage to its target and
    // heals itself by their healing; the end of the match when a side has no fighter left.
    void OnFinishGemCascade(int cascadeCount) override;
    void OnCreateGemMatch(GemMatch*, bool) override {}
    void OnBreakReinforcedModifierEvent(PZGameBlock*) override {}
    // Counts the move's cleared gems; a gem a match took beyond its own (a row of four's clear)
    // fills the moving side's meters by its colour too.
    void OnDestroyBlock(PZGameBlock* block, GemMatch* match, int matchIndex) override;
    // Tells the journey the match and fills the moving side's meters by its colours (the match
    // effects' flights land at once: the flying effects are the battle HUD's).
    void OnDestroyMatch(GemMatch* match) override;
    void OnFinishDestroyBlocksEvent() override {}
    // The HUD meters of the moving side's abilities the colour fills: each flight's landing
    // fills its ability by the match's amount. An ability whose meter the HUD does not show is
    // filled at the move's end instead.
    std::vector<FlyFXTargetData> GetGemBreakTargets(GemType gemType) override;
    // Where the HUD shows an ability's meter (the scene sets it); none without a HUD.
    std::function<Engine::Component*(int side, const AbilityState* ability)> meterTarget;
    // A passive ability that adds a modifier on a match is set off by each match of its side.
    void ProcessGemBreakExtraEffects(GemMatch* match) override;

    // ---- abilities ---------------------------------------------------------------------------------
    // Uses a charged ability of the side to move as its move, with the board in Play: the meter
    // is spent, the script triggered; its board work and the cascades it causes are the move.
    // The reason it was refused otherwise (byPerson: a person's button, refused on the computer's
    // move).
    std::optional<std::string> UseAbility(AbilityState* ability, bool byPerson);
    // The person's ability of that id and why it cannot be used now (empty when it can);
    // `waiting` says whether the reason may pass (not charged yet, not the person's move).
    AbilityState* FindPersonAbility(const std::string& id, std::string& reason, bool& waiting) const;
    // Triggers the row's script of the ability with the trigger type, telling the journey; the
    // extra values join the parameters. False when the ability has no script.
    bool TriggerAbilityScript(AbilityState* ability, const TriggerScriptData* row, ScriptTriggerType type,
                              const std::map<std::string, std::any, std::less<>>* extra,
                              const std::function<void()>& announced = {});

    // The computer's move for the fighter on the board as it stands: the search's every list,
    // ranked by the match priorities at the fighter's look-ahead (ties in scan order); the first
    // match of the first list, or none when no swap makes a match. Runs at once and leaves the
    // board as it was; the board's possible-match list holds the ranking afterwards.
    static std::shared_ptr<GemMatch> ChooseComputerMoveNow(PZGameBoard& board, PlayerState& fighter);
    static Engine::Routine ChooseComputerMove(PZGameBoard& board, PlayerState& fighter, bool runAsCoroutine);

    // The modifiers on the board as the journey tells them: "none", or "<c>,<r>=<Modifier>:<counter>:<owner>".
    static std::string ModifierList(const PZGameBoard& board);
    // Starts the map's tutorial block at the first move, unless another lesson runs.
    void StartMapTutorial();

    // The end of the match: its result for side 0, with stars for a win by the health side 0 has
    // left (3 from two thirds, 2 from a third, else 1); 2 s later the end-of-content screen, whose
    // close leads to the front end. Abandoned: the board could not be played on; nobody wins, no
    // stars are given, and the front end comes back 2 s later.
    enum class MatchEnd { Win, Lose, Abandoned };
    void EndMatch(MatchEnd end);
    // The user's side has no fighter standing. A person's side is first offered the revive popup:
    // revived (the server took the price), every user fighter is back at full health and the
    // match goes on; declined, the match is lost. A side the computer plays (the auto mode), or a
    // run without screens, loses at once: nobody is there to choose to spend premium currency.
    void LoseOrOfferRevive();
    // The revive popup is up: the match waits for its answer.
    bool AwaitingRevive() const { return awaitingRevive_; }
    // How often the user's side was revived in this match (the popup's price rises with it).
    int ResurrectCount() const { return resurrectCount_; }
    // The game over of a mode with no further level: the end-of-content screen.
    static void GameOver_NoMoreLevels();

    // While it answers true the next move is not opened (the HUD's info panel is read): the
    // board rests and no side's effects are counted down.
    std::function<bool()> holdNextMove;

    std::array<std::unique_ptr<PlayerState>, 2> fighters;
    // The damage side 0 dealt in the match.
    int score = 0;
    bool matchOver = false;

private:
    bool BuildFighters();
    // The match's buff maps of both fighters (a classic match has no formations to add).
    void InitializeBoosts();
    void QueueMapGems(PZGameBoard& board);
    void OpenMove(PZGame& driver);
    // The turn of a side begins: its fighters' cooldowns count down and charged turns count up.
    void StartSideTurn(int side);
    Engine::Routine ComputerMove(PZGame* driver, int move);
    // Whether the move's gems fill meters: not while an ability that does not generate is used.
    bool MoveFillsMeters() const;
    // The moving side's abilities whose meters the colour fills, each with the HUD's meter of it
    // (none when the HUD does not show it).
    std::vector<std::pair<AbilityState*, Engine::Component*>> FilledBy(GemType type) const;
    // Before a side moves: its fighters' status effects (health, boosts, recurring and targeting
    // effects); true when every active fighter of it skips the turn.
    bool ProcessStatusEffects(int side);
    // The board's own steps before a move: expired countdown gems, then random-colour gems. Each
    // runs from Play through the board's road back to Ready and counts as no move; true while one
    // was started.
    bool StartBoardStep(PZGame& driver);
    void WatchStatusEffects(PlayerState& fighter);
    // A computer fighter's target by its AI level's targeting; a person's, the other side's
    // first active fighter.
    void ChooseTarget(PlayerState& fighter, bool tell);

    Request request_;
    bool awaitingRevive_ = false;
    int resurrectCount_ = 0;
    int side_ = 0;
    int moveOpened_ = 0;
    // Whether the map's tutorial block was asked for (once a match).
    bool tutorialStarted_ = false;
    bool started_ = false;
    int computerMove_ = 0;
    int cleared_ = 0;
    // The ability used as the move (until the move's end) and the damage abilities dealt in it.
    AbilityState* usingAbilityState_ = nullptr;
    int abilityDealt_ = 0;
    std::array<std::unique_ptr<StatusEffectOwner>, 2> teamEffects_{std::make_unique<StatusEffectOwner>(),
                                                                    std::make_unique<StatusEffectOwner>()};
    // The board's steps between moves: the one running, how many turns of the board they took,
    // the move they were done for and how far.
    bool boardStep_ = false;
    int boardTurns_ = 0;
    int stepsForMove_ = 0;
    int stepStage_ = 0;
    // The status effects each fighter had, to tell the journey of the new ones.
    std::vector<std::pair<PlayerState*, std::vector<const void*>>> knownEffects_;
    // Meter fills of the move's matches, by ability, applied at its end.
    std::vector<std::pair<AbilityState*, int>> pendingFills_;
};
