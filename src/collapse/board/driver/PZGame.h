// The collapse board's driver: the puzzle state machine, the game and input modes and the turn
// counters. It tells the board when to set up, fill, drop, search and shuffle, turns the cells'
// pointer input into moves, destroys what a move matched and reports each step to its host.
#pragma once
#include <algorithm>
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/tables/GemType.h"
#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"

namespace Engine {
struct AudioClip;
}

namespace GXProto {

class GemMatch;
class PZGameBoard;
class PZGameGridCell;

class PZGame : public OrvCore::Singleton<PZGame>, public IPuzzleGame {
public:
    enum class GameMode { Swap2ToMatch3 = 0, Tap1ToMatch2 = 1, Invalid = -1 };
    enum class InputMode { None = 0, SwapBlocks = 1, SelectGridCell = 2 };
    enum class ShuffleType { None = 0, Board = 1, Row = 2, Column = 3, Power = 4, Invalid = -1 };
    enum class PuzzleState {
        None = 0,
        Init = 1,
        SetupBoard = 2,
        FillBoard = 3,
        FillingBoard = 4,
        StartGame = 5,
        Ready = 6,
        Play = 7,
        DestroyMatch = 8,
        SwapBlocks = 9,
        InvalidMove_SwapBlocks = 10,
        InvalidMove_Swapped = 11,
        InvalidMove_UndoSwap = 12,
        DestroyExistingMatches = 13,
        DestroyingExistingMatches = 14,
        DestroyBottomDestroyedBlocks = 15,
        DestroyingBottomDestroyedBlocks = 16,
        DestroyBlocks = 17,
        WaitForBlocksToDrop = 18,
        WaitForBlocksToDrop_Shuffle = 19,
        FindPotentialMatches = 20,
        NextTurn = 21,
        NextTurn_Shuffling = 22,
        RestartLevel = 23,
        EndTurn = 24,
        UsingAbility = 25,
        Reshuffling = 26,
        BottomDestroy = 27,
        Stopped = 28,
        GameOver = 29,
        DropBlocksDone = 30,
    };

    static constexpr float DESTROY_BLOCK_DELAY_INCREMENT = 0.05f;
    static constexpr int MATCH_COUNT_CLEAR_LINE = 5;
    static constexpr int MATCH_COUNT_CLEAR_AREA = 7;
    static constexpr int MATCH_COUNT_CLEAR_COLOR = 10;
    static constexpr int INVALID_TOUCH_ID = -1234;

    // The screen scale factor, computed once from the screen height on first use.
    static float GUIScale();
    // The scale for a screen height: up to 480 h/480 x 0.5, to 1799 h/1024, else h/1920 x 2.
    static float GUIScaleForHeight(int height);
    // The resource name of a level file: everything up to the first "/Resources/" dropped, then
    // the folder, "/" and the file name without its extension.
    static std::string GetResourcePath(std::string_view path);
    // Whole-name glob match ("*" any run, "?" one character).
    static bool WildcardMatch(std::string_view text, std::string_view pattern);
    // The box around the colliders (enabled ones) or the renderers of an object tree, inactive
    // children only when asked; renderers of an ignored exact type or on an ignored tag, and
    // anything of no size, are left out. Nothing left: a zero box at the transform.
    static Engine::Bounds GetBoundsRecursive(const Engine::Transform* t, bool includeInactiveChildren);
    static Engine::Bounds GetRendererBoundsRecursive(const Engine::Transform* t,
                                                     const std::set<std::type_index>* ignoreTypes,
                                                     bool includeInactiveChildren,
                                                     const std::set<std::string>* ignoreTags);
    static void SetLayerRecursive(Engine::GameObject* go, int layer);
    void RunParticleSystems(const std::vector<Engine::GameObject*>&) const {}
    void EnableUI(bool) const {}
    void AddTurnCount(int amount) { turnCount += amount; }
    // The first T on the object itself, else on its parent, its parent's parent and so on. There
    // is no form taking the type at run time: every caller knows the type when it compiles.
    template <class T> static T* FindInParents(const Engine::GameObject* go) {
        return go ? go->GetComponentInParent<T>(true) : nullptr;
    }

    static inline float guiScale = -1;

    // ---- the host ---------------------------------------------------------------------------------
    // The registered battle game when it takes the reports, else the handler a host set here.
    IPZGameEventHandler* EventHandler() const;
    // The registered battle game, else the driver's gate: team User, never over, every input
    // accepted, the host's current player the only active one.
    IBattleGame* BattleGame() const;
    void SetHostHandler(IPZGameEventHandler* handler) { hostHandler_ = handler; }
    IPZGameEventHandler* HostHandler() const { return hostHandler_; }
    std::function<PlayerState*()> hostCurrentPlayer;

    // ---- control ----------------------------------------------------------------------------------
    void StartGame(int levelindex, bool inleveleditor, std::optional<std::string> leveljson, bool skipsetup);
    void PauseGame(bool paused);
    void StopGame() { SetPuzzleState(PuzzleState::Stopped); }
    void Reset();
    PuzzleState GetPuzzleState() const { return puzzleState; }
    // Entering the current state again does nothing, its entry action included.
    void SetPuzzleState(PuzzleState s, bool allowShuffle = true);
    int GetLevelIndex() const { return levelIndex; }
    bool InLevelEditor() const { return false; }
    void SetInLevelEditor(bool value);
    int GetTurnCount() const { return turnCount; }
    int STANDARD_MATCH_COUNT() const { return gameMode == GameMode::Tap1ToMatch2 ? 2 : 3; }

    // IPuzzleGame
    bool IsReady() const override { return puzzleState == PuzzleState::Ready; }
    void OnBeginTurn() override;
    void BeginPuzzleGameplay(bool allowShuffle) override { SetPuzzleState(PuzzleState::Play, allowShuffle); }
    void StopPuzzleGameplay() override;
    bool IsInPuzzleGameplay() const override { return puzzleState == PuzzleState::Play; }
    bool IsPuzzleStateInvalidMove() const override;
    void UpdateUserActiveTurnColor(bool active) override;

    // ---- the road to the first settled fill ----------------------------------------------------------
    void FillBoardDoneCallback();
    void OnDropBlocksDone(bool silent, bool shuffling);
    void FindPotentialMatchesCallback();
    void FindPotentialMatchesCallback_Shuffling();
    // Starts a queued or needed shuffle; true when one was started.
    bool CheckForShuffle();
    // Has the board drop and refill; silent drops decide at once, others wait for the falls.
    void DropBlocks(bool silent, bool dontSwitchTurns, bool sliced, bool spawnAboveBoard, bool shuffling);
    void QueueShuffle(ShuffleType shuffleType, int shuffleCount) { shuffleQueue.push_back({shuffleType, shuffleCount}); }
    // Stops the destructions in flight, enters Reshuffling and has the board shuffle; once the
    // shuffled board has settled the driver enters nextState.
    void Shuffle(PuzzleState nextState, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                 bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost, ShuffleType shuffletype,
                 int shuffleCount);
    // A shuffled board that offers a move in the board's mode settles; one without ends the game.
    void ShuffleDoneCallback();
    // The board drops its colour gems and refills (no matches in swap mode); the argument is not read.
    void Reshuffle(bool dontCreateMatches);
    void ReshuffleDoneCallback();
    // Each block shows the icon of the size of the match it is in (now, or at the next frame).
    void UpdateMatchedGemIcons(bool queue);
    // "<block id>:<effect>" per cell of the match, joined by ",".
    static std::string GetPowerEffectSignature(const GemMatch& gm, const std::vector<int>& types);

    // ---- input (driver/PZGameInput.cpp) ------------------------------------------------------------
    using DestroyType = PZGameBlock::DestroyType;
    void OnGridCellPress(PZGameGridCell* cell, bool pressed, int touchID);
    void OnGridCellDrag(PZGameGridCell* cell, int touchID);
    void OnGridCellDragOver(PZGameGridCell* dragged, PZGameGridCell* target, int touchID);
    void OnGridCellDragEnd(PZGameGridCell* cell, int touchID);
    void OnGridCellClick(PZGameGridCell* cell, int touchID);
    // The block's help, through showGemHelpTooltip.
    void ShowGemHelp(const PZGameBlock& block);
    void BeginDrag(PZGameGridCell* cell, int touchID);
    void CancelDrag(bool resetSprings);
    void SetSelectedGridCell(PZGameGridCell* cell, const std::vector<PZGameGridCell*>* list);
    // The cell first, then every cell of a possible move that holds it, each once.
    virtual std::vector<PZGameGridCell*> GetSelectedGCs(PZGameGridCell* cell);
    // A forced move admits only its cells; a cell that refuses its block's destruction this way
    // refuses the input.
    bool ShouldIgnoreGridCellInput(const PZGameGridCell* cell, DestroyType destroyType) const;
    void SwapBlocks(PZGameGridCell* cell1, PZGameGridCell* cell2, PuzzleState nextState);
    void UndoSwap();
    void PlayMove(GemMatch* match);
    using CellCallback = std::function<void(PZGameGridCell*)>;
    // The selection callback may add the cells to highlight for the cell under the finger.
    using SelectionCallback = std::function<void(PZGameGridCell*, std::vector<PZGameGridCell*>&)>;
    void SelectGridCell(CellCallback callback, std::function<void()> updateCallback,
                        SelectionCallback updateSelectionCallback);
    void CancelSelectGridCell(bool callCallback);
    // A consumable's cell, once the server has answered its message: refused, the selection is
    // cancelled; else the consumable takes the clicked cell and the top panel its new counts.
    // Always true.
    bool UseConsumableCallback(int messageType);
    CellCallback consumableCallback;
    Engine::Ref<PZGameGridCell> currentClickedGridCell;
    bool IsColorLocked(GemType gemType) const;
    bool IsColorLocked(const PZGameBlock* block) const;
    static bool IsColorBlockerObstacle(const PZGameBlock* block, const std::any& type);
    static bool IsAbilityLockGem(const PZGameBlock* block, const std::any& type);
    bool AreGridCellsConnected(const PZGameGridCell* cell1, const PZGameGridCell* cell2) const;
    bool IsPlayerDrawing() const { return bool(draggedBlock); }
    bool Dragging() const { return dragging; }
    // Replays a press that came while moves were refused, once the gates open.
    void ReplayQueuedPress();

    // ---- destruction (driver/PZGameDestroy.cpp) -----------------------------------------------------
    // A destruction or directional clear in flight, counted while the holder lives: a routine
    // holds one and gives it back when it ends or is stopped, so the counts never go astray.
    class FlightToken {
    public:
        FlightToken() = default;
        FlightToken(PZGame* driver, bool directional);
        FlightToken(FlightToken&& other) noexcept;
        FlightToken& operator=(FlightToken&& other) noexcept;
        FlightToken(const FlightToken&) = delete;
        FlightToken& operator=(const FlightToken&) = delete;
        ~FlightToken() { Release(); }
        void Release();

    private:
        Engine::Ref<PZGame> driver_;
        bool directional_ = false;
        bool held_ = false;
    };
    FlightToken HoldDestroyBlockCount() { return FlightToken(this, false); }
    void IncrementDestroyBlockCount() { ++destroyBlockCount; }
    // Never below 0 (an unmatched decrement is logged and ignored).
    void DecrementDestroyBlockCount();
    void DecrementDirectionalGemCount();
    // (0, 0): nothing in flight; (-1, 0): no directional clear; (0, n): n clears may still run.
    bool IsDoneDestroyingBlocks(int minDestroyBlockCount, int minDirectionalGemCount) const;
    void DestroyExistingMatches(bool silent, bool sliced, bool spawnAboveBoard);
    void DestroyBottomDestroyedBlocksMatches(bool silent, bool sliced, bool spawnAboveBoard);
    using BlockCallback = std::function<void(PZGameBlock*)>;
    void DestroyBlock(PZGameBlock* block, std::shared_ptr<GemMatch> match, BlockCallback callback, DestroyType destroyType,
                      float delay1, float delay2, bool silent, int matchIndex, bool canMatchMultipleColors);
    void DestroyGridCell(PZGameGridCell* cell, std::shared_ptr<GemMatch> match, BlockCallback callback,
                         DestroyType destroyType, float delay1, float delay2, bool silent, int matchIndex,
                         bool canMatchMultipleColors);
    void ClearGems(DestroyType destroyType, PZGameBlock* block, int xdir, int ydir, bool silent,
                   std::shared_ptr<GemMatch> match, float delay);
    void AddToGemMatch(int col, int row, GemMatch* match);
    bool DestroyBlockDirectional(std::vector<PZGameGridCell*>* used, DestroyType destroyType, int col, int row, bool silent,
                                 std::shared_ptr<GemMatch> match, float delay1, float delay2);
    // The drop follows once every destruction has ended and the pause has run out.
    void WaitAndDropBlocks() { SetPuzzleState(PuzzleState::DestroyBlocks); }
    // Raises onBlockDestroyed, then the board counts the block.
    void OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent);
    // An effect on the board at a world position: nothing unless the basketball feature allows
    // gem effects (it sets the switch); when the block asks, the effect takes its gem colour (a
    // gem) or its overrideColor (any other block).
    Engine::GameObject* SpawnBoardVfx(Engine::Vector3 position, Engine::GameObject* effectTemplate, PZGameBlock* block);
    static inline std::function<bool()> gemEffectsAllowed;
    // The help a refused tap shows about its block, where the hosting game has a tooltip for it
    // (unset: the cell's flash alone tells).
    struct GemHelp {
        Engine::Vector3 position;
        std::string title;
        std::string description;
        Engine::Color colour;
        std::string modifierName;
        // The block's own picture, as its image shows it (none without an image).
        std::shared_ptr<Engine::Sprite> sprite;
    };
    static inline std::function<void(const GemHelp&)> showGemHelpTooltip;
    // Blocks registered as holding up the fall; the count drops the ones that have gone.
    void AddBlockingFallingBlock(PZGameBlock* block) { blockingFallingBlocks.push_back(block); }
    void RemoveBlockingFallingBlock(PZGameBlock* block);
    int GetBlockingFallingBlockCount();
    std::vector<Engine::Ref<PZGameBlock>> blockingFallingBlocks;
    // Whether a listed cell holds a falling block (false for no list).
    static bool AreAnyBlocksFalling(const std::vector<PZGameGridCell*>* cells);
    // Stops every routine that destroys blocks or clears lines (their counts go with them).
    void StopDestructionRoutines();
    std::vector<Engine::Ref<PZGameBlock>> connectedBlocks;
    bool IsBlockSelected(const PZGameBlock* block) const {
        return std::any_of(connectedBlocks.begin(), connectedBlocks.end(),
                           [block](const Engine::Ref<PZGameBlock>& b) { return b.Get() == block; });
    }
    int GetConnectedBlockCount() const { return int(connectedBlocks.size()); }
    // Spawns put aside for later: an empty cell takes its block at once, an occupied one queues a
    // respawn on the board for that cell.
    struct SpawnBlockQueueItem {
        int col = 0;
        int row = 0;
        float x = 0;
        float y = 0;
        std::string gemID;
        std::optional<GemType> blockColors;
    };
    void QueueSpawnBlock(int col, int row, float x, float y, std::string animalID, std::optional<GemType> blockColors) {
        spawnBlockQueue.push_back({col, row, x, y, std::move(animalID), blockColors});
    }
    void SpawnQueuedBlocks();
    std::vector<SpawnBlockQueueItem> spawnBlockQueue;

    // ---- end of a move -----------------------------------------------------------------------------
    void EndTurn(bool shuffling);
    void NextTurn(bool shuffling);
    void DoEndTurn(PuzzleState nextState, bool shuffling);
    int CascadeCount() const { return cascadeCount; }
    float GetCascadeMultiplier(int = 0) const { return 1.0f; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Raised for every destroyed block.
    Engine::Event<PZGameBlock*, DestroyType, bool> onBlockDestroyed;

    // Raised at the end of the board's set-up, once the level has been read and placed.
    Engine::Event<> onBoardSetUp;
    // Raised when a shuffle ends.
    Engine::Event<> onShuffleDone;
    std::vector<std::pair<ShuffleType, int>> shuffleQueue;
    bool queueUpdateMatchedGemIcons = false;

    // ---- fields -----------------------------------------------------------------------------------
    GameMode gameMode = GameMode::Tap1ToMatch2;
    InputMode inputMode = InputMode::SwapBlocks;
    // The consumable of the power-up button pressed last.
    std::string CurrentSelectedConsumableID;
    PuzzleState puzzleState = PuzzleState::None;
    Engine::Ref<PZGameBoard> board;
    Engine::Ref<PZGameCamera> gameCamera;
    // The camera of the effect layer, set by the scene; effects spawned on the board are carried
    // into its view.
    Engine::Ref<Engine::Camera> fxCamera;
    int levelIndex = 0;
    std::optional<std::string> levelJson;
    bool skipSetup = false;
    bool waitToFillBoard = false;
    bool ForceSilent = false;
    int turnCount = -1;
    int cascadeCount = 0;
    // Cascades since the board last settled without a line; spawners that keep making lines
    // would otherwise cascade for ever.
    int unsettledCascades = 0;
    int destroyBlockCount = 0;
    int directionalGemCount = 0;
    bool needToDropBlocks = false;
    bool turnEnded = false;
    bool reshuffling = false;
    float delayBeforeBlocksDrop = 0;
    PuzzleState nextStateAfterDropBlocks = PuzzleState::None;
    void SetNextStateAfterDropBlocks(PuzzleState s) { nextStateAfterDropBlocks = s; }
    PuzzleState GetNextStateAfterDropBlocks() const { return nextStateAfterDropBlocks; }
    float fixedGuiDelta = 0;
    // Why the latest level read failed (empty when it read).
    std::string levelError;
    bool endingTurn = false;
    bool endingTurn2 = false;

    // Input state.
    Engine::Ref<PZGameBlock> draggedBlock;
    Engine::Ref<PZGameGridCell> draggedGridCell;
    bool dragging = false;
    Engine::Ref<PZGameGridCell> selectedGridCell;
    std::vector<Engine::Ref<PZGameGridCell>> highlightedGCs;
    Engine::Ref<PZGameGridCell> lastTouchedGridCell;
    int lastTouchID = INVALID_TOUCH_ID;
    Engine::Ref<PZGameGridCell> queuedTouchedGridCell;
    Engine::Ref<PZGameBlock> queuedTouchedBlock;
    int queuedTouchID = INVALID_TOUCH_ID;
    Engine::Vector2 queuedTouchPos;
    std::array<Engine::Ref<PZGameGridCell>, 2> swappedGridCells;
    Engine::Ref<PZGameGridCell> matchedOrInvalidGridCell;
    CellCallback selectGridCellCallback;
    std::function<void()> selectGridCellUpdateCallback;
    SelectionCallback selectGridCellUpdateSelectionCallback;
    // Played on a taken group, on an invalid tap (once per cell) and after a destruction's drop.
    std::shared_ptr<Engine::AudioClip> matchSound;
    std::shared_ptr<Engine::AudioClip> noMatchSound;
    std::shared_ptr<Engine::AudioClip> gemFallSound;
    // Played once a fill of the board has finished.
    std::shared_ptr<Engine::AudioClip> GemsDropSound;
    std::shared_ptr<Engine::AudioClip> BlastSound;
    // The driver's own components and the scene's event system, taken at creation.
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Engine::GraphicRaycaster> graphicRaycaster;
    Engine::Ref<Engine::EventSystem> eventSystem;
    // On the driver's own source; nothing without the clip or the source.
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool oneshot,
                   bool dontPlayIfAlreadyPlaying);
    void PlaySwapBlocksSound() {}
    void ProcessGemModifierOnDestroyedGem() {}
    // The destroyed callbacks the existing-match and bottom passes hand on; they do nothing.
    static void BlockDestroyedCallback(PZGameBlock*) {}
    static void BlockDestroyedCallback2(PZGameBlock*) {}

    float DESTROY_BLOCK_DELAY = 0.4f;
    float FALL_GRAVITY = 2800;
    // Played where a falling block lands (none: silent landings).
    std::shared_ptr<Engine::AudioClip> gemBounceSound;
    float BLOCK_FALL_DELAY = 0.3f;
    float SWAP_GEM_SPEED = 0.5f;

    static inline float guiDelta = 0;
    static inline bool destroyingExistingMatches = false;
    static inline bool fillFromTopRowOnly = true;

private:
    void PotentialMatchesFound(bool shuffling);
    class Gate;
    IPZGameEventHandler* hostHandler_ = nullptr;
    std::shared_ptr<Gate> gate_;
    static inline double lastGUIUpdate = 0;
    static inline bool lastGUIUpdateValid = false;
    static inline double lastFixedGUIUpdate = 0;
    static inline bool lastFixedGUIUpdateValid = false;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGame::GameMode> {
    using T = GXProto::PZGame::GameMode;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Swap2ToMatch3", T::Swap2ToMatch3}, {"Tap1ToMatch2", T::Tap1ToMatch2}, {"Invalid", T::Invalid}};
};
template <> struct Engine::EnumTraits<GXProto::PZGame::PuzzleState> {
    using T = GXProto::PZGame::PuzzleState;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None},
        {"Init", T::Init},
        {"SetupBoard", T::SetupBoard},
        {"FillBoard", T::FillBoard},
        {"FillingBoard", T::FillingBoard},
        {"StartGame", T::StartGame},
        {"Ready", T::Ready},
        {"Play", T::Play},
        {"DestroyMatch", T::DestroyMatch},
        {"SwapBlocks", T::SwapBlocks},
        {"InvalidMove_SwapBlocks", T::InvalidMove_SwapBlocks},
        {"InvalidMove_Swapped", T::InvalidMove_Swapped},
        {"InvalidMove_UndoSwap", T::InvalidMove_UndoSwap},
        {"DestroyExistingMatches", T::DestroyExistingMatches},
        {"DestroyingExistingMatches", T::DestroyingExistingMatches},
        {"DestroyBottomDestroyedBlocks", T::DestroyBottomDestroyedBlocks},
        {"DestroyingBottomDestroyedBlocks", T::DestroyingBottomDestroyedBlocks},
        {"DestroyBlocks", T::DestroyBlocks},
        {"WaitForBlocksToDrop", T::WaitForBlocksToDrop},
        {"WaitForBlocksToDrop_Shuffle", T::WaitForBlocksToDrop_Shuffle},
        {"FindPotentialMatches", T::FindPotentialMatches},
        {"NextTurn", T::NextTurn},
        {"NextTurn_Shuffling", T::NextTurn_Shuffling},
        {"RestartLevel", T::RestartLevel},
        {"EndTurn", T::EndTurn},
        {"UsingAbility", T::UsingAbility},
        {"Reshuffling", T::Reshuffling},
        {"BottomDestroy", T::BottomDestroy},
        {"Stopped", T::Stopped},
        {"GameOver", T::GameOver},
        {"DropBlocksDone", T::DropBlocksDone},
    };
};
