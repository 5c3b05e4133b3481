// The collapse level game as the board's host, in its least form: it loads the battle scene for a
// level, reads the level's text, starts the board driver with it and waits for the board. The
// turns, goals, powers and the level's end come with the level game itself.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/driver/IPZGameEventHandler.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"

class PlayerState;

namespace GXProto {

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
        TurnStart = 11,
        Reshuffling = 12,
        Turn = 16,
        Idle = 25,
    };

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
    void OnBeginTurn();
    void OnStartTurn(PlayerState*) {}

private:
    void SetGameState(GameState state);
    Engine::Routine LoadLevelCoroutine(int levelindex);
    void OnBoardSetUp();
    void OnShuffleDone();
};

} // namespace GXProto
