// The collapse level game as the board's host, in its least form: it loads the battle scene for a
// level, reads the level's text, starts the board driver with it, opens each turn, watches the
// move the board plays, and ends the level when its goals are met or its moves are used up.
// Powers, power-ups and the level's screens come with the level game itself.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/driver/IPZGameEventHandler.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"

class PlayerState;

namespace GXProto {

class GemMatch;
class GXBattleEffect;
class PZGame;
class PZGameBlock;
class SpawnItemsData;

class GXGame : public OrvCore::Singleton<GXGame>, public IPZGameEventHandler {
public:
    enum class GameState {
        None = 0,
        Init = 1,
        LoadingLevel = 2,
        WaitForLevelLoad = 3,
        StartGame = 4,
        Waiting = 5,
        PrePuzzleUI = 6,
        Cooldown = 9,
        TurnBanner = 10,
        TurnStart = 11,
        Reshuffling = 12,
        RandomColorGems = 13,
        CountdownGems = 14,
        CountdownGems_Wait = 15,
        Turn = 16,
        TurnContinue = 17,
        TurnLose = 18,
        PlayingMove = 19,
        InvalidMove_Wait = 20,
        InvalidMove = 21,
        Idle = 25,
        Won = 28,
        Lost = 29,
        GameOver = 30,
    };
    enum class GameEndType { None = 0, Win = 1, Lose = 2 };
    static constexpr float INVALID_MOVE_SWAP_BACK_DELAY = 0.0f;

    // Loads the battle scene with the level game's content for level levelIndex (swap: the swap
    // mode of the board, a developer extension).
    static void LoadBattleScene(int levelIndex, bool swapMode);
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
    // Whether an item drops in place of a colour gem: nothing drops (-1), both outputs none.
    int CheckForItemDrop(SpawnItemsData*& retSpawnItems, PZGameBlock*& retBlockPrefab, bool forceDrop,
                         bool forceItem, bool forceChest, bool forceCharacterShard);

    void Awake() override;
    void Update() override;

    GameState gameState = GameState::None;
    int levelToLoad = -1;
    int levelIndex = 0;
    std::optional<std::string> levelJson;
    // The level game's current player (the user side).
    std::shared_ptr<PlayerState> CurrentPlayer;
    bool Running() const { return gameState == GameState::Waiting; }

    void OnSetupBoard() override {}
    // False once the first fill is done: the journey tells the filled board.
    void UpdateDropRate(bool dropping) override;
    void OnFinishGemCascade(int cascadeCount) override;
    void OnCreateGemMatch(GemMatch* match, bool clearList) override;
    void OnDestroyBlock(PZGameBlock* block, GemMatch* match, int matchIndex) override;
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

    bool won = false;
    bool inBattle = false;
    bool isMatchOver = false;
    int ExtraMoves = 0;
    GameEndType gameEndType = GameEndType::None;
    double gameStateStartTime = 0;
    // The matches of the current move, and the move's tallies by match size and destroyed blocks.
    std::vector<std::shared_ptr<GemMatch>> matchList;
    std::vector<std::shared_ptr<GXBattleEffect>> battleEffects;
    // Destroyed blocks by gem-type (and obstacle-type) name, destroyed matches by their size.
    std::map<std::string, int> blastedBlockDict;
    std::map<std::string, int> blastedComboDict;
    int destroyedThisMove = 0;

private:
    void UpdateGameState();
    // The host's undo of an invalid swap, told in the journey.
    void UndoSwap();
    Engine::Routine FinishSetTurn();
    Engine::Routine AnimationDone_PlayingMoveCoroutine();
    void LogEnd(bool win);
    bool endLogged_ = false;
    Engine::Routine LoadLevelCoroutine(int levelindex);
    void OnBoardSetUp();
    void OnShuffleDone();
};

} // namespace GXProto
