// The collapse board: the grid of cells (a flat array, index row x gridWidth + column, row 0 at the
// top), the blocks on it and one spawner per column; the coordinates between cells and world
// positions; the level it reads; the spawn of one block and the placement that binds blocks to
// cells. Every rule draw of the board takes its rule stream. Drop, fill, matches and turns come
// with the board's later rules.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/PlainBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

class AbilityState;
class PlayerState;
namespace Engine {
class TextAsset;
}
enum class ScriptTriggerType;

namespace GXProto {

struct LevelFile;
class GemMatch;

class PZGameBoard : public Engine::Behaviour {
public:
    static constexpr int MIN_GRID_WIDTH = 3;
    static constexpr int MIN_GRID_HEIGHT = 3;
    static constexpr int MAX_GRID_WIDTH = 9;
    static constexpr int MAX_GRID_HEIGHT = 9;
    static constexpr float GRIDCELL_Z = 10.0f;
    static constexpr float BLOCK_Z = 49.0f;
    static constexpr float FALL_HEIGHT = 10.0f;
    static constexpr float TOP_UI_HEIGHT = 198.0f;
    static constexpr float BOTTOM_UI_HEIGHT = 128.0f;
    static constexpr float HINT_INTERVAL = 5.0f;
    // Depths, delays and speeds the board's later rules share.
    static constexpr float TILE_HIGHLIGHT_Z = -0.001f;
    static constexpr float SCORE_INDICATOR_Z = -3.0f;
    static constexpr float ABILITY_DELAY = 0.03f;
    static constexpr float RANDOM_COLOR_GEM_DELAY = 0.05f;
    static constexpr float DEFAULT_SPECIAL_BLOCK_FX_SPEED = 0.15f;

    enum class InitialBoardFillType { FillFromTop = 0, PreFilledRandomly = 1 };
    enum class MatchDirection { None = 0, Horizontal = 1, Vertical = 2 };

    using SpawnLimitInfo = PZGameBoardSpawnLimit;
    using TileSpawnLimitInfo = PZGameBoardTileSpawnLimit;

    // The cached board; when none or destroyed, the first active board found.
    static PZGameBoard* Instance();
    // At creation: the canvas above the board, the block templates' fix-ups, the board camera
    // and the scale the board was created with.
    void Awake() override;
    // At the first activation: the inactive " DummyBlock" child.
    void OnEnable() override;
    Engine::Canvas* GetCanvas() const { return canvas.Get(); }
    void SetCanvas(Engine::Canvas* c) { canvas = c; }
    Engine::Ref<Engine::Canvas> canvas;
    // The board camera found at creation; a scene that builds its camera after the board gets
    // the scene's camera at the first use.
    PZGameCamera* GetGameCamera() const;
    mutable Engine::Ref<PZGameCamera> gameCamera;
    void OnDestroy() override;
    // After every frame's updates, falling blocks keep at least one cell's height from the block
    // below them (lower pairs first, so a falling stack is spaced in one frame).
    void LateUpdate() override { SpaceFallingBlocks(); }
    // The hint timer: in Play, with no drag and no forced move, one possible move shines every
    // HINT_INTERVAL seconds.
    void Update() override;
    // Every cell of every match of the entry shows its hint (the first of each match leads).
    void ShowHint(const std::vector<std::shared_ptr<GemMatch>>& entry);
    void SpaceFallingBlocks();
    void ConstrainBlockPosition(const PZGameGridCell* gc1, const PZGameGridCell* gc2);

    // ---- the rule stream -------------------------------------------------------------------------
    // Seeded from the run's seed and the level: the same board under the same seed.
    void SetRuleSeed(int seed) {
        ruleStream_ = std::make_unique<Engine::RandomStream>(seed);
        presentationStream_ = std::make_unique<Engine::RandomStream>(seed ^ 0x5eed);
    }
    Engine::RandomStream& RuleStream();
    // Draws that change only what is seen or heard (a landing's pitch); never the rules'.
    Engine::RandomStream& PresentationStream();

    // ---- building ---------------------------------------------------------------------------------
    // Rebuilds grid and spawners and reads the level (none: the default level, unless a read is
    // under way). A level that fails to read is reported in error and the default level is built.
    void Setup(const std::optional<std::string>& levelJson, std::string* error = nullptr);
    // Reads a level text (a valid level is applied whole, a bad one changes nothing and answers
    // false with the reason); with useDefaultGridCellPrefab the default level.
    bool Deserialize(const std::optional<std::string>& json, bool useDefaultGridCellPrefab, std::string* error = nullptr);
    // The level text of the board as it stands: the board keys, the spawners, every cell with
    // the block standing in it, and the level board's goals, moves and stars; it reads back to
    // the same board.
    std::string Serialize() const;
    // The resource path of the template a block was made from, or empty when none is known.
    static std::string TemplatePath(const PZGameBlock* block);
    static constexpr const char* kBlockFolder = "Prefabs_GX/Battle/Blocks/";
    static constexpr const char* kGridCellFolder = "Prefabs_GX/Battle/GridCells/";
    // Reads a level from a file; false for a missing or empty file.
    bool LoadFromFile(const std::string& path);
    // Reads a level from a text resource (the path turned into a resource name).
    bool LoadFromResource(const std::string& path);
    // Writes the level to a file: true when written; a failed write shows the "Error Saving"
    // popup with the reason, answers false and leaves the file as it was.
    bool SaveToFile(const std::string& path);
    // A fresh board for a host: the spawn limits emptied, the default level built while a driver
    // is there, the cells ordered, and with setupCamera the board camera set up a frame later.
    virtual void SetupNewBoard(bool setupCamera, const std::map<std::string, std::any>* dict, bool spawnEmptyBlock);
    Engine::Routine SetupGameCamera();
    PZGameGridCell* CreateGridCell(int i, int j, float zOffset, bool getBounds);
    PZGameGridCell* InstantiateGridCellPrefab(PZGameGridCell* templateCell, int i, int j, float zOffset, bool getBounds);
    // The template of gridCellPrefabs[idx]; none for an index off the list or an empty entry.
    PZGameGridCell* InstantiateGridCellPrefab(int gridCellPrefabIdx, int i, int j, float zOffset,
                                              bool getBounds);
    // A plain copy of the template in the slot (the old cell and its block go), placed without
    // depth offset; no visibility rule, sprite set-up or outline move.
    PZGameGridCell* SetGridCellPrefab(PZGameGridCell* templateCell, int i, int j, bool getBounds);
    std::vector<Engine::Ref<PZGameGridCell>> gridCellPrefabs;
    void SetupEmptyBlocks() {}
    void OnCameraSetupDone() {}
    void SetupSpawners();
    void DestroyBlocks(bool silent);
    void DestroyGridCells();
    void FixGridCellOrder();

    // ---- coordinates ------------------------------------------------------------------------------
    int GetGridCellIndex(int col, int row) const { return col + row * gridWidth; }
    int GetGridRow(int idx) const { return idx / gridWidth; }
    int GetGridColumn(int idx) const { return idx % gridWidth; }
    PZGameGridCell* GetGridCell(int col, int row) const;
    PZGameGridCell* GetGridCell(int index) const;
    // The cell of an address ("A1": column letter, then the one digit of the row from 1).
    PZGameGridCell* GetGridCell(const std::string& gcString) const;
    // The cell under a board-local position.
    PZGameGridCell* GetGridCell(Engine::Vector2 localPos) const {
        return GetGridCell(GetBlockColumn(localPos.x), GetBlockRow(localPos.y));
    }
    const std::vector<Engine::Ref<PZGameGridCell>>& GetGridCells() const { return gridCells; }
    int GetGridCellCount() const { return gridWidth * gridHeight; }
    int GetFillableGridCellCount() const { return fillableGridCellCount; }
    float GetBlockX(int colIdx) const;
    float GetBlockY(int rowIdx) const;
    float GetWorldBlockX(int col) const;
    float GetWorldBlockY(int row) const;
    Engine::Vector2 GetWorldBlockPosition(int col, int row) const { return {GetWorldBlockX(col), GetWorldBlockY(row)}; }
    int GetBlockColumn(float x) const;
    int GetBlockRow(float y) const;
    // Column or row of a world offset from the board's origin along x or y.
    int GetWorldBlockColumn(float x) const;
    int GetWorldBlockRow(float y) const;
    PZGameGridCell* FindGridAtPosition(Engine::Vector3 p) const;
    PZGameBlockSpawner* GetSpawner(int col) const;
    int VisibleGridHeight() const { return gridHeight - hiddenRowCount; }

    // ---- cell queries -----------------------------------------------------------------------------
    bool IsPassThrough(int col, int row) const;
    bool IsOutside(int col, int row) const;
    bool IsGridCellEmpty(int col, int row, const PZGameBlock* block, bool checkPreinstantiatedBlock) const;
    bool ShouldGridCellBeFilled(int col, int row, const PZGameBlock* block) const;
    void CountFillableGridCells();
    // The anchor cell one fall reaches from (col, row) for a block of w x h (pass 1: diagonal
    // only); false when none.
    bool GetEmptyGridCellBelow(int pass, const PZGameBlock* block, int w, int h, int col, int row, int& retCol,
                               int& retRow, bool checkPreinstantiatedBlock) const;
    // Repeats that search from each cell found while pass is 2 or less: the last cell found.
    bool GetFurthestEmptyGridCellBelow(int pass, const PZGameBlock* block, int w, int h, int col, int row, int& retCol,
                                       int& retRow, bool checkPreinstantiatedBlock) const;
    // One board height above the cell, at its depth.
    Engine::Vector3 GetDropPosition(const PZGameGridCell* gc) const;

    // ---- blocks -----------------------------------------------------------------------------------
    // The column's spawner's choice for the cell (none without an enabled spawner).
    bool ChooseRandomBlockPrefab(int column, int row, bool checkPreinstantiatedBlock, PZGameBlock*& blockPrefab,
                                 std::string& params);
    PZGameBlock* SpawnBlock(int col, int row, float x, float y, const std::string& gemIDOverride,
                            std::optional<GemType> blockColorOverride, bool ignoreWeights, PZGameBlock* blockPrefabOverride,
                            const std::string& blockPrefabParams, bool checkPreinstantiatedBlock, bool silent);
    void SetupBlock(PZGameBlock* block, PZGameGridCell* gridCell, const std::string& gemID, int i, int j,
                    Engine::Vector3 pos, std::optional<GemType> blockColorOverride, int ownerPlayerIndex, bool fall,
                    bool silent);
    void AddBlock(PZGameBlock* block);
    void RemoveBlock(PZGameBlock* block);
    void OnDestroyBlock(PZGameBlock* block) { RemoveBlock(block); }
    bool PlaceBlockInGridCell(PZGameBlock* block, PZGameGridCell* gridCell, bool recurse, bool destroyExistingBlocks);
    void AddSpawnCount(const PZGameBlock* block, int count);
    // The spawns of a template name, or of every name matching a "*"/"?" pattern.
    int GetSpawnCount(const std::string& blockPrefabName) const;
    // An obstacle type's spawns; otherwise the spawns of every gem type holding all of gemType's
    // bits (so Red also counts Rainbow, and None counts everything).
    int GetSpawnedBlockCount(GemType gemType, GXProto::ObstacleType obstacleType) const;
    // Logs the spawn tallies, one line per gem type and per obstacle type.
    void PrintSpawnStats() const;
    // The side whose turn it is (the host's current team; the user's without a driver), and its
    // first active player (none when that side has none).
    static int CurrentSide();
    static PlayerState* CurrentSidePlayer();
    // Spawns take gemtype (for one side, or every side with playerIndex -1) until func answers
    // true for param, checked at each spawn.
    void ForceSpawnGemType(GemType gemtype, std::function<bool(const std::any&)> func, std::any param,
                           int playerIndex);
    void QueueSpawnedGemType(GemType gt) { gemSpawnQueue.push_back(gt); }
    void ClearGemSpawnQueue() { gemSpawnQueue.clear(); }
    // A block to spawn again, by its template's name, in a given cell (-1: any column or row).
    struct BlockRespawnInfo {
        std::string prefabName;
        std::optional<GemType> blockColorOverride;
        int column = -1;
        int row = -1;
        // Extra values for the respawn; nothing fills it yet.
        std::map<std::string, std::any> dict;
    };
    // Queues the block (or, by gem ID, the plain gem) for a later spawn; the turn count is not
    // kept, and a negative one queues nothing.
    void QueueBlockRespawn(const PZGameBlock* block, int respawnInTurns, std::optional<GemType> blockColorOverride,
                           int col, int row);
    void QueueBlockRespawn(const std::string& gemID, int respawnInTurns, std::optional<GemType> blockColorOverride,
                           int col, int row);
    std::vector<BlockRespawnInfo> blockRespawnQueue;
    // The template of that object name among the available ones, else the plain gem.
    PZGameBlock* GetBlockPrefab(const std::string& name) const;
    // The first spawner's template of that gem type, in column order.
    PZGameBlock* GetBlockPrefab(GemType gt) const;
    const std::vector<Engine::Ref<PZGameBlock>>& GetBlockPrefabs() const { return availableBlockPrefabs; }
    float GetDropPositionOffset(int) const { return dropPositionOffset; }
    // Whether a spawner's list holds that kind, spawners asked in column order.
    bool HasSpawner(GemType gemType, ObstacleType obstacleType) const;
    // ---- matches (rules/PZGameBoardMatches.cpp) ----------------------------------------------------
    // The locked gem types (an obstacle on the board locks a colour they share); a type not listed
    // is free.
    using ColorLocks = std::map<GemType, bool>;
    std::vector<PZGameGridCell*> FindRun(PZGameGridCell* start, MatchDirection dir,
                                         const ColorLocks* locks = nullptr) const;
    static GemType GetGemType(const std::vector<PZGameGridCell*>& cells);
    void FindConnectingBlocks(PZGameGridCell* cell, std::vector<PZGameGridCell*>& group, MatchDirection dir,
                              int matchCount, std::vector<PZGameGridCell*>& processed, const ColorLocks& locks) const;
    std::vector<PZGameGridCell*> FindMatch(PZGameGridCell* cell, int matchCount, const ColorLocks& locks) const;
    // Every group over the shown rows, as match records appended to list (when given); true when
    // at least one exists.
    bool FillListWithMatches(std::vector<std::shared_ptr<GemMatch>>* list, int matchCount, bool returnAfterFirstMatch,
                             int lookaheadlevel = 0) const;
    bool AreThereAnyMatches(std::vector<std::shared_ptr<GemMatch>>* list, bool returnAfterFirstMatch) const;
    std::vector<std::shared_ptr<GemMatch>> FindMatches() const;
    static bool MatchListContainsGridCell(const std::vector<std::shared_ptr<GemMatch>>& matches,
                                          const PZGameGridCell* cell);
    // Whether a match of the list holds the cell's present block (following the blocks, not the
    // cells they were matched in); matchIndex is the last match hit (the first with
    // returnAfterFirstMatch), -1 for none, and every hit match joins resultList when given.
    static bool IsInMatchList(const PZGameGridCell* cell, const std::vector<std::shared_ptr<GemMatch>>& matches,
                              int& matchIndex, std::vector<std::shared_ptr<GemMatch>>* resultList,
                              bool returnAfterFirstMatch);
    // Higher priority first: below 0 when a comes before b.
    static int CompareMatchWeights(const GemMatch* a, const GemMatch* b);
    static int CompareMatchWeights(const std::vector<std::shared_ptr<GemMatch>>& a,
                                   const std::vector<std::shared_ptr<GemMatch>>& b);
    ColorLocks GetColorLockedArray() const;
    bool IsColorLocked(GemType gemType, const ColorLocks* locks = nullptr) const;
    // The driver's smallest match: 3 in swap mode (and without a driver), 2 in tap mode.
    int StandardMatchCount() const;
    // The groups of the last whole scan and everything that scan read (each cell, its block, the
    // block's type and the cell's two match questions, the locks, the shown rows): a resting board
    // is scanned by the search, the turn's shuffle check and the icons alike, and a scan whose
    // inputs are all as they were answers the same.
    struct GroupScan {
        PlainBoard board;
        std::vector<std::vector<int>> groups; // cell indices of board
    };
    mutable std::shared_ptr<const GroupScan> lastGroupScan;
    // The whole scan of the board as it is now (the last one when nothing it read has changed).
    std::shared_ptr<const GroupScan> ScanGroups(int matchCount) const;
    // A record of each group of a scan of the board as it stands (FindMatches' records, when the
    // scan is the board's now), from the blocks as they are now.
    static std::vector<std::shared_ptr<GemMatch>> MatchesOf(const GroupScan& scan);

    // ---- possible moves (rules/PZGameBoardMoves.cpp) ------------------------------------------------
    using MatchList = std::vector<std::shared_ptr<GemMatch>>;
    // Tries every move the mode allows (swap: each swappable cell with its right, left, lower and
    // upper neighbour; tap: each cell of a group, from each neighbour) and answers whether one
    // exists; with findPossibleMatches the moves' matches become possibleMatchList. The board is
    // the same afterwards.
    // The look-ahead level, pinned and inSubmission are taken and not used; a negative matchCount
    // means the standard count. No player and no removal list: the driver's current side is searched.
    bool AreThereAnyPotentialMatches(bool findAllMatches, bool findPossibleMatches, int lookaheadLevel = 0,
                                     bool pinned = false, bool inSubmission = false, int matchCount = -1,
                                     int gameMode = -1);
    // The same search as a routine: sliced, it may wait for the next frame between rows; the
    // callback runs at its end. Without a player the first active player of the battle game's
    // current team searches (its side is tested for immobile pieces). The blocks of removeFirst
    // leave their cells first (the list is emptied) and the rest drop into the holes in the data
    // only; the board is put back at the end.
    Engine::Routine AreThereAnyPotentialMatchesCoroutine(
        bool findAllMatches, bool findPossibleMatches, bool runAsCoroutine, std::function<void()> callback,
        std::optional<int> lookaheadLevel = std::nullopt, bool pinned = false, bool inSubmission = false,
        int matchCount = -1, PlayerState* player = nullptr,
        std::vector<Engine::Ref<PZGameBlock>>* removeFirst = nullptr, int gameMode = -1);
    bool CheckForMatch(int c, int r, int& col, int& row, bool findAllMatches, bool findPossibleMatches,
                       std::vector<MatchList>* possible, const MatchList& current, int currentplayerindex,
                       int gameMode, const ColorLocks& locks);
    static void SetupGemMatch(MatchList& matches, int col1, int row1, int col2, int row2);
    void SwapGridCells(MatchList* matches, int col1, int row1, int col2, int row2) const;
    // Exchanges two cells' blocks in the data only.
    void SwapBlocks(int col1, int row1, int col2, int row2);
    // Exchanges two cells' blocks and hands each to its new cell; unless silent each is sent
    // there (at once when instant, else travelling and listed as moving).
    void SwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2, bool instant, bool silent);
    // The moves' matches of the last search (made now from what the search kept when it left them
    // for later).
    const std::vector<MatchList>& GetPossibleMatchList() const {
        if (!pendingMoveRows.empty()) {
            MakePendingMatchLists();
        }
        return possibleMatchList;
    }
    // Replaces the moves (and drops any the last search left to be made on reading).
    void SetPossibleMatchList(std::vector<MatchList> list) {
        possibleMatchList = std::move(list);
        pendingMoveRows.clear();
        pendingMoveCount = 0;
    }
    // How many moves the last search found, without making their matches.
    std::size_t PossibleMoveCount() const {
        return pendingMoveRows.empty() ? possibleMatchList.size() : pendingMoveCount;
    }

    // ---- fill (rules/PZGameBoardFill.cpp) -----------------------------------------------------------
    // Fills every cell that should be filled, rows from the bottom, parked blocks first in each
    // row, each column's new blocks stacking upward in the order spawned; in tap mode with
    // makeSureThereIsAMatch the last queued cell takes a neighbour's colour when the board holds
    // no group. With runAsCoroutine it runs on the driver's object and may spread over frames;
    // otherwise it ends inside the call.
    void FillBoard(bool makeSureThereAreNoMatches, bool runAsCoroutine, const std::function<void()>& doneCallback,
                   bool makeSureThereIsAMatch, bool makeBlocksFall, bool silent);
    // Drops every block as far as it goes (straight, through pass-through cells, and diagonally
    // where the board allows, left before right), then refills at once. Blocks take their cells
    // at once: their falls come with the blocks' motion.
    void DropBlocks(bool silent, bool runAsCoroutine = false, bool hideBlock = false, bool ignoreWeights = false,
                    bool fillEmptyGridCells = true);
    // Drops one block; true when it moved, with its new anchor in newCol / newRow.
    bool DropBlock(int pass, PZGameBlock* block, int col, int row, int& newCol, int& newRow, bool silent);
    // Drops the block of cell (col, row) straight, then diagonally; false without the cell.
    bool DropBlock(int col, int row, bool silent);
    bool IsDroppingBlocks() const { return droppingBlocksCount > 0; }
    // Every block leaves the board and is destroyed.
    void ClearBoard();
    void BlockReachedDestination(PZGameBlock* block);
    // Every block picks its pictures again.
    void SetupBlockSprites() {
        for (const auto& b : blocks) {
            if (b) {
                b->SetupBlockSprites();
            }
        }
    }
    int droppingBlocksCount = 0;
    // The fill's routine; sliced, it waits for the next frame whenever the frame's slice is used.
    Engine::Routine FillBoardRoutine(bool makeSureThereAreNoMatches, bool runAsCoroutine,
                                     std::function<void()> doneCallback, bool makeSureThereIsAMatch,
                                     bool makeBlocksFall, bool silent);
    static bool ShouldYield(bool sliced);
    // One quiet pass over the lines on the board: destroyed, then the board drops and refills
    // (the refill hidden above the board until the fill shows it).
    void DestroyMatchesQuietly();
    static constexpr int kMaxNoMatchPasses = 100;
    // Whether everything has landed (in tap mode, with ignoreDroppingAnimation, before the falls land).
    bool IsDoneDroppingBlocks(bool ignoreDroppingAnimation, bool ignoreNeedToDropBlocks) const;
    bool HasMatchableNeighbor(const PZGameGridCell* gc) const;
    PZGameGridCell* GetRandomMatchableNeighbor(const PZGameGridCell* gc);
    bool isFillingBoard = false;
    std::vector<GemType> gemSpawnQueue;
    // Set by the powers that promise a move of one colour: the fill's first possible move is made
    // of it by exchanging colours over the board.
    GemType forcePotentialMatchGemType = GemType::None;
    std::shared_ptr<GemMatch> forcedPotentialMatch;

    bool areThereAnyPotentialMatchesResult = false;
    mutable std::vector<MatchList> possibleMatchList;
    // The tap mode's moves of the last search, row by row, whose matches are made only once they
    // are read: a row keeps the groups' records as the search made them (from the blocks as they
    // were then), its moves, and for each group the cells and blocks of its last move in the row
    // (the row's copy of a group is shared by its moves, so the last one's cells are the ones it
    // ends with). The lists made from them are the lists the search would have made.
    struct PendingMoveRow {
        struct LastMove {
            int group = 0;
            std::array<Engine::Ref<PZGameGridCell>, 2> cells;
            std::array<Engine::Ref<PZGameBlock>, 2> blocks;
        };
        std::shared_ptr<const MatchList> records;
        PlainBoard::TapMoves moves;
        std::vector<LastMove> lastMoves;
    };
    mutable std::vector<PendingMoveRow> pendingMoveRows;
    std::size_t pendingMoveCount = 0;
    void MakePendingMatchLists() const;
    int currentPlayerIndex = 0;

    // ---- shuffles (rules/PZGameBoardShuffles.cpp) -------------------------------------------------
    // Each shuffle rearranges blocks already on the board (none is made or destroyed), first
    // securing a pair of adjacent cells where two gems of one colour can stand, and calls its done
    // callback once, at its end. Each runs as a routine of the board: unless boosted, a scene with a
    // help banner announces it for 0.8 s and the board waits 1.3 s first. Without a banner, and
    // unless it waits for the blocks to glide into place or its move search runs out of the frame's
    // time, a shuffle runs to its end inside the call. Every shuffle routine runs on the board
    // itself, whoever asks: each works on this board and must stop with it, not outlive it.
    using Done = std::function<void()>;
    static constexpr float SHUFFLE_BANNER_SECONDS = 0.8f;
    static constexpr float SHUFFLE_WAIT_SECONDS = 1.3f;
    // By type (the driver's ShuffleType as a number): Row / Column shuffle that many random rows /
    // columns, Power scatters that many power pieces, any other type the area.
    void Shuffle(const Done& done, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                 bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost, int shuffleType,
                 int shuffleCount);
    // The area shuffle (negative sizes: the whole board; negative starts: random ones).
    void ShuffleCoroutine(const Done& done, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                          bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost,
                          bool waitForMovingBlocks);
    // The block-list shuffle: a pair is secured (given, or computed now), the other blocks are
    // permuted into one cycle, and with ensurePotentialMatch a board without a move gets the pair.
    void ShuffleCoroutine(const std::vector<PZGameBlock*>& list, const Done& done, bool dontCreateMatches,
                          bool ensurePotentialMatch, bool showStamp, bool boost,
                          const std::vector<PZGameBlock*>* matchGems, const std::vector<PZGameGridCell*>* matchCells,
                          bool waitForMovingBlocks);
    void Shuffle(const std::vector<PZGameBlock*>& list, const Done& done, bool dontCreateMatches,
                 bool ensurePotentialMatch, bool showStamp, bool boost, bool waitForMovingBlocks);
    void ShuffleRowsCoroutine(int rowCount, const Done& done, bool dontCreateMatches, bool ensurePotentialMatch,
                              bool showStamp, bool boost);
    void ShuffleColumnsCoroutine(int columnCount, const Done& done, bool dontCreateMatches, bool ensurePotentialMatch,
                                 bool showStamp, bool boost);
    void ShuffleRows(const std::vector<int>& rows, const Done& done, bool dontCreateMatches, bool ensurePotentialMatch,
                     bool showStamp, bool boost);
    void ShuffleColumns(const std::vector<int>& columns, const Done& done, bool dontCreateMatches,
                        bool ensurePotentialMatch, bool showStamp, bool boost);
    // Whole rows / columns exchanged among the listed places (each moves to another listed place),
    // without waiting for the pieces to arrive; the area and flags change nothing.
    void SwapRows(const std::vector<int>& rows, const Done& done, int areaStartColumn = -1,
                  int areaStartRow = -1, int areaWidth = -1, int areaHeight = -1,
                  bool dontCreateMatches = false, bool ensurePotentialMatch = false, bool showStamp = false,
                  bool boost = false);
    void SwapColumns(const std::vector<int>& columns, const Done& done, int areaStartColumn = -1,
                     int areaStartRow = -1, int areaWidth = -1, int areaHeight = -1,
                     bool dontCreateMatches = false, bool ensurePotentialMatch = false,
                     bool showStamp = false, bool boost = false);
    // The exchanges as routines: with waitForMovingBlocks the callback waits until the pieces have
    // arrived. The four flags change nothing.
    Engine::Routine SwapRowsCoroutine(std::vector<int> rows, Done done, bool dontCreateMatches,
                                      bool ensurePotentialMatch, bool showStamp, bool boost,
                                      bool waitForMovingBlocks);
    Engine::Routine SwapColumnsCoroutine(std::vector<int> columns, Done done, bool dontCreateMatches,
                                         bool ensurePotentialMatch, bool showStamp, bool boost,
                                         bool waitForMovingBlocks);
    void ShufflePowerGemsCoroutine(int powerGemCount, const Done& done, bool dontCreateMatches,
                                   bool ensurePotentialMatch, bool showStamp, bool boost);
    // The routines behind the calls above.
    Engine::Routine AnnounceShuffle(bool boost);
    Engine::Routine AreaShuffleRoutine(Done done, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                                       bool dontCreateMatches, bool ensurePotentialMatch, bool showStamp, bool boost,
                                       bool waitForMovingBlocks);
    Engine::Routine ShuffleListRoutine(std::vector<PZGameBlock*> list, Done done, bool ensurePotentialMatch, bool boost,
                                       std::optional<std::vector<PZGameBlock*>> matchGems,
                                       std::optional<std::vector<PZGameGridCell*>> matchCells, bool waitForMovingBlocks);
    // The listed lines, or (drawCount above 0) that many lines drawn at random as they start.
    Engine::Routine ShuffleLinesRoutine(std::vector<int> lines, bool rows, Done done, bool dontCreateMatches,
                                        bool ensurePotentialMatch, bool showStamp, bool boost, int drawCount = 0);
    Engine::Routine ShufflePowerGemsRoutine(int powerGemCount, Done done, bool ensurePotentialMatch, bool boost);
    Engine::Routine ExchangeLinesRoutine(std::vector<int> lines, bool rows, Done done,
                                         bool waitForMovingBlocks);
    // The guarantee's search for a move, sliced across frames; its answer is left in
    // areThereAnyPotentialMatchesResult and the driver's next state after a drop as it was.
    Engine::Routine ShuffleMoveSearch();
    // Whether the block is still listed on the board and has a cell.
    bool IsOnBoard(const PZGameBlock* b) const;
    // Puts the secured pair's two gems on their two cells; answers the swaps counted.
    int PlaceSecuredPair(const std::vector<PZGameBlock*>& matchGems,
                         const std::vector<PZGameGridCell*>& matchCells);
    bool IsPossibleToShuffleAndMakeAMatch(std::vector<PZGameBlock*>& matchGems, std::vector<PZGameGridCell*>& matchCells);
    bool IsValidGCForShuffle(const PZGameGridCell* gc, const PZGameBlock* block) const;
    PZGameGridCell* GetAdjacentGridCellForShuffle(const PZGameGridCell* gc, const PZGameBlock* block) const;
    // Every block glides to its cell (at once on a low-end device).
    void MoveShuffledGemsIntoPlace(bool instant);
    // One random cycle: with two or more entries every entry moves. Draws from the rule stream.
    template <class T> void SattoloCycle(std::vector<T>& list) {
        for (int i = int(list.size()) - 1; i >= 1; --i) {
            const int j = RuleStream().Next(0, i);
            std::swap(list[std::size_t(i)], list[std::size_t(j)]);
        }
    }
    // A uniform shuffle whose generator is seeded from the rule stream (never from the clock).
    template <class T> void ShuffleList(std::vector<T>& list) {
        Engine::RandomStream stream(int(RuleStream().NextUInt() & 0x7fffffff));
        for (std::size_t n = list.size(); n > 1; --n) {
            std::swap(list[std::size_t(stream.Next(0, int(n)))], list[n - 1]);
        }
    }
    // Offered for scripted steps and tools; no road of this board asks them.
    bool IsShuffling() const { return isShuffling > 0; }
    PZGameGridCell* GetNextGridCell(int colStart, int rowStart, int colDir, int rowDir) const;
    static std::string GetGridCellID(const PZGameGridCell* gc);
    static std::string GetBlockID(const PZGameGridCell* gc);
    static std::string GetSwapID(const PZGameGridCell* gc1, const PZGameGridCell* gc2);
    int isShuffling = 0;
    // Swap-mode shuffles permute again while the secured pair gives no move, at most this often.
    static constexpr int MAX_SWAP_SHUFFLE_RETRIES = 10;

    // ---- snapshots, hints and turn colours (rules/PZGameBoardSnapshot.cpp) ------------------------
    // One block's placement and state as saved.
    struct SavedBlockInfo {
        Engine::Ref<PZGameBlock> block;
        Engine::Ref<PZGameGridCell> anchor;
        GemType gemType = GemType::None;
        GemModifier gemModifier = GemModifier::None;
        std::any param1;
        std::any param2;
        int ownerPlayerIndex = -1;
        int counter = 0;
    };
    // One entry per position (row x gridWidth + column); none for an empty cell.
    using BlockSnapshot = std::vector<std::optional<SavedBlockInfo>>;
    BlockSnapshot SaveBlocks() const;
    // Puts every cell's block and each block's state back (nothing moves on screen).
    void RestoreBlocks(const BlockSnapshot& snapshot);
    // Empties a cell (with recurse, a block's anchor when the cell is covered by it); false only
    // for a missing cell.
    bool ClearGridCell(PZGameGridCell* gc, bool recurse);
    // 1 for player 0, 0.75 for any other; a negative index means the current player.
    float GetPlayerTurnColorScale(int playerIndex) const;
    void ResetHintDelay();
    void ShowHintNow();
    // The matches on the board as the one hint entry; false without one.
    bool FindMatch();
    void EndDrag(bool matched) { (void)matched; ResetHintDelay(); }
    double hintStartTime = 0;
    static inline bool showLongestChain = false;

    // ---- tallies and queries (rules/PZGameBoardTallies.cpp) ---------------------------------------
    using ObstacleType = GXProto::ObstacleType;
    using DestroyType = PZGameBlock::DestroyType;
    using BlockDestroyedCallback = PZGameBlock::BlockDestroyedCallback;
    // The piece that fires for a group of power pieces (none on a board without pieces).
    virtual PZGameBlock* DominantPowerPiece(const GemMatch&) const { return nullptr; }
    // The effect of a tapped group of pieces merging into its dominant piece in the tapped cell
    // (nothing on a board without pieces).
    virtual void SpawnPowerCombineFx(const PZGameBlock*, const PZGameGridCell*) {}
    // Counts a destroyed block (not one already marked destroyed; a quiet one only while the host
    // forces quiet play).
    virtual void OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent);
    // Counts a destroyed tile under its template's name, on the same terms.
    virtual void OnTileDestroyed(PZGameGridCell* gridCell, DestroyType destroyType, bool silent);
    void AddBlockTally(const PZGameBlock* block, DestroyType destroyType);
    // A combination counts once per turn.
    void AddPowerCombo(const std::string& name);
    // Empties the tallies (the previous turn's become none).
    virtual void Reset();
    // A block's obstacle kind (None for any other block).
    static ObstacleType ObstacleTypeOf(const PZGameBlock* block);
    // Obstacle with a type: that type's count; else every key holding all of gemType's bits.
    int GetDestroyedBlockCount(GemType gemType, ObstacleType obstacleType) const;
    int GetDestroyedBlockCountThisTurn(GemType gemType, ObstacleType obstacleType) const;
    int GetDestroyedBlockCountPrevTurn(GemType gemType, ObstacleType obstacleType) const;
    int GetDestroyedTileCount(const std::string& tileName) const;
    int GetNumDistinctColors() const;
    int GetBlockCount() const { return int(blocks.size()); }
    int GetBlockCount(const std::string& blockPrefabName) const;
    int GetBlockCount(GemType gemtype, PZGameBlock::BlockColorMatchType matchType, bool useMultipliers,
                      int ownerPlayerIndex, ObstacleType obstacleType, bool ignoreZeroCounterBlocks) const;
    PZGameBlock* FindBlock(const std::string& blockPrefabName) const;
    std::vector<PZGameBlock*> FindBlocks(const std::string& blockPrefabName) const;
    PZGameBlock* FindBlock(GemType gemtype, ObstacleType obstacleType) const;
    std::vector<PZGameBlock*> FindBlocks(GemType gemtype, ObstacleType obstacleType) const;
    using BlockPredicate = std::function<bool(const PZGameBlock*, const std::any&)>;
    PZGameBlock* FindBlock(const BlockPredicate& predicate, const std::any& param) const;
    std::vector<PZGameBlock*> FindBlocks(const BlockPredicate& predicate, const std::any& param) const;
    int GetTileCount(const std::string& tileName) const;
    PZGameGridCell* FindTile(const std::string& tileName) const;
    // A pattern with "*" or "?" is a whole-name glob; any other must equal the name.
    static bool NameMatches(const std::string& name, const std::string& pattern);
    static float CalculateGridCellDistSqr(const PZGameGridCell* gc1, const PZGameGridCell* gc2);
    static int CompareGridCells(const PZGameGridCell* gc1, const PZGameGridCell* gc2);
    // Ascending by the key each sort writes into sortValue; ties keep their order.
    void SortGridCellsByDistance(std::vector<PZGameGridCell*>& list, const PZGameGridCell* centerCell) const;
    void SortGridCellsByDistanceFromCenter(std::vector<PZGameGridCell*>& list) const;
    void SortGridCellsTopLeftToBottomRight(std::vector<PZGameGridCell*>& list) const;
    // By the block's own cell (column + row x width); a block without a cell keeps its key and
    // compares as 0.
    void SortBlocksTopLeftToBottomRight(std::vector<PZGameBlock*>& list) const;
    int CompareBlocks(const PZGameBlock* b1, const PZGameBlock* b2) const;
    // The colours the spawners use, each once, in order of first appearance (columns from the left).
    std::vector<GemType> GetUsedColorGemTypes() const;
    std::vector<GemType> GetSubmissionGemTypes() const { return {}; }
    GemType GetRandomGemType(const std::vector<GemType>&) const { return GemType::None; }
    // Every cell (flat order) whose object is active and whose block is in play with a matching
    // name gives that block, so a block over several cells is listed once per cell.
    std::vector<PZGameBlock*> FindVisibleBlocks(const std::string& blockPrefabName) const;
    // The listed blocks not being destroyed that carry gemModifier (any modifier for None) and
    // pass the owner test (either side negative, or the same side).
    int GetModifiedGemCount(GemModifier gemModifier, int ownerPlayerIndex) const;
    std::vector<PZGameBlock*> GetModifiedGems(GemModifier gemModifier, int ownerPlayerIndex) const;
    // Some cell's block or parked block is a power piece.
    bool ContainsPowerGem() const;
    bool HasGemModifierOnBoard(GemModifier modifier, int playerIndex) const;
    // Some block is exactly that gem type.
    bool HasGemColorOnBoard(GemType gemType) const;
    // Some cell of the column (row) lets the hit reach itself or its block.
    bool CanColumnBeDestroyed(int col, DestroyType destroyType) const;
    bool CanRowBeDestroyed(int row, DestroyType destroyType) const;
    // Some cell of the column (row) holds a block that the cell lets be destroyed.
    bool DoesColumnContainDestroyableGC(int col, DestroyType dt) const;
    bool DoesRowContainDestroyableGC(int row, DestroyType dt) const;
    // Raises the counters of the blocks carrying mod for playerIndex, cell by cell, never below
    // the modifier's least (2 for Multiplier, else 1).
    void AddToGemCounter(int playerIndex, GemModifier mod, int count, bool isAbility);
    const std::map<GemType, int>& DestroyedColorTally() const { return destroyedColorTally; }
    const std::map<ObstacleType, int>& DestroyedObstacleTally() const { return destroyedObstacleTally; }
    const std::map<std::string, int>& DestroyedTileTally() const { return destroyedTileTally; }
    const std::map<std::string, int>& PowerCombosTally() const { return powerCombosTally; }
    const std::map<std::string, int>& PowerCombosTallyThisTurn() const { return powerCombosTallyThisTurn; }
    // Goal questions: the plain board has no goals.
    virtual int GetGoalCount() const { return 0; }
    virtual bool AreAllGoalsCompleted() const { return false; }
    virtual bool IsGoalCompleted(int) const { return false; }
    bool NeedsToBeFilled() const { return false; }
    std::map<GemType, int> destroyedColorTally;
    std::map<GemType, int> destroyedColorTallyThisTurn;
    std::optional<std::map<GemType, int>> destroyedColorTallyPrevTurn;
    std::map<ObstacleType, int> destroyedObstacleTally;
    std::map<ObstacleType, int> destroyedObstacleTallyThisTurn;
    std::optional<std::map<ObstacleType, int>> destroyedObstacleTallyPrevTurn;
    std::map<std::string, int> destroyedTileTally;
    std::map<std::string, int> powerCombosTally;
    std::map<std::string, int> powerCombosTallyThisTurn;

    // ---- turns and the tapped group (rules/PZGameBoardTurns.cpp) -----------------------------------
    // A new turn: the turn tallies move to the previous turn, the cells forget their matches.
    virtual void OnBeginTurn();
    // A turn's end: every cell hears it.
    virtual void OnEndTurn(bool matched);
    // The player takes a match: fresh per-move destroyed tallies; every cell hears it.
    void OnMatchMade();
    // Destroys the match's cells nearest the tapped cell first (each cell once), then calls done.
    void DestroyGemMatch(int ownerPlayerIndex, int triggerType, std::shared_ptr<GemMatch> match,
                         std::function<void()> done, float delayBetweenGems);
    Engine::Routine DestroyGemMatchRoutine(std::shared_ptr<GemMatch> match, std::function<void()> done,
                                           float delayBetweenGems);
    // During Play the driver switches to UsingAbility (true); otherwise one more destruction is
    // counted in flight.
    bool BeginUsingAbility(bool shouldChangeGameState);
    // Ends the busy period; with changedState or forceDropBlocks waits until nothing is destroyed.
    Engine::Routine EndUsingAbility(bool changedState, bool forceDropBlocks);
    // Blocks collected at the bottom row in tap mode (none on this board: no block asks for it).
    bool CheckForBottomDestroyedBlocks() const { return !GetBottomDestroyedBlocks().empty(); }
    std::vector<PZGameBlock*> GetBottomDestroyedBlocks() const;
    // The end-of-turn countdown over the blocks that act at a turn's end, picked at random, then a
    // drop and the callback; false when no block acts.
    bool ProcessNextCountdownGem(const std::function<void()>& callback);
    void ProcessCountdownSubmissionGems();
    PZGameBlock* GetNextCountdownGem() const { return nullptr; }
    bool ProcessRandomColorGems() { return false; }
    // Forced moves, queued picks and tutorial highlights, offered to scripted steps: the tutorials
    // of this game script the classic board, so nothing here calls them yet.
    // Arms the forced move on the two cells; false when either is off the grid.
    bool ForcePlayMove(int col1, int row1, int col2, int row2, bool onlyallowTappingOnFirstGridCell);
    void CancelForcedMove() {
        forcedPlayGridCell1 = nullptr;
        forcedPlayGridCell2 = nullptr;
    }
    bool IsForcingMove() const { return bool(forcedPlayGridCell1); }
    void QueueForcePickGridCell(int col, int row) { forcePickedGridCells.insert(forcePickedGridCells.end(), {col, row}); }
    void ClearForcePickedGridCells() { forcePickedGridCells.clear(); }
    // The queued pick (its pair is used up) when a listed cell stands there, else a random index.
    int PickRandomGridCellIndex(const std::vector<PZGameGridCell*>& cells);
    void HighlightTutorialGridCells(bool highlight, const std::vector<PZGameGridCell*>& cells);
    // The side whose turn it is colours the blocks: full red channel for the user, dimmed else.
    void UpdateUserActiveTurnColor(bool active);
    Engine::Ref<PZGameGridCell> forcedPlayGridCell1;
    Engine::Ref<PZGameGridCell> forcedPlayGridCell2;
    bool onlyAllowTappingOnFirstGridCell = false;
    std::vector<int> forcePickedGridCells;
    bool IsUserActiveTurn = true;
    // The blocks' picture materials by the side colour they show (names of UI materials).
    std::string playerGemMaterial;
    std::string opponentGemMaterial;
    // Operations of the earlier board kept under their names for the power scripts: no effect.
    void ForceBreakPin() {}
    void ResetForceBreakPin() {}
    void DestroyRandomGems(int, int, ScriptTriggerType, GemType) {}
    void SwapGemColor(GemType, GemType, ScriptTriggerType) {}
    void DestroyGemsInRows(const std::vector<int>&) {}
    void DestroyGemsInColumns(const std::vector<int>&) {}
    void ModifyRandomGems(int, int, GemModifier, const std::any&, const std::any&, AbilityState*, bool, GemType, GemType,
                          bool, const std::function<void()>&) {}
    void ModifyRandomGems(int, int, GemModifier, const std::any&, const std::any&, AbilityState*, GemModifier, bool,
                          bool, const std::function<void()>&) {}
    void SwapColorsRandomGems(int, int, GemType, GemType, bool, const std::function<void()>&) {}
    void ModifyGemsInRow(int, int, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void ModifyGemsInColumn(int, int, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void ModifyGemsInRows(int, int, int, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void ModifyGemsInColumns(int, int, int, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void ModifyAllGemsOfColor(int, GemType, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void ModifyAllGemsByModifier(int, GemModifier, GemModifier, const std::any&, const std::any&, AbilityState*) {}
    void DestroyModifiedGems(int, GemModifier, ScriptTriggerType) {}
    void SwapModifiedGemColor(GemModifier, GemType, int) {}
    void StealRandomGems(int, int, GemType, ScriptTriggerType) {}
    void StealRandomGems(int, int, GemModifier, ScriptTriggerType) {}
    void DestroyRandomArea(int, int, ScriptTriggerType) {}
    void AddToCountdownGems(GemModifierAffectedPlayer, int, bool) {}
    void SwapRandomGems(int, GemType, ScriptTriggerType, GemType) {}
    bool SetGemModifier(int, PZGameGridCell*, GemModifier, const std::any&, const std::any&, AbilityState*) {
        return false;
    }
    static std::string ChooseRandomGemID(bool, bool, bool, const std::vector<GemType>&) { return {}; }
    void DestroyStampsOnBoard(PZGameBlock*) {}

    // Gems a script spawns first after one given swap of one side's turn.
    struct ForcedGemsAfterMoveInfo {
        int teamIndex = 0;
        int turnIndex = 0;
        int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
        bool reversible = false;
        std::vector<GemType> spawnedGems;
    };
    void QueueForcedGemsAfterMove(ForcedGemsAfterMoveInfo info) { forcedGemsAfterMoveList.push_back(std::move(info)); }
    void ClearForcedGemsAfterMoveList() { forcedGemsAfterMoveList.clear(); }
    std::vector<ForcedGemsAfterMoveInfo> forcedGemsAfterMoveList;
    // The player swapped the two cells: the first entry for this side, turn and swap (either way
    // round when reversible) puts its gems at the front of the spawn queue and goes.
    void OnSwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2);
    void MoveBlockTo(PZGameBlock* block, PZGameGridCell* gc, float speed);
    bool IsDoneMovingBlocks() const;
    mutable std::vector<Engine::Ref<PZGameBlock>> movingBlocks;

    // The board as rows of letters (BoardPicture).
    std::string Picture() const;
    // The field's outline as the cells last drew it: per cell one hex digit of its connection
    // type, "#" outside the field, "?" for a cell without an outline piece; rows joined by "/".
    std::string OutlinePicture() const;
    // A new cell's border and background pieces go to the board's two layers (when it has them).
    void MoveOutlineToLayers(PZGameGridCell* cell) const;

    // ---- gather (rules/PZGameBoardGather.cpp) -----------------------------------------------------
    // A cell takes part when it can hold the gem type and is empty or can be shuffled.
    bool IsValidGCForGatherGems(const PZGameGridCell* cell, GemType gemType) const;
    // The connected valid region of the cell, neighbours visited nearest the board's centre first.
    std::vector<PZGameGridCell*> GetConnectedGridCellsForGatherGems(PZGameGridCell* cell, GemType gemType) const;
    // The collected cells' blocks move into the target cells (then the extra cells); what is left
    // over goes to the vacated cells, or is destroyed when none is free.
    Engine::Routine CollectBlocksCoroutine(GemType targetGemtype, std::vector<PZGameGridCell*> collectedGridcells,
                                           std::vector<PZGameGridCell*> targetGridcells,
                                           std::vector<PZGameGridCell*> extraGCs);

    // ---- reshuffle, re-deal and flip waves (rules/PZGameBoardReshuffle.cpp) ------------------------
    // Every colour gem falls off the board and the spawners refill it; other pieces come back in
    // their own cells. The done callback is called once, when the refill ends.
    void Reshuffle(bool makeSureThereAreNoMatches, std::function<void()> doneCallback);
    Engine::Routine ReshuffleCoroutine(bool makeSureThereAreNoMatches, std::function<void()> doneCallback);
    void DestroyAllColoredGems(bool silent);
    void FillBoardForReshuffleDoneCallback();
    // Diagonal stripes of red, yellow and blue: no match and no swap that makes one.
    void MakeNoPotentialMatches();
    // Every piece glides to a random cell (any existing cell, empty ones too); then the matches
    // on the board are destroyed.
    void RandomizeBlocks();
    Engine::Routine RandomizeBlocksCoroutine();
    // A wave of flips from a top corner (side 0: the left one) to the side's colours.
    void FlipGems(int playerIndex);
    void CancelFlipGems();
    bool IsFlippingGems() const;
    Engine::Routine FlipGemsCoroutine(int playerIndex);
    // Twice the board camera's orthographic size, measured once a camera is there and then kept;
    // FALL_HEIGHT until then.
    float GetScreenHeightInWorldUnits() const;
    mutable float fallHeight = -1;
    // The renderer bounds of the board's tree, kept only when they have a width and a height.
    void CalcBoardBounds();
    // The orthographic size that fits the board between the interface bands (0 without bounds).
    float CalculateCameraOrthoSize();
    Engine::Bounds boardBounds;
    // Tags of objects left out when a cell or the board is measured.
    std::set<std::string> ignoreTags = {"IgnoreBounds"};
    std::function<void()> reshuffleDoneCallback;
    // The respawn queue put aside while a reshuffle refills.
    std::vector<BlockRespawnInfo> saveBlockRespawnQueue;
    // A reshuffle's refill is under way (until its callback).
    bool reshuffleRefilling = false;
    Engine::RoutineHandle flippingGemCoroutine;
    static constexpr float FLIP_WAVE_STEP = 1.0f / 30.0f;
    static constexpr float REDEAL_SPEED = 0.24f;

    // ---- fields -----------------------------------------------------------------------------------
    int gridWidth = 9;
    int gridHeight = 9;
    Engine::Vector2 gridCellSpacing{0, 0};
    Engine::Vector2 gridCellOffset{0, 0};
    bool allowDiagonalDropping = false;
    float gridCellScale = 1;
    // The board's local scale against its scale when it was created, per axis ((0, 0, 0) when that
    // had an axis of 0 or less): effects spawned for the board grow and shrink with it, also when
    // a scene rescales the board after it is built.
    Engine::Vector3 GetBoardScale() const;
    Engine::Vector3 origScale{1, 1, 1};
    int hiddenRowCount = 0;
    int topRow = 0;
    int scrollDir = 0;
    InitialBoardFillType initialBoardFillType = InitialBoardFillType::FillFromTop;
    Engine::Ref<PZGameBlock> gemPrefab;
    std::vector<Engine::Ref<PZGameBlock>> availableBlockPrefabs;
    float dropPositionOffset = 0;
    std::vector<SpawnLimitInfo> spawnLimits;
    std::vector<TileSpawnLimitInfo> tileSpawnLimits;
    float gemWaterfallAmount = 0.2f;
    Engine::Ref<PZGameGridCell> defaultGridCellPrefab;
    Engine::Vector2 gridCellSizeOffset{0, 0};
    // Layers that take the cells' background and border pieces (none: they stay in the cells).
    Engine::Ref<Engine::GameObject> backgroundParent;
    Engine::Ref<Engine::GameObject> edgeParent;
    Engine::Ref<Engine::GameObject> overlayTileParent;
    // Where overlay pieces hang: the overlay layer when the scene gives one, else the board itself.
    Engine::GameObject* GetOverlayTileParent() const;
    GemType forceGemType = GemType::None;
    // Cleared by Setup, the pin type also at every turn's end; no rule of this board reads them.
    GemType forcePinGemType = GemType::None;
    GemType forceBreakPinGemType = GemType::None;
    int cagedBlockIndex = 0;
    // Declared with the board and read by none of its rules.
    std::vector<std::string> animalIDs;
    float destY = 0;
    std::vector<GemType> gemTypesToExclude;
    int forceGemTypePlayerIndex = 0;
    std::function<bool(const std::any&)> forceGemTypeDoneFunc;
    std::any forceGemTypeDoneFuncParam;
    std::vector<Engine::Ref<PZGameBlock>> blocks;
    std::vector<Engine::Ref<PZGameGridCell>> gridCells;
    std::vector<Engine::Ref<PZGameBlockSpawner>> spawners;
    float gridCellWidth = 0;
    float gridCellHeight = 0;
    int fillableGridCellCount = 0;
    std::vector<int> topRows;
    std::vector<std::string> gemIDs;
    bool hasFilledBoard = false;
    bool deserializing = false;
    bool deserialized = false;
    // The level text resource LoadFromResource loaded last, held until the next one or a
    // successful SaveToFile releases it.
    std::shared_ptr<const Engine::TextAsset> textAsset;
    std::map<std::string, int> spawnedBlockTally;
    std::map<GemType, int> spawnedColorTally;
    std::map<ObstacleType, int> spawnedObstacleTally;

    // Whether the board reads the level board's keys (goals, moves, stars).
    virtual bool IsLevelBoard() const { return false; }

protected:
    // The level board's keys (goals, moves, stars); the plain board has none.
    virtual void ApplyLevelBoardKeys(const LevelFile&) {}
    // The level board's own keys, written back as ApplyLevelBoardKeys reads them.
    virtual void SerializeLevelBoardKeys(Engine::Json::Object&) const {}

private:
    void ApplyLevel(const LevelFile* level, bool useDefaultGridCellPrefab);
    std::unique_ptr<Engine::RandomStream> ruleStream_;
    std::unique_ptr<Engine::RandomStream> presentationStream_;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGameBoard::InitialBoardFillType> {
    using T = GXProto::PZGameBoard::InitialBoardFillType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"FillFromTop", T::FillFromTop},
                                                        {"PreFilledRandomly", T::PreFilledRandomly}};
};
