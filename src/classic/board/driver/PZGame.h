// The classic board's driver: the puzzle state machine stepped once per frame, the per-turn
// counters, the damage and healing the moving side's destroyed gems earn, the silent destruction
// of ready-made matches and the drop that follows, and the reports to the battle driver (the
// scene's battle game, when it implements IPZGameEventHandler). A match runs from StartGame
// through set-up and the opening fill to rest in Ready with turn count 1; the moves, cascades
// and shuffles come with the board's input and destruction rules.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/AudioSource.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class ParticleEffect;
}

class AbilityState;
class CalculatedDamageAndHealingGroups;
class TriggerScriptData;
class CalculatedNumberComposite;
class GemMatch;
class PZGameBoard;
class PZGameGridCell;

class PZGame : public OrvCore::Singleton<PZGame>, public IPuzzleGame {
public:
    static constexpr int STANDARD_MATCH_COUNT = 3;
    static constexpr float DESTROY_BLOCK_DELAY_INCREMENT = 0.05f;
    static constexpr int INVALID_TOUCH_ID = -1234;

    enum class PuzzleState {
        None = 0,
        Init = 1,
        SetupBoard = 2,
        FillBoard = 3,
        FillingBoard = 4,
        StartGame = 5,
        Ready = 6,
        Play = 7,
        SwapBlocks = 8,
        InvalidMove_SwapBlocks = 9,
        InvalidMove_Swapped = 10,
        InvalidMove_UndoSwap = 11,
        DestroyExistingMatches = 12,
        DestroyBlocks = 13,
        WaitForBlocksToDrop = 14,
        FindPotentialMatches = 15,
        NextTurn = 16,
        EndTurn = 17,
        ReloadLevel = 18,
        UsingAbility = 19,
        Reshuffling = 20,
        Stopped = 21,
    };
    enum class InputMode { None = 0, SwapBlocks = 1, SelectGridCell = 2 };

    PZGame();
    ~PZGame() override;

    void Awake() override;
    // The templates' fix-ups run here, not on creation: the scene sets them after adding the
    // driver.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // ---- driver-facing ----------------------------------------------------------------------------
    void StartGame() { SetPuzzleState(PuzzleState::Init, false); }
    void StopGame() { SetPuzzleState(PuzzleState::Stopped, false); }
    void PauseGame(bool paused);
    // Losing the application's focus pauses the battle and regaining it shows the pause menu, once
    // the first-run tutorial is over, no loading screen is up and the battle allows a pause.
    void OnApplicationFocus(bool hasFocus) override;
    // A device sends the application to the background as a loss of focus.
    void OnApplicationPause(bool paused) override { OnApplicationFocus(!paused); }
    bool IsReady() const override { return puzzleState == PuzzleState::Ready; }
    bool IsInPuzzleGameplay() const override { return puzzleState == PuzzleState::Play; }
    bool IsPuzzleStateInvalidMove() const override;
    void BeginPuzzleGameplay(bool allowShuffle) override { SetPuzzleState(PuzzleState::Play, allowShuffle); }
    void StopPuzzleGameplay() override;
    void OnBeginTurn() override;
    void UpdateUserActiveTurnColor(bool active) override;
    PuzzleState GetPuzzleState() const { return puzzleState; }
    // Stores the state and runs its entry action; the current state again changes nothing.
    void SetPuzzleState(PuzzleState s, bool allowShuffle);
    CalculatedNumberComposite* GetTotalGemDamage(int teammateInd) const;
    CalculatedNumberComposite* GetTotalGemHealing(int teammateInd) const;
    // Resets both totals of that teammate; a negative index all of them.
    void ResetCalculations(int teammateInd);
    int CascadeCount() const { return cascadeCount; }
    float GetCascadeMultiplier() const { return 1.0f; }
    float GetCascadeMultiplier(int) const { return 1.0f; }
    std::vector<std::shared_ptr<GemMatch>> FindMatches();
    void WaitAndDropBlocks() { SetPuzzleState(PuzzleState::DestroyBlocks, false); }
    // The registered battle game as the board's report target, none when it is not one.
    IPZGameEventHandler* EventHandler() const;
    // The board, found again when the driver woke before it.
    PZGameBoard* Board();
    int GetTurnCount() const { return turnCount; }
    bool Dragging() const { return dragging; }
    bool disableFX() const { return false; }
    void EnableUI(bool) {}
    void EndTurn();
    void DoEndTurn(PuzzleState nextState);
    void NextTurn();

    // ---- the cells' input --------------------------------------------------------------------------
    void OnGridCellPress(PZGameGridCell* draggedGridcell, bool pressed, int touchID);
    void OnGridCellClick(PZGameGridCell*, int) {}
    void UpdateDraggedCellPosition(PZGameGridCell* draggedGridcell, Engine::Vector2 delta, Engine::Vector2 pos);
    void OnGridCellDrag(PZGameGridCell* draggedGridcell, int touchID);
    void OnGridCellDragOver(PZGameGridCell* draggedGridcell, PZGameGridCell* targetGridcell, int touchID);
    void OnGridCellDragEnd(PZGameGridCell* draggedGridcell, int touchID);
    // The cell whose place on the grid lies under a screen point, found from the cells' resting
    // places: the dragged cell follows the finger and would cover its neighbour from a raycast.
    // Null off the grid or without a camera; `found` says whether the grid could be measured.
    PZGameGridCell* GridCellUnderPoint(PZGameGridCell* dragged, Engine::Vector2 pos, bool& found) const;
    // The cell under the finger of the drag (or of a replayed press) and the drag-over it makes.
    void ProcessCellDragOver();
    void CancelDrag(bool resetSprings);
    // A forced move lets only its cells take input; nothing does while the gems flip.
    bool ShouldIgnoreGridCellInput(const PZGameGridCell* gc) const;
    bool IsPlayerDrawing() const { return bool(draggedBlock); }
    bool IsBlockSelected(const PZGameBlock* block) const;
    // The selection mode of an ability that lets its user pick: the next press on a cell of the
    // board goes to the callback (once; the callback opens the mode again for another pick) and
    // makes no move; the update callback runs once a frame until then. Nothing while the match is
    // over.
    // The ability a selection belongs to is not kept here: each caller's callbacks carry their
    // own ability, so the driver holds the two callbacks alone.
    using CellCallback = std::function<void(PZGameGridCell*)>;
    void SelectGridCell(CellCallback callback, std::function<void()> updateCallback = nullptr);
    // Forgets the selection; with callCallback the waiting callback hears a null cell. The input
    // mode is the caller's to set back once its selection is over.
    void CancelSelectGridCell(bool callCallback);
    int GetConnectedBlockCount() const { return int(connectedBlocks.size()); }
    static bool AreGridCellsConnected(const PZGameGridCell* cell1, const PZGameGridCell* cell2);

    // ---- moves ------------------------------------------------------------------------------------
    // Exchanges the two cells' gems (both must hold one), telling the board, and enters nextState.
    void SwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2, PuzzleState nextState);
    void UndoSwap();
    // The computer's move: its gems are shown picked one by one, then swapped; none shuffles.
    void PlayMove(std::shared_ptr<GemMatch> gemMatch);
    // Told of every move's swap (not of its undo), valid or not.
    std::function<void(PZGameGridCell*, PZGameGridCell*, bool valid)> onMoveSwap;

    // ---- shuffles and feedback ---------------------------------------------------------------------
    // A board without a move is shuffled (back to the current state after); true when it was.
    // After MAX_SHUFFLES_WITHOUT_MOVE shuffles in a row found no move the board cannot be played:
    // it shuffles no more and onShufflesExhausted ends the match (without it, a DATA ERROR).
    bool CheckForShuffle();
    static constexpr int MAX_SHUFFLES_WITHOUT_MOVE = 10;
    std::function<void()> onShufflesExhausted;
    int ShufflesWithoutMove() const { return shufflesWithoutMove; }
    // With an ability its stamp shows on the area first.
    void Shuffle(PuzzleState nextState, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                 bool dontCreateMatches, bool ensurePotentialMatch, AbilityState* showStampAbility = nullptr);
    void Reshuffle();
    // Between the two swapped cells, x kept in -110..110 and the popup kept on the screen; the
    // second cell shakes.
    void ShowNoMatchPopup();
    // Takes the no-match popup away before its time; the next refused swap makes a new one.
    void HideNoMatchPopup();
    // While the tutorial runs: counts the user's turns that could have charged an ability with a
    // match and did not (the tutorial's hint reads WrongMatchTurnCount).
    std::vector<GemType> GetAllColorsForAbilityCharge(int teamIndex) const;
    void CheckForPotentialMatchForUserTeamAbilityCharge();
    void CheckPotentialMatchForUserTeamAbilityChargeIgnored();
    void ProcessTurnCountPotentialMatchForUserTeamAbilityChargeIgnored();
    // Told of every shuffle: false for a shuffle, true for a reshuffle.
    std::function<void(bool reshuffle)> onShuffle;
    Engine::Ref<Engine::GameObject> noMatchPopupPrefab;
    Engine::Ref<Engine::GameObject> noMatchPopup;
    // Where the popup shows and where a point of the board is seen there: a screen that draws the
    // board itself sets them; unset, the popup is the board's child over the cells.
    Engine::Ref<Engine::Transform> noMatchPopupParent;
    std::function<std::optional<Engine::Vector3>(Engine::Vector3 boardPoint)> boardPointShown;
    // The popup's tween group, found in it the first time it shows.
    Engine::Ref<UITweenController> noMatchTween;

    // ---- sounds ---------------------------------------------------------------------------------------
    std::shared_ptr<Engine::AudioClip> matchSound, matchCascadeSound, gemFallSound, GemsDropSound, BlastSound,
        gemSwapSound, noMatchSound, RowClearSound;
    void PlaySwapBlocksSound();

    // ---- destruction --------------------------------------------------------------------------------
    struct DestroyBlockArgs {
        PZGameBlock* block = nullptr;
        GemMatch* match = nullptr;
        std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup;
        PZGameBlock::BlockDestroyedCallback callback;
        PZGameBlock::DestroyType destroyType = PZGameBlock::DestroyType::None;
        bool silent = false;
        int matchIndex = -1;
        float delay1 = 0;
        float delay2 = 0;
        bool canMatchMultipleColors = false;
    };
    void DestroyExistingMatches(bool silent, bool runAsCoroutine, bool spawnAboveBoard);
    Engine::Routine DestroyExistingMatchesCoroutine(bool silent, bool runAsCoroutine, bool spawnAboveBoard);
    // Starts the destroy routine of one gem: it waits delay1, accounts the gem's damage and healing
    // for each fighter of the moving side, destroys it, waits delay2 and places a pending respawn.
    void DestroyBlock(const DestroyBlockArgs& args);
    Engine::Routine DestroyBlockCoroutine(DestroyBlockArgs args, Engine::Ref<PZGameBlock> block,
                                          std::shared_ptr<GemMatch> match);
    void OnDestroyMatch(const std::shared_ptr<GemMatch>& info, const std::vector<std::shared_ptr<GemMatch>>& allMatches,
                        const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup);
    void OnDestroyMatch_ClearRowOrColumn(const std::shared_ptr<GemMatch>& info,
                                         const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup);
    void ShowLineClearEffect(bool horizontal, GemType colour, const PZGameGridCell& first);
    void OnDestroyMatch_SpawnRainbowGem(const std::shared_ptr<GemMatch>& info,
                                        const std::vector<std::shared_ptr<GemMatch>>& allMatches);
    PZGameGridCell* ChooseRandomGridCellForRainbowGem(std::vector<PZGameGridCell*> matches);
    void SpawnRainbowGem(int col, int row);
    void ClearGems(PZGameBlock::DestroyType destroyType, PZGameBlock* gem, int xdir, int ydir, bool silent,
                   const std::shared_ptr<GemMatch>& match, float delay,
                   const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup);
    // Told of a trap set off by a destruction: the gem (its modifier already gone), the ability
    // that laid it, its script's row and its damage.
    std::function<void(PZGameBlock*, AbilityState*, const TriggerScriptData*, int damage)> onTrap;
    void ProcessGemModifierOnDestroyedGem(PZGameBlock* gem, bool silent, const std::shared_ptr<GemMatch>& match,
                                          const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup);
    bool DestroyBlockDirectional(PZGameBlock::DestroyType destroyType, int col, int row, bool silent,
                                 const std::shared_ptr<GemMatch>& match,
                                 const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup, float delay1,
                                 float delay2);
    void AddToGemMatch(int col, int row, GemMatch* match);
    // The match effect of the cell's gem alone (a match of that one cell), played on behalf of
    // overrideMatch when one is given; without the HUD the battle game still hears of it.
    void TriggerOneCellMatchEffect(PZGameGridCell* cell, PZGameBlock::DestroyType destroyType, GemMatch* overrideMatch);
    // The effect along a row or column a match of four clears, by the index of its colour among
    // the gem types (None 0, Black 1 ... Rainbow 8); a missing entry shows none.
    std::vector<Engine::Ref<Engine::GameObject>> horizontalLineClearPrefabs;
    std::vector<Engine::Ref<Engine::GameObject>> verticalLineClearPrefabs;
    // Spawns held until SpawnQueuedBlocks: each goes into its cell when the cell is empty, else is
    // queued as that cell's respawn. Nothing in the game queues one yet; the operations stay for
    // effects that place gems after a destruction.
    struct SpawnBlockQueueItem {
        int col = 0;
        int row = 0;
        float x = 0;
        float y = 0;
        std::optional<std::string> gemID;
        std::optional<GemType> blockColors;
    };
    std::vector<SpawnBlockQueueItem> spawnBlockQueue;
    void QueueSpawnBlock(int col, int row, float x, float y, std::optional<std::string> gemID,
                         std::optional<GemType> blockColors);
    void SpawnQueuedBlocks();
    // The destroyed gems' callbacks: nothing to do; the second goes with every gem of a match.
    static void BlockDestroyedCallback(PZGameBlock*) {}
    static void BlockDestroyedCallback2(PZGameBlock*) {}
    void DropBlocks(bool silent, bool dontSwitchTurns, bool runAsCoroutine, bool spawnAboveBoard);
    bool IsDoneDestroyingBlocks() const { return destroyBlockCount < 1 && directionalGemCount < 1; }
    void IncrementDestroyBlockCount() { ++destroyBlockCount; }
    void DecrementDestroyBlockCount() { --destroyBlockCount; }
    void OnBlockDestroyed(PZGameBlock* block, PZGameBlock::DestroyType destroyType, bool silent);
    // A gem type drawn by the board's weighted choice, None when none is drawn.
    static GemType GetRandomGemType(const std::vector<GemType>& gemTypesToExclude);

    // ---- block templates and real-time particles ---------------------------------------------------
    // The block templates the scene gives the board; a copy of the list.
    std::vector<Engine::Ref<PZGameBlock>> GetBlockPrefabs() const { return blockPrefabs; }
    // The first template of that object name, none when no template has it.
    PZGameBlock* GetBlockPrefab(const std::string& name) const;
    // Moves the effects on by the real length of each frame until none of them is left, so they
    // play on while the game's time stands still.
    void RunParticleSystems(std::vector<Engine::Ref<Engine::ParticleEffect>> particleSystems);
    std::vector<Engine::Ref<PZGameBlock>> blockPrefabs;

    // ---- static helpers ----------------------------------------------------------------------------
    // The screen's GUI scale, computed once from its height.
    static float GUIScale();
    static void ResetGUIScaleForTests() { guiScale = -1; }
    // The component on the object or its nearest parent.
    template <class T> static T* FindInParents(Engine::GameObject* go);
    // Whole-text glob: "*" any run, "?" one character, everything else itself.
    static bool WildcardMatch(std::string_view text, std::string_view pattern);
    // The renderers' bounds of the object and its children, leaving out renderers of a listed type
    // or on a listed object (either list may be null).
    static Engine::Bounds GetRendererBoundsRecursive(Engine::Transform* root, const std::set<std::type_index>* skipTypes,
                                                     const std::set<const Engine::GameObject*>* skipObjects,
                                                     bool includeInactive);
    // The colliders' bounds of the object and its children (enabled ones of some size); zero-size
    // bounds at the object without any.
    static Engine::Bounds GetBoundsRecursive(Engine::Transform* root, bool includeInactiveChildren);
    // A resource's load path: what follows "/Resources/", without the file's extension.
    static std::string GetResourcePath(std::string_view path);
    static void SetLayerRecursive(Engine::GameObject* obj, int l);

    static inline bool destroyingExistingMatches = false;
    static inline bool needToDropBlocks = false;
    static inline float guiDelta = 0;
    static inline float fixedGuiDelta = 0;

    float DESTROY_BLOCK_DELAY = 0.4f;
    float FALL_GRAVITY = 2800;
    float SWAP_GEM_SPEED = 0.5f;
    Engine::Ref<PZGameBoard> board;
    Engine::Ref<PZGameCamera> gameCamera;
    PuzzleState puzzleState = PuzzleState::None;
    bool dragging = false;
    Engine::Ref<PZGameBlock> draggedBlock;
    Engine::Ref<PZGameGridCell> draggedGridCell;
    std::vector<Engine::Ref<PZGameBlock>> connectedBlocks;
    Engine::Ref<PZGameGridCell> selectedGridCell;
    Engine::Ref<PZGameGridCell> lastTouchedGridCell;
    // The last swap refused while a tutorial forces another, so that it is told once.
    Engine::Ref<PZGameGridCell> lastRefusedGridCell1;
    Engine::Ref<PZGameGridCell> lastRefusedGridCell2;
    int lastTouchID = INVALID_TOUCH_ID;
    Engine::Ref<PZGameGridCell> queuedTouchedGridCell;
    Engine::Ref<PZGameBlock> queuedTouchedBlock;
    int queuedTouchID = INVALID_TOUCH_ID;
    bool turnEnded = false;
    int turnCount = 0;
    int destroyBlockCount = 0;
    int directionalGemCount = 0;
    int cascadeCount = 0;
    int rainbowGemCount = 0;
    bool reshuffling = false;
    // Shuffles asked for because no move was possible, since a move was last possible.
    int shufflesWithoutMove = 0;
    std::array<Engine::Ref<PZGameGridCell>, 2> swappedGridCells;
    PuzzleState nextStateAfterShuffle = PuzzleState::None;
    InputMode inputMode = InputMode::None;
    CellCallback selectGridCellCallback;
    std::function<void()> selectGridCellUpdateCallback;
    // The tutorial's measure of ignored ability charges; only the driver's turns write it.
    int WrongMatchTurnCount() const { return wrongMatchTurnCount; }
    void SetWrongMatchTurnCountForTests(int count) { wrongMatchTurnCount = count; }
    // Whether the tutorial runs (tests set it; none asks the tutorial).
    static inline std::optional<bool> tutorialRunsForTests;

private:
    // The block, popup and line templates through the resource fix-ups (a block template that
    // comes back without its block is dropped).
    void FixTemplates();
    void Reset();
    void UpdatePuzzleState();
    void FillBoardDoneCallback();
    void FindPotentialMatchesCallback();
    void ShuffleDoneCallback();
    // A reshuffle ends as a shuffle does.
    void ReshuffleDoneCallback();
    void StopDestroyRoutines();
    // True once the board has been shuffled too often without a move (told once a time asked).
    bool ShufflesExhausted();
    bool TutorialRuns() const;
    void BeginDrag(PZGameGridCell* cell, int touchID);
    void SetSelectedGridCell(PZGameGridCell* cell);
    const IBattleGame* Game() const;
    Engine::Routine SwapBlocksWithAISelectedTween(std::shared_ptr<GemMatch> gemMatch);
    Engine::Routine ClearGemsCoroutine(PZGameBlock::DestroyType destroyType, Engine::Ref<PZGameBlock> gem, int xdir,
                                       int ydir, bool silent, std::shared_ptr<GemMatch> match, float delay,
                                       std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup);
    Engine::Routine TriggerDirectionalGemCoroutine(Engine::Ref<PZGameBlock> gem, bool silent,
                                                   std::shared_ptr<GemMatch> match,
                                                   std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup);

    int wrongMatchTurnCount = 0;
    bool PotentialMatchForAbility = false;
    bool PotentialMatchIgnored = false;
    std::array<std::unique_ptr<CalculatedNumberComposite>, 5> totalGemDamage;
    std::array<std::unique_ptr<CalculatedNumberComposite>, 5> totalGemHealing;
    bool allowShuffle_ = false;
    static inline float guiScale = -1;
    static inline double lastFrameStamp = 0;
    static inline bool hasFrameStamp = false;
    static inline double lastFixedStamp = 0;
    static inline bool hasFixedStamp = false;
};

template <class T> T* PZGame::FindInParents(Engine::GameObject* go) {
    return go ? go->GetComponentInParent<T>(true) : nullptr;
}

template <> struct Engine::EnumTraits<PZGame::PuzzleState> {
    static constexpr bool flags = false;
    using S = PZGame::PuzzleState;
    static constexpr Engine::EnumMember<S> members[] = {
        {"None", S::None},
        {"Init", S::Init},
        {"SetupBoard", S::SetupBoard},
        {"FillBoard", S::FillBoard},
        {"FillingBoard", S::FillingBoard},
        {"StartGame", S::StartGame},
        {"Ready", S::Ready},
        {"Play", S::Play},
        {"SwapBlocks", S::SwapBlocks},
        {"InvalidMove_SwapBlocks", S::InvalidMove_SwapBlocks},
        {"InvalidMove_Swapped", S::InvalidMove_Swapped},
        {"InvalidMove_UndoSwap", S::InvalidMove_UndoSwap},
        {"DestroyExistingMatches", S::DestroyExistingMatches},
        {"DestroyBlocks", S::DestroyBlocks},
        {"WaitForBlocksToDrop", S::WaitForBlocksToDrop},
        {"FindPotentialMatches", S::FindPotentialMatches},
        {"NextTurn", S::NextTurn},
        {"EndTurn", S::EndTurn},
        {"ReloadLevel", S::ReloadLevel},
        {"UsingAbility", S::UsingAbility},
        {"Reshuffling", S::Reshuffling},
        {"Stopped", S::Stopped},
    };
};
