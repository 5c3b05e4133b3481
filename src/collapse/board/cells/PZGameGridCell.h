// One position of the collapse board: whether it holds blocks or lets them fall through, its tile
// counter, the block in it and a block the level parks in it until the first spawn there; the
// damage its tile takes, its picture and the pointer input it hands to the driver.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCellBorderBG.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"
#include "collapse/board/tables/GemType.h"

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Json.h"

namespace GXProto {

class GemMatch;
class PZGameBoard;

class PZGameGridCell : public Engine::Behaviour,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerClickHandler,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    enum class GridCellType { Inside = 0, Outside_Blocking = 1, Outside_PassThrough = 2 };
    enum class EdgeCornerType {
        Edge_L = 0,
        Edge_T = 1,
        Edge_R = 2,
        Edge_B = 3,
        Corner_LT = 4,
        Corner_RT = 5,
        Corner_LB = 6,
        Corner_RB = 7,
        Edge_L_NoT = 8,
        Edge_L_NoB = 9,
        Edge_L_NoTB = 10,
        Edge_R_NoT = 11,
        Edge_R_NoB = 12,
        Edge_R_NoTB = 13,
        Center = 14,
    };
    static constexpr std::string_view ALPHA_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // ---- outline --------------------------------------------------------------------------------
    // Shows each edge and corner piece by which neighbours are open (a neighbour is connected
    // when it exists and can hold a block); all hidden in a cell that cannot hold one.
    void SetupEdgesAndCorners(bool forceUpdate);
    bool IsEdgeOrCornerVisible(EdgeCornerType ect) const;
    // The cell's size without its edge and corner pieces: a plain cell has no picture of its own
    // (images are no renderers), so it measures zero at its position.
    Engine::Bounds GetBounds(const std::set<std::string>* ignoreTags = nullptr) const;
    void MoveBorderImages(Engine::Transform* parent);
    void MoveBackgroundImages(Engine::Transform* parent);
    void MoveBorderBGImage(Engine::Transform* parent, Engine::Image* image);
    // Hands the outline on: the old cell keeps none of it, so destroying it leaves the pieces.
    void DisconnectBorderAndBG();
    void SetBorderAndBG(PZGameGridCellBorderBG* borderandbg, std::vector<Engine::Ref<Engine::Transform>> list);
    const std::vector<Engine::Ref<Engine::Transform>>& GetBorderAndBGPieces() const { return movedChildren; }
    // Names the outline piece after the cell.
    virtual void PostDeserialize();

    Engine::Ref<Engine::Image> centerSprite;
    std::vector<Engine::Ref<Engine::Image>> edgeCornerSprites;
    // Per piece 0..13, every image under it.
    std::vector<std::vector<Engine::Ref<Engine::Image>>> allEdgeCornerSprites;
    std::vector<Engine::Ref<Engine::Image>> backgroundImages;
    std::vector<Engine::Ref<Engine::Image>> borderImages;
    // The template of the cell's outline piece, made at the cell's creation.
    Engine::Ref<Engine::GameObject> borderAndBGPrefab;
    Engine::Ref<PZGameGridCellBorderBG> borderAndBG;
    // The pieces given to the board's layers: no longer children, so they go with the cell.
    std::vector<Engine::Ref<Engine::Transform>> movedChildren;
    // Shifts every piece given to the board's layers by offset (world space).
    void MoveBackground(Engine::Vector3 offset);

    Engine::Ref<Engine::GameObject> gridCellPrefab;
    Engine::Ref<Engine::GameObject> objectPrefab;
    bool canContainBlock = true;
    bool passThrough = false;
    int maxCounter = 0;
    int startingCounter = 0;
    bool destroyedByColoredGemsOnly = true;
    int gridRow = 0;
    int gridColumn = 0;
    Engine::Ref<PZGameBlock> block;
    Engine::Ref<PZGameBlock> blockToBeSpawnedNext;

    int CurrCounter() const { return currCounter_; }
    // Clamped to 0..maxCounter (no upper bound for a negative maxCounter).
    void SetCurrCounter(int value);

    // A cell of a group also needs the group's consent.
    virtual bool CanContainBlock(const PZGameBlock* b) const;
    // Whether the board's template for the gem type fits here (false without a template).
    bool CanContainGemType(GemType gt) const;
    bool IsPassThrough() const { return !canContainBlock && passThrough; }
    bool IsEmpty() const;
    // A negative index asks for the side whose turn it is.
    bool CanBeSwapped(int playerIndex) const;
    bool CanBeShuffled() const;
    virtual bool CanTriggerMatch(bool checkBlock) const;
    virtual bool CanBeMatched(bool checkBlock) const;
    virtual bool AllowsBlockToMove() const { return true; }
    // What must not be in the board's shadow picture hides while it is taken (a plain cell has none).
    virtual void HideGridCellsForShadowPrerender(bool) {}
    // A plain cell covers one position; a group covers its size.
    virtual int gridWidth() const { return 1; }
    virtual int gridHeight() const { return 1; }
    bool HasPreInstantiatedBlock() const { return bool(blockToBeSpawnedNext); }
    PZGameBlock* GetPreInstantiatedBlock() const { return blockToBeSpawnedNext.Get(); }
    virtual void SetBlock(PZGameBlock* b);
    // The cell's block has come to rest here: its fall or move has ended.
    virtual void OnBlockArrived(PZGameBlock*) {}

    // The level keys "gridcell<index><suffix>" of this cell; a missing or unreadable key leaves
    // its field. A block template under "_objectprefab" is placed and parked.
    virtual void Deserialize(const Engine::Json::Object& map);
    // A plain cell has no keys of its own to write.
    virtual void Serialize(Engine::Json::Object&) const {}
    // A block from the template in this cell: set up by the board, parked when shouldFall.
    PZGameBlock* InstantiateObjectPrefab(PZGameBlock* templateBlock, const std::string& gemID,
                                         std::optional<GemType> blockColorOverride, bool shouldFall);
    void SetBlockToBeSpawnedNext(bool recurse);
    PZGameBlock* SpawnPreInstantiatedBlock();
    // Replaces whatever the cell holds (over the new block's whole footprint) by a block from the
    // template; no template: the cell is left empty.
    PZGameBlock* SpawnBlock(PZGameBlock* templateBlock, bool shouldFall);
    // Replaces the cell's block by an empty placeholder made from the template, standing in the
    // cell (none without a template). For a host game: nothing on this board asks it.
    PZGameBlock* SpawnEmptyBlock(PZGameBlock* emptyCellBlockPrefab);
    // The cell's kind as a level names it: "_canContainBlock" 0 is outside (passed through when
    // "_passThrough" is non-zero), anything else inside; a text that is no JSON object is inside.
    static GridCellType DeserializeGridCellType(const std::string& json);
    static GridCellType DeserializeGridCellType(const Engine::Json::Object& map);

    // ---- damage numbers ---------------------------------------------------------------------------
    // For a host game's damage numbers: the board itself never adds or looks one up.
    // The damage numbers shown on the cell, by the name of their object; dead entries are dropped
    // on an addition at most once every 5 seconds.
    void AddGemDamageIndicator(GemDamageIndicator* indicator);
    GemDamageIndicator* FindGemDamageIndicator(const std::string& name) const;
    std::map<std::string, Engine::Ref<GemDamageIndicator>> gemDamageIndicators;
    float gemDamageIndicatorsUpdateTime = 0;
    static constexpr float GEM_DAMAGE_INDICATORS_PURGE_SECONDS = 5;

    // "A1" for column 0, row 0: the column letter and the row from 1.
    std::string GetGridCellString() const { return GetGridCellString(gridColumn, gridRow); }
    static std::string GetGridCellString(int column, int row);
    static std::string ColumnToString(int column);
    static std::string RowToString(int row) { return std::to_string(row + 1); }
    // The column of an address's first letter (either case, blanks around allowed), -1 when none.
    static int StringToColumn(std::string_view gcString);
    // The row of the one digit after the letter, -1 when none.
    static int StringToRow(std::string_view gcString);

    int Index() const;
    // The board the cell belongs to (the one that made it), else the scene's board.
    PZGameBoard* Board() const;
    Engine::Ref<PZGameBoard> board;

    // ---- damage ---------------------------------------------------------------------------------
    virtual bool AllowDestroyBlock(const PZGameBlock* b, PZGameBlock::DestroyType destroyType, GemType matchGemType) const;
    virtual bool AllowDestroyGridCell(PZGameBlock::DestroyType destroyType) const;
    // Road 1: the cell's block was destroyed.
    virtual void OnBlockDestroyed(PZGameBlock* b, PZGameBlock::DestroyType destroyType, bool silent);
    // Road 2: a power, ability or rocket hits the cell; true when the tile took the hit (only a
    // tile with counter left that is not destroyed can).
    virtual bool DestroyGridCell(GemMatch* match, int matchIndex, PZGameBlock::DestroyType destroyType, bool silent);
    // Road 3: a colour match next to the cell; the eight neighbours, sides first.
    void ProcessAdjacentMatches(GemMatch* match, int matchIndex, bool silent);
    void ProcessAdjacentMatch(PZGameGridCell* n, GemMatch* match, int matchIndex, PZGameBlock::DestroyType destroyType,
                              bool silent);
    bool CheckDestroyOnAdjacentMatch(PZGameBlock::DestroyType destroyType, bool silent);
    // The tile's damage: counted by the board once its counter runs out.
    void ApplyDamage(int damageAmount, PZGameBlock::DestroyType destroyType, bool silent);
    // A new turn forgets the matches that damaged the cell's block.
    // The turn's hits are forgotten; the cell's block hears of the turn.
    void OnBeginTurn();
    // The block's hint shine, passed on (nothing without a block).
    void ShowHint(bool isFirst);
    // The block's flip, passed on (nothing without a block).
    void FlipGem(int playerIndex);
    void CancelFlipGem();
    bool IsFlippingGem() const;
    // Nothing to pass on: the board tells every block itself, once, however many cells it covers.
    void OnMatchMade() {}
    // A rotator turns its blocks here.
    virtual void OnEndTurn(bool) {}
    // The group (a rotator, say) whose rectangle holds this cell, the group's own cell included.
    Engine::Ref<PZGameGridCell> gridCellGroup;
    void SetGridCellGroup(PZGameGridCell* group) { gridCellGroup = group; }
    // A cell always takes input; its main picture is the tile image, else the centre piece.
    bool AllowInput() const { return true; }
    Engine::Image* mainImage() const { return tileImage ? tileImage.Get() : centerSprite.Get(); }
    // The plain cell's colour never changes.
    void UpdateColor() {}
    bool destroyedByDestroyedBlock = false;
    bool destroyedByAdjacentMatches_Orthogonal = false;
    bool destroyedByAdjacentMatches_Diagonal = false;
    bool destroyedByPowerPieces = true;
    bool destroyedByAbilities = true;
    bool destroyedBySpaceRocket = true;
    bool isDestroyed = false;
    // Writes isDestroyed; an overlay tile swaps to its plain template when it goes.
    virtual void SetDestroyed(bool value) { isDestroyed = value; }
    // Takes the tile template "Prefabs_GX/Battle/GridCells/<tileName>" and its points; a name
    // that loads nothing changes nothing.
    void ChangeGridCellPrefab(const std::string& tileName);
    // The matches (by key) that already took a step off the cell's block this turn.
    std::vector<std::uint64_t> processedMatchKeys;

    // ---- picture and feedback -------------------------------------------------------------------
    // The tile's points from the tile table row of its template's name (no row: 0).
    void SetupPoints();
    // The tile's picture: with counter pictures the one for the damage taken (none once the
    // counter is gone), else the animation's frame; a tile without pictures is left as it is.
    // The counter label follows.
    virtual void SetupSprite();
    // The counter label, with the counter: above 1 while showHP, at 1 with showHPWhen1 and at 0
    // with showHPWhen0.
    virtual void UpdateText();
    // Fits the tile picture into the tile image's first rectangle, unless told not to.
    void FixImageAspect();
    // The centre piece's object: what flies to a cleared-tiles goal.
    Engine::GameObject* GetObjectivePrefab() const { return centerSprite ? centerSprite->gameObject() : nullptr; }
    // A copy of the template flies to every cleared-tiles goal of this tile on the level board.
    void SpawnObjectiveSprites(Engine::GameObject* objectivePrefab);
    void SpawnDestroyFX();
    void Awake() override;
    // The creation's outline step: the edge pieces' pictures are collected, and the outline piece
    // is made from its template (a cell rebuilt once the level is read takes over its old one).
    void SetupOutlinePieces();
    // The creation's capture of the tile image's scale and rectangle and the cell's rotation
    // (a cell the board makes gets its tile image after it woke, so it is taken again then).
    void CaptureTileImage();
    void Start() override;
    void OnDestroy() override;
    // The animated tile's frames.
    void Update() override;
    // The drag's marks and the hold, on the cell and passed on to its block.
    void Select(int matchCount);
    void Unselect(int matchCount);
    void SetHeld(bool held);
    void ShowInvalidClick();
    // A tutorial's marks: the block of a faded cell that is not highlighted is dimmed.
    void SetHighlighted(bool value);
    void SetFaded(bool value);
    // Whether any cell is highlighted or faded through the two calls above (a block on such a
    // cell paints itself every frame, so no block rests meanwhile).
    static bool AnyMarked();
    ~PZGameGridCell() override;
    bool highlighted = false;
    bool faded = false;
    int Points = 0;
    bool selected = false;
    float sortValue = 0;
    Engine::Ref<Engine::Image> tileImage;
    Engine::Ref<Engine::Text> counterLabel;
    // One picture per damage step, or the frames of an animated tile.
    std::vector<std::shared_ptr<Engine::Sprite>> tileSprites;
    bool animateTileSprites = false;
    // Frames per second; a negative rate plays backwards.
    float animateTileSpritesFPS = 3;
    float animateTileSpritesFrame = 0;
    bool dontFixSpriteAspect = true;
    bool spriteFitToWidth = false;
    bool showHP = true;
    bool showHPWhen1 = false;
    bool showHPWhen0 = false;
    // Shown at the cell when its tile is destroyed.
    Engine::Ref<Engine::GameObject> destroyFxPrefab;
    // The tile image's rectangle when the cell was made: what its pictures are fitted into.
    Engine::Rect origImageRect;
    // The tile image's scale and the cell's rotation when the cell was made.
    Engine::Vector3 origImageScale{1, 1, 1};
    Engine::Vector3 origImageEulerAngles{0, 0, 0};

    // ---- pointer input, to the driver ------------------------------------------------------------
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    int currCounter_ = 0;
    void UpdateMarked();
};

} // namespace GXProto
