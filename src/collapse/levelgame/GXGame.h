// The collapse level game, the board's host: it loads the battle scene for a level, waits for the
// session, builds the player's side, lets the level start only with a health pack, hands the
// level's text to the board driver, opens each turn, watches the move the board plays, and ends
// the level when its goals are met or its moves are used up. It keeps the level's play detail,
// its timed effects and collected items. Powers, power-ups and the level's screens come later.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>
#include <string>
#include <vector>

#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGameState.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"

class AbilityState;
class CurrencyData;
class PlayerState;
class RewardEntry;
class GXPowerScript;

namespace GXProto {

class GemMatch;
class GXBattleEffect;
class BuyMoveBonusEntry;
class PowerData;
class PowerState;
class PZGame;
class PZGameBlock;
class PZGameGridCell;
class GemMatch;
class ObjectiveTrailScript;
class SpawnItemsData;

class GXGame : public OrvCore::Singleton<GXGame>, public IPZGameEventHandler {
public:
    using GameState = GXGameState;
    using GameEndType = GXGameEndType;
    static constexpr int EXTRA_MOVE_COUNT = 5;
    static constexpr int MAX_CONTINUES = 1;
    static constexpr int MOVES_PER_BONUS_GEM = 1;
    static constexpr int MAX_GOALS_PER_LEVEL = 3;
    static constexpr const char* FRONTENDSCENE_NAME = "FrontEndScene";
    static constexpr float INVALID_MOVE_SWAP_BACK_DELAY = 0.0f;

    // Loads the battle scene with the level game's content for level levelIndex (swap: the swap
    // mode of the board, a developer extension), through a routine on the loading manager that
    // outlives the scene change: a real-time wait of minLoadSecs first, then the scene, then the
    // level handed to the scene's level game. The path form loads the level text at that path.
    // The handle is the loader routine's (empty without a loading manager: the scene is loaded
    // directly).
    static Engine::RoutineHandle LoadBattleScene(int levelIndex, bool swapMode, float minLoadSecs = 0);
    static Engine::RoutineHandle LoadBattleScene(const std::string& levelResourcePath, bool swapMode,
                                                 float minLoadSecs = 0);
    // Loads a level onto this scene's board by index or by resource path; the callback runs once
    // the level has been handed to the board. reloadRuntime is not used.
    void LoadLevel(int levelindex, bool reloadRuntime, std::function<void()> callback);
    void LoadLevel(const std::string& levelPath, bool reloadRuntime, std::function<void()> callback);
    // The scene registry's puzzle game when it is the collapse board's driver.
    PZGame* PuzzleGame() const;
    // Whether the last level asked for was refused at its health-pack check.
    static bool StartRefused() { return StartRefusedFlag(); }
    // The level the next battle scene is built for, if one was asked for.
    static std::optional<int> RequestedLevel();
    // Builds the level scene's content: the board canvas and camera, the driver, the level board
    // with its templates and this host.
    static void BuildLevelScene();
    // The battle scene's board without its host: the registry, the board camera and effects, the
    // level board (its rules seeded by the run's seed and the level) and the driver.
    static void BuildBoardScene(int level, bool swapMode);

    // The level board's star scores when it overrides them, else 10000, 20000, 30000.
    static std::vector<int> GetStarScores(int level);
    // The stars a score earns: the thresholds it reaches, counted from the first.
    static int GetStarsToReward(int level, int score);
    // The stars of the level board's score.
    int GetStarsToReward(int level) const;
    // Whether an item drops in place of a colour gem: nothing drops (-1), both outputs none; a
    // forced drop tells the log how many items are available.
    int CheckForItemDrop(SpawnItemsData*& retSpawnItems, PZGameBlock*& retBlockPrefab, bool forceDrop,
                         bool forceItem, bool forceChest, bool forceCharacterShard);
    int GetRemainingItemDropCount() const { return int(availableSpawnItemIndices.size()); }
    // Won: the collected items themselves (the live list); lost: the collected character shards
    // kept by a shard-capture effect (none: no item counts as a shard). It and the two reward
    // filters below are for the level's end when it hands out rewards; the level reports none.
    const std::vector<int>& GetCollectedSpawnsEarned(bool won);
    // The collected character shards a shard-capture effect keeps from a lost level (none: no
    // item counts as a shard).
    std::vector<int> GetUncollectedCharacterShards() const;
    static bool IsCharacterShard(int) { return false; }
    // Walks the kept shards; a shard is recorded by the server's grant, not here. The level's end
    // would call it once the lost level's rewards were handed out; the level reports none.
    void MarkCharacterShardsAsCollected();
    // A spawner's item row before it drops: no shard row is thinned out, as no drop happens.
    void IgnoreNeedlessShardBlocks(SpawnItemsData* spawnItems);
    // The shard balances before the level's end, for a rewards screen to compare; the level has
    // no such screen, so it records nothing and nothing calls it.
    static void TrackCurrentShardAmountsBeforeEndLevel() {}
    // The rewards with one health pack less (an entry of one pack goes).
    static std::vector<std::shared_ptr<RewardEntry>> FilterOutOneHealthPack(
        const std::vector<std::shared_ptr<RewardEntry>>& rewards);
    static void SplitOutCharacterShards(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                        std::vector<std::shared_ptr<RewardEntry>>& filteredRewards,
                                        std::vector<std::shared_ptr<RewardEntry>>& characterRewards);

    // The play-detail record: destroyed blocks by kind with the moves left and powers used, and
    // destroyed matches by size, as JSON text.
    std::string GetPlayDetailDictJson();
    void AddBlastedBlockInfo(PZGameBlock* block);
    void AddBlastedCountInfo(GemMatch* match);
    void IncrementBlastedBlockInfo(const std::string& key) { ++blastedBlockDict[key]; }
    void IncrementBlastedBlockInfo(int key) { ++blastedComboDict[std::to_string(key)]; }

    // The level game's own effect list (the same effect may be added twice).
    void AddBattleEffect(const std::shared_ptr<GXBattleEffect>& effect, int turnCount);
    void RemoveExpiredBattleEffects() { BattleEffects::RemoveExpired(battleEffects); }
    bool ContainsBattleEffect(const std::type_info& type) const { return BattleEffects::Contains(battleEffects, type); }
    const BattleEffectList& GetBattleEffects() const { return battleEffects; }
    // The power boost of the timed effects for a power of that cost. It reads the effects rather
    // than answering 0: the add-power-boost power-up spends a consumable on an effect that
    // nothing else reads.
    float GetPowerBoostAmount(int powerCost = 0) const;

    // Whether the player may act: no board, or the player's turn (or choosing cells for a power
    // unless ignoreAbility).
    bool CanAcceptUserInput(bool ignoreAbility = false, bool checkGems = false, bool ignoreDisableUserInput = false) const;
    bool IsInBattle() const { return inBattle; }
    // Forgets the last level's counts, effects and items; Setup also empties the effect manager.
    void Reset();
    void Setup(bool reloadRuntime);
    // The health-pack balance request's reply: below 1 pack (or a failed request) the level does
    // not start and the player goes back to the front end.
    void OnHealthPackReply(bool success, const Engine::Json::Object* reply);
    enum class HealthPackCheck { Pending, Start, Leave };
    HealthPackCheck healthPackCheck = HealthPackCheck::Pending;

    void Awake() override;
    void Update() override;
    // The driver may outlive the level game: it is told to forget this host.
    void OnDestroy() override;

    GameState gameState = GameState::None;
    // Scene values the level game does not read.
    int debugDefaultLevelIndex = -1;
    std::string levelFilename;
    // Handed to the board as its skip-set-up flag when the level starts; nothing sets it.
    bool levelFileLoaded = false;
    int levelToLoad = -1;
    std::string levelResourcePathToLoad;
    int levelIndex = -1;
    std::string levelPath;
    bool isAwakeDone = false;
    int Continues = 0;
    int powerUseCount = 0;
    int boostBuyCount = 0;
    int lastPowerUseTurn = -1;
    std::vector<int> availableSpawnItemIndices, availableSpawnItemWeights, collectedSpawnItemIndices,
        alreadyCollectedShards;
    std::vector<PZGameBlock*> availableSpawnItemBlockPrefabs;
    std::map<std::string, int> powerupUseTally, powerupBuyTally;
    std::optional<std::string> levelJson;
    // The level's text as it was loaded: a retry starts the same level again from it.
    std::optional<std::string> loadedLevelJson;
    // The level game's current player (the user side).
    std::shared_ptr<PlayerState> CurrentPlayer;
    bool Running() const { return gameState == GameState::Waiting; }

    // Starts the level's music, play list 1.
    void OnSetupBoard() override;
    // False once the first fill is done: the journey tells the filled board.
    void UpdateDropRate(bool dropping) override;
    void OnFinishGemCascade(int cascadeCount) override;
    void OnCreateGemMatch(GemMatch* match, bool clearList) override;
    void OnDestroyBlock(PZGameBlock* block, GemMatch* match, int matchIndex) override;
    void OnConvertBlock(PZGameBlock* block) override;
    void OnDestroyMatch(GemMatch* match) override;
    void OnBeginTurn();
    // A new turn forgets the matches of the last one.
    void OnStartTurn(PlayerState*);
    void SetTurn();
    // Won when every goal is met, lost once the moves are used up; false while the level goes on.
    bool CheckForEndGame();
    // -1 without a move limit (or before the first turn), else the moves not yet played.
    int GetMovesLeft() const;
    // 1 times every timed effect's multiplier.
    float GetScoreMultiplier() const;
    GameState GetCurrentGameState() const { return gameState; }
    void SetGameState(GameState state);
    // The state-table shortcuts.
    void SetCountdownGems() { SetGameState(GameState::CountdownGems); }
    void SetTurnBanner() { SetGameState(GameState::TurnBanner); }
    void SetTurnStart() { SetGameState(GameState::TurnStart); }
    void SetRandomColorGems() { SetGameState(GameState::RandomColorGems); }
    void SetCooldown() { SetGameState(GameState::Cooldown); }
    void WaitForPuzzleReady() { SetGameState(GameState::Waiting); }
    // A hint's end opens the turn; no hint plays in a level, so nothing calls it.
    void HintDoneCallback() { SetGameState(GameState::TurnStart); }
    // The board's countdown has played: the board takes moves again, then the banner.
    void CountdownGemDone();
    // The end of a countdown gem's own animation: the next countdown gem, else the turn. The
    // board's countdown reports through CountdownGemDone instead, so nothing calls it.
    void AnimationDone_CountdownGems();
    void AnimationDone_RandomColorGems() { SetTurn(); }
    // The move has played: the cooldown comes a frame later.
    void AnimationDone_PlayingMove();
    // The level game has no next level of its own; nothing calls it.
    void AdvanceLevel() {}
    // A level never skips a turn; nothing asks.
    bool ShouldSkipTurn() const { return false; }
    bool Won() const { return won; }

    bool won = false;
    bool inBattle = false;
    bool isMatchOver = false;
    int ExtraMoves = 0;
    GameEndType gameEndType = GameEndType::None;
    // The board could not go on: the level leaves once no screen fade plays.
    bool leaveWhenFadeEnds_ = false;
    double gameStateStartTime = 0;
    // The matches of the current move, and the move's tallies by match size and destroyed blocks.
    std::vector<std::shared_ptr<GemMatch>> matchList;
    std::vector<std::shared_ptr<GXBattleEffect>> battleEffects;
    // Destroyed blocks by gem-type (and obstacle-type) name, destroyed matches by their size.
    std::map<std::string, int> blastedBlockDict;
    std::map<std::string, int> blastedComboDict;
    int destroyedThisMove = 0;

    // ---- the level's power (GXGamePowers.cpp) ----
    // The power the next level holds: the row of that ID, else the table's first row.
    static std::string& RequestedPowerId();
    // The level's power: its charge fills from destroyed blocks of its colour.
    std::shared_ptr<PowerState> levelPowerState;
    PowerState* currentPowerState = nullptr;
    // Counts the use and runs the power's script on the board, holding the board's own turn
    // until the power-done routine ends it.
    void UsePower(PowerState* ps, GXPowerScript* triggerScript);
    void UsePowerDoneCallback();
    // The trigger button's press: uses the level's power when it is charged and the player may
    // act; true then. (Answering no every time would leave a charged power with no way to be used:
    // the button is the only thing that offers it.)
    bool CheckForPowerUsage();
    void AddExtraMoves(int count) { ExtraMoves += count; }
    // ---- power-ups (GXGamePowerups.cpp) ----
    // Counts the power-up's use and runs its script on the board, holding the board's own turn
    // until the power-up-done routine ends it. A script that is no power-up's is counted only.
    void UsePowerup(AbilityState* abilityState);
    void UsePowerupDoneCallback();
    // A power-up bought during the level would be counted here; the level offers no purchase, so
    // nothing calls it.
    void AddBoostBuyCount(int count) { boostBuyCount += count; }
    // A purchase's notice (the store's reply would call it); the level keeps no record of it.
    void BoughtPowerup(CurrencyData* currency, int amount);
    // The power-ups chosen before the level; none are offered, so it ends at once (a
    // PreGamePowerups state would run it, and no state enters one).
    Engine::Routine UsePreGamePowerupsCoroutine();
    // ---- outcomes and leaving (GXGameOutcomes.cpp) ----
    // More moves (free, with no limit per level); with bonus items they drop through the bonus
    // power before the next turn, else the turn loop goes on.
    void ContinueGame(int extraMovesToGive, const BuyMoveBonusEntry* buyMoveBonusEntry);
    void DropBonuses(const BuyMoveBonusEntry& bonusItems);
    void WinGame();
    void LoseGame();
    // The developer's shortcuts: the same as a real win or loss.
    void CheatWinGame() { WinGame(); }
    void CheatLoseGame() { LoseGame(); }
    // The same level again, from the text it was loaded from; a running win effect is let to die out.
    void RestartGame();
    // The lost prompt's "Continue": five moves with the bonus pieces of the bought-move tier this
    // continue reaches (none without a parameter table).
    void ContinueWithBoughtMoves();
    // The win celebration made under the board when the level is won (none: no celebration).
    Engine::Ref<Engine::GameObject> winFXPrefab;
    // The finisher of the running win celebration; enabled and stopped when it is to end.
    Engine::Ref<ParticleFinisher> winFXFinisher;
    // The level scene's win celebration: a looping burst whose finisher waits to be enabled.
    static Engine::GameObject* WinFXTemplate();
    // The scene flow when the start-up scenes ran, else the front end scene directly.
    void LoadFrontEndScene();
    void ExitToFrontEndScene() { LoadFrontEndScene(); }
    void OnExitDelegate2() { LoadFrontEndScene(); }
    // Leaves after a black fade; nothing while a fade plays.
    void OnExitCallback();
    // The same, through whichever level game exists when the fade ends.
    void OnExitDelegate1();
    // After a win: leaving fades out; going on to a next level is not offered here.
    void PlayPostWinCutscene(bool continueToNextLevel) {
        if (!continueToNextLevel) {
            OnExitCallback();
        }
    }
    void PlayPostWinCutsceneOnExit() { OnExitCallback(); }
    void PlayPostWinCutsceneOnContinue() { ContinueToNextLevel(); }
    // The end-of-level hooks: the level game reports nothing to the server and has no next level
    // of its own, so each is empty; the flow still calls them where a level's end passes them.
    void LaunchEndLevelAfterLoss() {}
    void LaunchEndLevelAfterWinPresentation() {}
    void LaunchEndLevelAfterWin(const std::vector<std::shared_ptr<RewardEntry>>& gachaRewards,
                                const std::vector<std::shared_ptr<RewardEntry>>& chestRewards) {
        (void)gachaRewards;
        (void)chestRewards;
    }
    void PurgeLossCallbacks() {}
    void ContinueToNextLevel() {}
    void OnContinueCallback() {}
    void ProceedToNextLevelPreMatch() {}
    void OnContinueDelegate() {}
    void OnTryAgainDelegate() {}
    // The screen that says there are no more levels (the callback is not used).
    static void GameOver_NoMoreLevels(const std::function<void(int)>& callback);
    void GameOver_NoMoreLevels() {}
    // The level's end is recorded here only; nothing goes to the server.
    void UpdateServerWithEndLevelLoss(GameEndType endingType) {
        if (endingType != GameEndType::None) {
            gameEndType = endingType;
        }
    }
    // The end-of-level prompt: lost "Retry", "Leave", "Continue"; won "OK", "Retry", "Leave".
    void ShowEndOfLevelPopup(bool win);
    // The prompts' results: 0 nothing, 1 restart, 2 leave, 3 continue with 5 moves, 4 lose.
    enum class PopupKind { Win, Win2, Lose, Lose2, LoseNoLife, Pay };
    static int PopupAction(PopupKind kind, int result);
    void WinPopupCallback(int result);
    void WinPopupCallback2(int result);
    void LosePopupCallback(int result);
    void LosePopupCallback2(int result);
    void LoseNoLifePopupCallback(int result);
    void PayPopupCallback(int result);
    // The consumable in use, for the journey.
    std::string currentPowerupId;
    // Blocks destroyed since the current power was used.
    int powerHitCount = 0;
    // The blocks the power in use has turned into other gems.
    int powerConvertCount = 0;

    // The level and board mode the next battle scene is built for.
    static std::optional<int>& Requested();
    static bool& RequestedSwap();

    // ---- the bonus stage (GXGameBonusStage.cpp): a won level's moves left become bonus pieces ----
    static constexpr float BONUS_STAGE_DELAY1 = 0.1f;
    static constexpr float BONUS_STAGE_DELAY2 = 0.1f;
    static constexpr const char* kBoardCloneName = "PuzzleBoardClone";
    // One trail per move left flies from the moves counter to a colour gem and turns it into a
    // line clear; once every trail has landed the pieces go off one by one, then the level ends.
    Engine::Routine BonusStageCoroutine();
    // Won with moves left and the board and goal icons at rest: the stage begins.
    void UpdateBonusStage();
    // The tap that skips the stage: the rest plays silently.
    void BackgroundClicked();
    // True once per skip, for the first caller that sees it.
    bool CheckForSkip(bool& wasCancelled, bool& skipped) const;
    // Once the board has settled, leaves a still copy of it in place and moves the board away.
    Engine::Routine DoSkip(int saveDirectionalGemCount);
    // Flies the trail to the cell, then turns the cell's block into gt and adds it to the match.
    static Engine::Routine PlayTrailVFX(Engine::Ref<ObjectiveTrailScript> objectiveTrail, Engine::Ref<PZGameGridCell> gc,
                                        GemType gt, std::shared_ptr<std::vector<Engine::Ref<PZGameBlock>>> newPowerGems,
                                        std::shared_ptr<GemMatch> match, std::function<void()> callback);
    void OnTrailVFXFinished() { --bonusStageTrailCount; }
    // The level scene's stand-in for the stage's trail: a spark that leaves a trail.
    static Engine::GameObject* BonusStageTrailTemplate();
    bool bonusStageCanceled = false;
    int bonusStageTrailCount = 0;
    Engine::Ref<Engine::GameObject> bonusStageTrailPrefab, colorClearLinePrefab;
    // Whether this level's stage has begun; the bonus pieces the stage has made.
    bool bonusStageStarted = false;
    int bonusStageGemCount = 0;

private:
    void UpdateGameState();
    // The host's undo of an invalid swap, told in the journey.
    void UndoSwap();
    Engine::Routine FinishSetTurn();
    Engine::Routine AnimationDone_PlayingMoveCoroutine();
    void LogEnd(bool win);
    void LogState();
    void LogStart();
    bool endLogged_ = false;
    Engine::Routine LoadLevelCoroutine(int levelindex, std::function<void()> callback,
                                       std::string levelpath = {});
    // The session the health-pack balance was asked on: a reply on a session that has gone never
    // comes.
    const void* healthPackSession_ = nullptr;
    bool HealthPackReplyLost() const;
    // The board's turn counter when a power, power-up or continue's bonus began: its drops end the
    // board's turns but cost the player no move.
    std::optional<int> powerTurnCount_;
    void HoldTurnCount();
    void GiveBackPowerTurns();
    Engine::Routine StartUp();
    static Engine::Routine LoadBattleSceneRoutine(int levelIndex, std::string levelPath, float minLoadSecs);
    void RequestHealthPacks(bool check);
    static void BuildLevelSceneHost(GXGame* game, int level);
    static bool SessionReady();
    static bool& StartRefusedFlag();
    static bool PlayerInfoReady();
    GameState loggedState_ = GameState::None;
    void OnBoardSetUp();
    void OnShuffleDone();
    void SetupLevelPower();
    void HoldBoard();
    Engine::Routine UsePowerCoroutine(PowerState* ps, GXPowerScript* triggerScript);
    Engine::Routine UsePowerDoneCoroutine();
    Engine::Routine WaitForDriverToRest();
    Engine::Routine UsePowerupDoneCoroutine();
    bool powerupDoneStarted_ = false;
    void RunPopupAction(int action);
    void SpawnWinFX();
    void StopWinFX();
    std::shared_ptr<PowerData> bonusPowerData_;
    std::shared_ptr<PowerState> bonusPowerState_;
    // A lost level's kept shards, as GetCollectedSpawnsEarned last answered them.
    std::vector<int> earnedShards_;
    bool powerDoneStarted_ = false;
    // The trail of one bonus piece, from the moves counter to the cell; none without a canvas.
    ObjectiveTrailScript* SpawnBonusStageTrail(PZGameGridCell* cell);
};

} // namespace GXProto
