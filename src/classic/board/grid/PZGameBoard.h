// The classic swap-to-match board: the grid of cells (index row x gridWidth + column, row 0 at
// the top, the row new gems enter), the gems in them and the geometry between cells and scene
// positions; spawning, the opening fill, drops with refills, match finding, the search for
// moves, hints, the spawn and pick queues and the snapshot that look-ahead restores. Every rule
// draw takes the match's rule stream; presentation draws (the hint pick) take another.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace Engine {
class Sprite;
class TextAsset;
} // namespace Engine

class AbilityState;
class CalculatedDamageAndHealingGroups;
class GemData;
class GemMatch;
class PlayerState;
enum class ScriptTriggerType;

class PZGameBoard : public Engine::Behaviour {
public:
    static constexpr int MIN_GRID_WIDTH = 3;
    static constexpr int MIN_GRID_HEIGHT = 3;
    static constexpr int MAX_GRID_WIDTH = 20;
    static constexpr int MAX_GRID_HEIGHT = 20;
    static constexpr float BLOCK_Z = 49.0f;
    static constexpr float GRIDCELL_Z = 0.0f;
    static constexpr float TILE_HIGHLIGHT_Z = -0.001f;
    static constexpr float SCORE_INDICATOR_Z = -3.0f;
    static constexpr float FALL_HEIGHT = 10.0f;
    static constexpr float TOP_UI_HEIGHT = 198.0f;
    static constexpr float BOTTOM_UI_HEIGHT = 128.0f;
    static constexpr float HINT_INTERVAL = 5.0f;
    static constexpr float ABILITY_DELAY = 0.1f;
    static constexpr float RANDOM_COLOR_GEM_DELAY = 0.05f;
    static constexpr float DEFAULT_SPECIAL_BLOCK_FX_SPEED = 0.15f;

    enum class InitialBoardFillType { FillFromTop = 0, PreFilledRandomly = 1 };
    enum class MatchDirection { None = 0, Horizontal = 1, Vertical = 2 };
    using MatchList = std::vector<std::shared_ptr<GemMatch>>;

    struct BlockRespawnInfo {
        std::string prefabName;
        std::optional<GemType> blockColorOverride;
        int column = -1;
        int row = -1;
        // Created empty; nothing fills it. Last, so that the entries are written as
        // {name, colour, column, row}.
        std::map<std::string, std::any> dict;
    };
    struct ForcedGemsAfterMoveInfo {
        int teamIndex = 0;
        int turnIndex = 0;
        int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
        bool reversible = false;
        std::vector<GemType> spawnedGems;
    };
    using SavedBlocks = std::vector<std::optional<PZGameBlock::SavedBlockInfo>>;

    // ---- the rule streams ----------------------------------------------------------------------
    // Seeded from the run's seed and the match: the same board under the same seed.
    static void SetRuleSeed(int seed);
    static Engine::RandomStream& RuleStream();
    static Engine::RandomStream& PresentationStream();

    // The cached board; when none or destroyed, the first board in the scene.
    static PZGameBoard* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // ---- grid ------------------------------------------------------------------------------------
    PZGameGridCell* GetGridCell(int col, int row) const;
    PZGameGridCell* GetGridCell(Engine::Vector2 position) const {
        return GetGridCell(GetBlockColumn(position.x), GetBlockRow(position.y));
    }
    int GetGridCellIndex(int col, int row) const { return col + row * gridWidth; }
    int GetGridRow(int idx) const { return idx / gridWidth; }
    int GetGridColumn(int idx) const { return idx % gridWidth; }
    const std::vector<Engine::Ref<PZGameGridCell>>& GetGridCells() const { return gridCells; }
    int GetGridCellCount() const { return gridWidth * gridHeight; }
    int GetFillableGridCellCount() const { return fillableGridCellCount; }
    int VisibleGridHeight() const { return gridHeight - hiddenRowCount; }
    float GridCellWidth() const { return gridCellWidth; }
    float GridCellHeight() const { return gridCellHeight; }
    const std::vector<Engine::Ref<PZGameBlock>>& Blocks() const { return blocks; }
    bool IsUserActiveTurn() const { return isUserActiveTurn; }

    // ---- geometry (relative to the board's position) --------------------------------------------
    float GetBlockX(int colIdx) const;
    float GetBlockY(int rowIdx) const;
    int GetBlockColumn(float x) const;
    int GetBlockRow(float y) const;
    void ResetGridCellPosition(PZGameGridCell* cell);

    // ---- set-up and tear-down ---------------------------------------------------------------------
    void Setup();
    void SetupNewBoard(bool setupCamera);
    PZGameGridCell* CreateGridCell(int i, int j, float zOffset, bool getBounds);
    void DestroyBlocks(bool silent);
    void DestroyGridCells();
    void ClearBoard();
    void Reset() { blockRespawnQueue.clear(); }
    float CalculateCameraOrthoSize();
    void CalcBoardBounds();
    float GetScreenHeightInWorldUnits();
    void OnCameraSetupDone() {}

    // ---- turns and display ------------------------------------------------------------------------
    void OnBeginTurn();
    void OnEndTurn(bool matched);
    void EndDrag(bool) { ResetHintDelay(); }
    void UpdateUserActiveTurnColor(bool active);
    float GetPlayerTurnColorScale(int playerIndex) const;
    void OnBlockDestroyed(PZGameBlock*, PZGameBlock::DestroyType, bool) {}
    void OnTileDestroyed(PZGameGridCell*) {}
    void AddBlock(PZGameBlock* block);
    void RemoveBlock(PZGameBlock* block);
    void OnDestroyBlock(PZGameBlock* block) { RemoveBlock(block); }
    std::string GetGridCellID(const PZGameGridCell* gc) const;
    std::string GetBlockID(const PZGameGridCell* gc) const;
    std::string GetSwapID(const PZGameGridCell* gc1, const PZGameGridCell* gc2) const {
        return GetGridCellID(gc1) + "," + GetGridCellID(gc2);
    }

    // ---- spawning, filling, dropping ---------------------------------------------------------------
    static GemData* ChooseRandomGemData(bool colorOnly, bool easyPin, bool ignoreWeights,
                                        const std::vector<GemType>& gemtypestoexclude);
    static std::optional<std::string> ChooseRandomGemID(bool colorOnly, bool easyPin, bool ignoreWeights,
                                                        const std::vector<GemType>& gemtypestoexclude);
    PZGameBlock* SpawnBlock(int col, int row, float x, float y, const std::optional<std::string>& gemIDOverride,
                            std::optional<GemType> blockColorOverride, bool ignoreWeights);
    void SetupBlock(PZGameBlock* block, PZGameGridCell* gridCell, const std::optional<std::string>& gemID,
                    Engine::Vector3 pos, std::optional<GemType> blockColorOverride, int ownerPlayerIndex);
    void AttachTweener(PZGameBlock* block);
    // Starts the fill routine on the driver.
    void FillBoard(bool makeSureThereAreNoMatches, bool runAsCoroutine, std::function<void()> doneCallback);
    Engine::Routine FillBoardCoroutine(bool makeSureThereAreNoMatches, bool runAsCoroutine,
                                       std::function<void()> doneCallback);
    bool NeedsToBeFilled() const { return false; }
    void CountFillableGridCells();
    void ReplaceAlreadyMatchedGems(const std::vector<PZGameBlock*>* relevantBlocks, bool ignoreWeights);
    void DropBlocks(bool silent, bool runAsCoroutine, bool hideBlock, bool ignoreWeights);
    Engine::Routine DropBlocksCoroutine(bool silent, bool runAsCoroutine, bool hideBlock, bool ignoreWeights,
                                        bool fillEmptyGridCells);
    bool DropBlock(int col, int row, std::vector<int>& spawnRows, bool hideBlock);
    bool DropBlock(int pass, PZGameBlock* block, int col, int row, int& newCol, int& newRow, int& spawnRow,
                   bool spawnNewBlock, bool hideBlock, std::vector<PZGameBlock*>& newBlocks);
    bool GetEmptyGridCellBelow(int pass, const PZGameBlock* block, int row, int col, int& retRow, int& retCol) const;
    bool IsGridCellEmpty(int row, int col) const;
    bool IsDoneDroppingBlocks() const;
    bool IsDoneMovingBlocks();
    void MoveBlockTo(PZGameBlock* block, PZGameGridCell* gc, float speed);
    void SwapBlocks(PZGameGridCell* gridCell1, PZGameGridCell* gridCell2, bool instant);
    void SwapBlocks(int col1, int row1, int col2, int row2);
    static void SwapGridCells(GemMatch& info, int col1, int row1, int col2, int row2);
    static void SwapGridCells(MatchList* matchList, int col1, int row1, int col2, int row2);
    void BlockReachedDestination(PZGameBlock* block);
    void QueueBlockRespawn(PZGameBlock* block, int respawnInTurns, std::optional<GemType> blockColorOverride, int col,
                           int row);
    void QueueBlockRespawn(const std::string& gemID, int respawnInTurns, std::optional<GemType> blockColorOverride,
                           int col, int row);
    // Every gem is made from the one gem template, whatever its id.
    PZGameBlock* GetBlockPrefab(const std::string& gemID) const;

    // ---- matches ----------------------------------------------------------------------------------
    MatchList FindMatches();
    bool AreThereAnyMatches(MatchList* list, bool returnAfterFirstMatch);
    bool FillListWithMatches(MatchList* match_list, int matchCount, bool returnAfterFirstMatch, int lookaheadlevel);
    // The same list, scanning from only the cells in the rows and columns of a swapped pair
    // {col1, row1, col2, row2}: on a board that held no match before the swap, no other cell can
    // start one. A lone match is left unranked: the search ranks every match it keeps.
    bool FillListWithMatchesAfterSwap(MatchList* match_list, bool returnAfterFirstMatch,
                                      const std::array<int, 4>& swapped);
    bool FindMatch();
    std::vector<PZGameGridCell*> FindMatch(PZGameGridCell* gc, int matchCount);
    void FindConnectingBlocks(PZGameGridCell* gc, std::vector<PZGameGridCell*>& connectingBlocks, MatchDirection dir,
                              int matchCount, std::vector<PZGameGridCell*>& processedGridCells);
    std::vector<PZGameGridCell*> FindRun(PZGameGridCell* startingGc, MatchDirection dir) const;
    static GemType GetGemType(const std::vector<PZGameGridCell*>& connectingBlocks);
    static bool MatchListContainsGridCell(const MatchList& possibleMatches, const PZGameGridCell* gridCell);
    static int CompareMatchWeights(const GemMatch& info1, const GemMatch& info2);
    static int CompareMatchWeights(const MatchList& list1, const MatchList& list2);
    void SetupGemMatch(MatchList& list, int col1, int row1, int col2, int row2);

    // ---- potential moves and hints -----------------------------------------------------------------
    Engine::Routine AreThereAnyPotentialMatchesCoroutine(bool findAllMatches, bool findPossibleMatches,
                                                         bool runAsCoroutine, std::function<void()> callback,
                                                         std::optional<int> lookaheadlevel, bool pinned,
                                                         bool inSubmission, int matchCount, PlayerState* player,
                                                         std::vector<Engine::Ref<PZGameBlock>>* destroyed);
    bool AreThereAnyPotentialMatches(bool findAllMatches, bool findPossibleMatches, int lookaheadLevel, bool pinned,
                                     bool inSubmission, int matchCount);
    const std::vector<MatchList>& GetPossibleMatchList() const { return possibleMatchList; }
    void SetPossibleMatchList(std::vector<MatchList> list) { possibleMatchList = std::move(list); }
    void ResetHintDelay();
    void ShowHintNow();

    // ---- shuffles ------------------------------------------------------------------------------------
    // Trial swaps of random neighbour pairs in the area (-1: a random start, the whole width or
    // height), kept when they make no match (dontCreateMatches) or keep a move (ensurePotentialMatch);
    // an area where no pair may be swapped is reshuffled instead.
    // With an ability its stamp shows on the area first (one stamp at the area's centre).
    void Shuffle(std::function<void()> doneCallback, int areaStartColumn, int areaStartRow, int areaWidth,
                 int areaHeight, bool dontCreateMatches, bool ensurePotentialMatch,
                 AbilityState* showStampAbility = nullptr);
    Engine::Routine ShuffleCoroutine(std::function<void()> doneCallback, int areaStartColumn, int areaStartRow,
                                     int areaWidth, int areaHeight, bool dontCreateMatches, bool ensurePotentialMatch,
                                     AbilityState* showStampAbility = nullptr);
    // Every gem falls off the bottom and the board fills anew (the respawn queue parked meanwhile).
    void Reshuffle(bool makeSureThereAreNoMatches, std::function<void()> doneCallback);
    Engine::Routine ReshuffleCoroutine(bool makeSureThereAreNoMatches, std::function<void()> doneCallback);
    void FillBoardForReshuffleDoneCallback();
    // Every gem replaced by a fixed three-colour pattern without a move.
    void MakeNoPotentialMatches();
    // A wave of flips, one L-shaped ring a step from the side's top corner, 1/30 s apart; nothing
    // when the side shown is already that one.
    void FlipGems(int playerIndex);
    void CancelFlipGems();
    bool IsFlippingGems() const;
    Engine::RoutineHandle flippingGemCoroutine;

    // ---- ability effects ------------------------------------------------------------------------------
    // Each starts its routine on the board: it takes the puzzle out of play (or, when the puzzle
    // is not in Play or the effect must not change the state, holds the driver by its destroy
    // count), marks its targets' blocks willChange, shows the ability's stamps, handles the
    // targets one by one with ABILITY_DELAY after each and hands the puzzle back.
    bool BeginUsingAbility(bool shouldChangeGameState);
    bool BeginUsingAbility(ScriptTriggerType triggerType);
    Engine::Routine EndUsingAbility(bool changedState, bool forceDropBlocks);
    void DestroyRandomGems(AbilityState* abilityState, int count, ScriptTriggerType triggerType, GemType gemType);
    void DestroyGemsInRows(AbilityState* abilityState, std::vector<int> rows);
    void DestroyGemsInColumns(AbilityState* abilityState, std::vector<int> cols);
    // The effects of a confirmed pick. Picked gems are stamped and destroyed as the ability's,
    // each as a match of its own with its own effect, all in one step;
    // picked lines are stamped and each shuffled (a row: its whole width; a column: its height),
    // waited for in turn; picked lines are exchanged pairwise in pick order, so each takes the
    // gems of the one picked after it and the last those of the first (one line moves nothing);
    // a picked area's bounding box is shuffled. Each ends by dropping the gems.
    void DestroyPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells, std::string suffix);
    void ShufflePickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows);
    void SwapPickedLines(AbilityState* abilityState, std::vector<int> lines, bool rows);
    void ShufflePickedArea(AbilityState* abilityState, std::vector<PZGameGridCell*> cells);
    // Picked gems stamped (unless told not to), then the effect on each that still holds a gem,
    // `delay` seconds apart (0: all in one step), ending with the drop.
    void ApplyToPickedGems(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                           std::function<void(PZGameGridCell*)> effect, float delay, bool stamp);
    void DestroyModifiedGems(AbilityState* abilityState, int count, GemModifier gemModifier, ScriptTriggerType triggerType);
    void DestroyRandomArea(AbilityState* abilityState, int width, int height, ScriptTriggerType triggerType);
    void SwapRandomGems(AbilityState* abilityState, int count, GemType toGemType, ScriptTriggerType triggerType,
                        GemType fromGemType);
    void SwapGemColor(AbilityState* abilityState, GemType gemType1, GemType gemType2, ScriptTriggerType triggerType);
    void SwapModifiedGemColor(AbilityState* abilityState, GemModifier gemModifier, GemType gemType, int count);
    void StealRandomGems(int ownerPlayerIndex, int count, GemType gemType, ScriptTriggerType triggerType);
    void StealRandomGems(int ownerPlayerIndex, int count, GemModifier gemModifier, ScriptTriggerType triggerType);
    void DummyAbility(ScriptTriggerType triggerType);
    void DestroyStampsOnBoard(const PZGameBlock* block);
    void SetupBlockSprites();

    // Modifiers, countdowns and random colours for abilities.
    void ModifyRandomGems(int ownerPlayerIndex, int count, GemModifier gemModifier, std::any param1, std::any param2,
                          AbilityState* abilityState, bool passiveAbility, GemType replacedGemType, GemType newGemType,
                          bool shouldChangeGameState, std::function<void()> doneCallback);
    void ModifyRandomGems(int ownerPlayerIndex, int count, GemModifier gemModifier, std::any param1, std::any param2,
                          AbilityState* abilityState, GemModifier replacedGemModifier, bool passiveAbility,
                          bool shouldChangeGameState, std::function<void()> doneCallback);
    void SwapColorsRandomGems(int ownerPlayerIndex, int count, GemType replacedGemType, GemType newGemType,
                              bool shouldChangeGameState, std::function<void()> doneCallback);
    // One cell takes the modifier (false for an empty cell or a gem that refuses it).
    bool SetGemModifier(int ownerPlayerIndex, PZGameGridCell* gc, GemModifier gemModifier, std::any param1,
                        std::any param2, AbilityState* abilityState);
    void ModifyGemsInRow(int ownerPlayerIndex, int row, GemModifier modifier, std::any modifierParam1,
                         std::any modifierParam2, AbilityState* abilityState) {
        ModifyGemsInRows(ownerPlayerIndex, row, 1, modifier, std::move(modifierParam1), std::move(modifierParam2), abilityState);
    }
    void ModifyGemsInRows(int ownerPlayerIndex, int startingRow, int rowCount, GemModifier modifier, std::any modifierParam1,
                          std::any modifierParam2, AbilityState* abilityState);
    void ModifyGemsInColumn(int ownerPlayerIndex, int col, GemModifier modifier, std::any modifierParam1,
                            std::any modifierParam2, AbilityState* abilityState) {
        ModifyGemsInColumns(ownerPlayerIndex, col, 1, modifier, std::move(modifierParam1), std::move(modifierParam2), abilityState);
    }
    void ModifyGemsInColumns(int ownerPlayerIndex, int startingCol, int colCount, GemModifier modifier,
                             std::any modifierParam1, std::any modifierParam2, AbilityState* abilityState);
    void ModifyAllGemsOfColor(int ownerPlayerIndex, GemType gemType, GemModifier gemModifier, std::any param1,
                              std::any param2, AbilityState* abilityState);
    void ModifyAllGemsByModifier(int ownerPlayerIndex, GemModifier fromGemModifier, GemModifier toGemModifier,
                                 std::any param1, std::any param2, AbilityState* abilityState);
    // Every countdown gem of the affected player (as the side to move sees it) counts on by count,
    // not below 0; within the call.
    void AddToCountdownGems(GemModifierAffectedPlayer affectedPlayer, int count, bool isAbility);
    // Starts the routine over every countdown gem that has run out; false when there is none.
    bool ProcessNextCountdownGem();
    // Starts the routine that recolours the random-colour gems of the side to move; false when
    // there is none.
    bool ProcessRandomColorGems();
    // What an expired countdown gem left for the battle driver: the ability that put it, the row
    // of its script, and the boosted damage (0 when none).
    struct CountdownHit {
        int column = 0;
        int row = 0;
        AbilityState* abilityState = nullptr;
        const class TriggerScriptData* triggerScript = nullptr;
        int damage = 0;
    };
    // Every gem of the modifier that is unowned or the side's (only unowned ones for side -1)
    // has its counter changed by amount, not below 2 for a Multiplier and 1 for the others. As an
    // ability it takes the puzzle from Play and drops the board after; else it holds and gives
    // back the driver's destroy count.
    void AddToGemCounter(int side, GemModifier gemModifier, int amount, bool asAbility);
    // The gems change places at random, then the matches they made are destroyed.
    void RandomizeBlocks();
    // Told of each countdown routine's hits before it hands the board back.
    std::function<void(const std::vector<CountdownHit>&)> onCountdownExpired;
    // The rule stream's index below n (0 for n of 1 or less, as an empty range starts there).
    static int GetRandomIndex(int n);

    // ---- board queries -----------------------------------------------------------------------------
    int GetBlockCount() const { return int(blocks.size()); }
    int GetBlockCount(GemType gemtype, PZGameBlock::BlockColorMatchType matchType, bool useMultipliers,
                      int ownerPlayerIndex) const;
    int GetBlockCount(const std::string& blockPrefabName) const;
    PZGameBlock* FindBlock(const std::string& blockPrefabName) const;
    PZGameBlock* FindBlock(GemType gemtype) const;
    std::vector<PZGameBlock*> FindBlocks(const std::string& blockPrefabName) const;
    int GetModifiedGemCount(GemModifier gemModifier, int ownerPlayerIndex) const;
    std::vector<PZGameBlock*> GetModifiedGems(GemModifier gemModifier, int ownerPlayerIndex) const;
    // The blocks of shown cells, still in play, whose name matches, in cell order.
    std::vector<PZGameBlock*> FindVisibleBlocks(const std::string& blockPrefabName) const;
    // Whether some gem carries the modifier as the side sees it: a gem of the other side's counts
    // as one without a modifier.
    bool HasGemModifierOnBoard(GemModifier modifier, int playerIndex) const;
    bool HasGemColorOnBoard(GemType gemType) const;
    // The distinct colours of the Submission gems, in block order.
    std::vector<GemType> GetSubmissionGemTypes() const;

    // ---- queues and snapshot ------------------------------------------------------------------------
    void QueueSpawnedGemType(GemType gt) { gemSpawnQueue.push_back(gt); }
    void ClearGemSpawnQueue() { gemSpawnQueue.clear(); }
    void QueueForcePickGridCell(int col, int row) {
        forcePickedGridCells.push_back(col);
        forcePickedGridCells.push_back(row);
    }
    void ClearForcePickedGridCells() { forcePickedGridCells.clear(); }
    int PickRandomGridCellIndex(const std::vector<PZGameGridCell*>& gridcells);
    void QueueForcedGemsAfterMove(ForcedGemsAfterMoveInfo info) { forcedGemsAfterMoveList.push_back(std::move(info)); }
    void ClearForcedGemsAfterMoveList() { forcedGemsAfterMoveList.clear(); }
    void OnSwapBlocks(const PZGameGridCell* gc1, const PZGameGridCell* gc2);
    bool ForcePlayMove(int col1, int row1, int col2, int row2, bool onlyallowTappingOnFirstGridCell);
    // Frees the two cells and takes the tutorial's chevron off them.
    void CancelForcedMove();
    bool IsForcingMove() const { return bool(forcedPlayGridCell1); }
    void ForceSpawnGemType(GemType gemtype, std::function<bool(const std::any&)> func, std::any param, int playerIndex);
    // A random colour to pin, or to break a pin with; each takes a new one after every drop.
    void ForcePin();
    void ForceBreakPin();
    void ResetForceBreakPin() { forceBreakPinGemType = GemType::None; }
    void HighlightTutorialGridCells(bool highlight, const std::vector<PZGameGridCell*>* tutorialGridCells);
    SavedBlocks SaveBlocks() const;
    void RestoreBlocks(const SavedBlocks& savedBlocks);

    // The rows of letters the journey shows.
    std::string Picture() const;

    // ---- fields -------------------------------------------------------------------------------------
    static inline bool areThereAnyPotentialMatchesResult = false;
    static inline bool isDroppingBlocks = false;
    static inline bool isFillingBoard = false;
    static inline bool showLongestChain = false;

    int gridWidth = 8;
    int gridHeight = 8;
    Engine::Vector2 gridCellSpacing{0, 0};
    float gridCellScale = 1;
    // The cell template's collider (in the cell's own units); none when zero. Pointer events reach
    // the cells through it.
    Engine::Vector3 gridCellColliderSize{0, 0, 0};
    int hiddenRowCount = 0;
    int topRow = 0;
    std::vector<std::string> gemIDs;
    InitialBoardFillType initialBoardFillType = InitialBoardFillType::FillFromTop;
    Engine::Ref<PZGameBlock> gemPrefab;
    // The gems' material while the board shows the other side's view (a name; empty: the default).
    std::string opponentGemMaterial;
    // Scene values no board operation reads.
    std::shared_ptr<Engine::Sprite> NormalTextureGemSprites;
    std::shared_ptr<Engine::TextAsset> textAsset;
    float destY = 0;
    int cagedBlockIndex = 0;
    GemType forceGemType = GemType::None;
    GemType forcePotentialMatchGemType = GemType::None;
    std::shared_ptr<GemMatch> forcedPotentialMatch;
    // Templates of the scale tween by colour index 0..5, the bounce and the shake tween.
    std::vector<Engine::Ref<Engine::GameObject>> GemSprings;
    Engine::Ref<Engine::GameObject> BounceTween;
    Engine::Ref<Engine::GameObject> ShakeTween;
    std::vector<Engine::Ref<PZGameBlock>> blocks;
    std::vector<Engine::Ref<PZGameGridCell>> gridCells;
    float gridCellWidth = 0;
    float gridCellHeight = 0;
    float fallHeight = -1;
    std::vector<MatchList> possibleMatchList;
    float hintStartTime = 0;
    Engine::Ref<PZGameCamera> gameCamera;
    std::vector<Engine::Ref<PZGameBlock>> movingBlocks;
    std::vector<Engine::Ref<PZGameBlock>> blockPrefabs;
    std::vector<BlockRespawnInfo> blockRespawnQueue;
    int fillableGridCellCount = 0;
    std::vector<int> topRows;
    Engine::Bounds boardBounds;
    int scrollDir = 0;
    std::vector<GemType> gemSpawnQueue;
    std::function<void()> reshuffleDoneCallback;
    std::vector<BlockRespawnInfo> saveBlockRespawnQueue;
    std::vector<int> forcePickedGridCells;
    std::vector<ForcedGemsAfterMoveInfo> forcedGemsAfterMoveList;
    GemType forcePinGemType = GemType::None;
    GemType forceBreakPinGemType = GemType::None;
    std::function<bool(const std::any&)> forceGemTypeDoneFunc;
    std::any forceGemTypeDoneFuncParam;
    int forceGemTypePlayerIndex = -1;
    int currentPlayerIndex = 0;
    bool isUserActiveTurn = true;
    Engine::Ref<PZGameGridCell> forcedPlayGridCell1;
    Engine::Ref<PZGameGridCell> forcedPlayGridCell2;
    bool onlyAllowTappingOnFirstGridCell = false;
    // Set by a driver that queued the gems to come: the first spawn that finds the queue used up
    // says so once, and random draws take over.
    bool tellSpawnQueueEnd = false;

private:
    Engine::Routine FlipGemsCoroutine(int playerIndex);
    struct AbilityTargets;
    Engine::Routine DestroyTargetsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                            bool changedState, std::string suffix, bool effectFirst, float pause);
    // A debug log line per target with the explanation of its damage and of its healing.
    static void LogExplanations(CalculatedDamageAndHealingGroups& group);
    Engine::Routine SwapRandomGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                            GemType toGemType, bool changedState);
    Engine::Routine SwapGemColorCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                          GemType gemType2, bool changedState);
    Engine::Routine SwapModifiedGemColorCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                                  GemType gemType, bool changedState);
    Engine::Routine StealRandomGemsCoroutine(int ownerPlayerIndex, std::vector<PZGameGridCell*> targets,
                                             ScriptTriggerType triggerType, bool changedState);
    Engine::Routine DummyAbilityCoroutine(bool changedState);
    // One gem destroyed by the driver as the ability's, into the damage group, at once.
    void DestroyAsAbility(PZGameBlock* block, GemMatch* match, const std::shared_ptr<CalculatedDamageAndHealingGroups>& group);
    Engine::Routine DestroyPickedGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                               bool changedState, std::string suffix);
    Engine::Routine ShuffleLinesCoroutine(AbilityState* abilityState, std::vector<int> lines, bool rows);
    Engine::Routine SwapLinesCoroutine(AbilityState* abilityState, std::vector<int> lines, bool rows);
    Engine::Routine ShuffleAreaCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells);
    Engine::Routine PickedGemsCoroutine(AbilityState* abilityState, std::vector<PZGameGridCell*> cells,
                                        std::function<void(PZGameGridCell*)> effect, float delay, bool stamp);
    // The ability's stamps on the cells, waited for (nothing without the stamp controller).
    Engine::Routine StampTargets(AbilityState* abilityState, std::vector<PZGameGridCell*> targets);
    Engine::Routine RandomModifyCoroutine(int ownerPlayerIndex, std::vector<PZGameGridCell*> targets, GemModifier gemModifier,
                                          std::any param1, std::any param2, AbilityState* abilityState, bool passiveAbility,
                                          GemType newGemType, bool dontModify, bool changedState,
                                          std::function<void()> doneCallback);
    void StartRandomModify(int ownerPlayerIndex, int count, GemModifier gemModifier, std::any param1, std::any param2,
                           AbilityState* abilityState, bool passiveAbility, GemType replacedGemType, GemType newGemType,
                           GemModifier replacedGemModifier, bool dontModify, bool shouldChangeGameState,
                           std::function<void()> doneCallback);
    Engine::Routine ModifyRowsCoroutine(int ownerPlayerIndex, std::vector<PZGameGridCell*> cells, GemModifier modifier,
                                        std::any p1, std::any p2, AbilityState* abilityState, bool changedState);
    Engine::Routine ModifyColumnsCoroutine(int ownerPlayerIndex, int startingCol, int colCount, GemModifier modifier,
                                           std::any p1, std::any p2, AbilityState* abilityState, bool changedState);
    Engine::Routine ModifyAllCoroutine(int ownerPlayerIndex, std::vector<PZGameGridCell*> cells, GemModifier modifier,
                                       std::any p1, std::any p2, AbilityState* abilityState, bool changedState);
    Engine::Routine CountdownCoroutine(std::vector<PZGameGridCell*> cells);
    Engine::Routine RandomizeBlocksCoroutine();
    Engine::Routine RandomColorCoroutine(std::vector<PZGameGridCell*> cells);
    // The scan behind both: every start cell, or those in a swapped pair's rows and columns.
    bool FillListWithMatchesFrom(MatchList* match_list, int matchCount, bool returnAfterFirstMatch, int lookaheadlevel,
                                 const std::array<int, 4>* swapped);

    static inline PZGameBoard* the_instance = nullptr;

    // A frame's pass over a block list visits the list as it stood when the pass began: a block's
    // update may add or remove blocks, and only then is the list as it was kept aside (the
    // passes copy nothing in the frames where nothing changes).
    struct BlockListPass {
        const std::vector<Engine::Ref<PZGameBlock>>* list = nullptr;
        std::vector<Engine::Ref<PZGameBlock>> before;
        bool kept = false;
        BlockListPass* outer = nullptr;
    };
    template <class Visit>
    void ForEachBlockAsAtStart(const std::vector<Engine::Ref<PZGameBlock>>& list, Visit visit);
    // Before any change to a list: the passes walking it keep it as it was.
    void BeforeBlockListChange(const std::vector<Engine::Ref<PZGameBlock>>& list);
    BlockListPass* blockListPass_ = nullptr;
};
