/*
 * Builds the grid of a collapse board, reads and writes its levels, converts between cells and
 * positions, and spawns blocks into cells. Setup clears everything and makes plain cells and
 * spawners, then hands over to Deserialize; that reads a LevelFile and runs ApplyLevel, which
 * calls Setup again for the bare grid and lays the level's cells and blocks over it. The
 * deserializing flag keeps these two from calling each other without end. Cells lie in one list at
 * column + row * gridWidth, with row 0 at the top. A spawn goes through SpawnBlock, SetupBlock and
 * PlaceBlockInGridCell, which keep a cell's block and a block's gridCell pointing at each other.
 */
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "battle/model/PlayerState.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/BoardPicture.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/LevelFile.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "collapse/levelgame/ObstacleTemplates.h"
#include "collapse/levelgame/TempPopup.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Bundle.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "ui/input/InputLock.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace GXProto {

namespace {
const Engine::Color kPlateColor{0.16f, 0.18f, 0.24f, 1.0f};
// The alpha of 0.45 lets the plate under the tile show through.
const Engine::Color kTileColor{0.55f, 0.4f, 0.25f, 0.45f};
// The picture of a made cell's tile, the same for every cell: it carries the tile's colour, so
// a copy of it (a goal's icon) looks like the tile.
const std::shared_ptr<Engine::Sprite>& TileSprite() {
    static const std::shared_ptr<Engine::Sprite> sprite = [] {
        auto made = Engine::Sprite::Create("GridCellTile", {64, 64});
        made->color = kTileColor;
        made->colorGiven = true;
        return made;
    }();
    return sprite;
}
} // namespace

namespace {
// Held inside a function so that it is constructed before its first use, whichever source file
// asks first. Instance fills it and OnDestroy empties it.
Engine::Ref<PZGameBoard>& Cached() {
    static Engine::Ref<PZGameBoard> cached;
    return cached;
}

// A vector carried through the board's rotation and scale, without its position.
Engine::Vector3 TransformVector(const Engine::Transform* t, Engine::Vector3 v) {
    // Scale comes first, then rotation: with a scale of 2 on x and no rotation, (3, 0, 0) becomes
    // (6, 0, 0).
    return t->rotation() * Engine::Vector3::Scale(t->lossyScale(), v);
}

// The inverse: the board's rotation undone, then its scale (an axis of scale 0 gives 0).
Engine::Vector3 InverseTransformVector(const Engine::Transform* t, Engine::Vector3 v) {
    // Undone in the opposite order to TransformVector, rotation before scale; the other way round
    // would divide by the scale of the wrong axes on a rotated board.
    const Engine::Vector3 r = t->rotation().Inverse() * v;
    const Engine::Vector3 s = t->lossyScale();
    return {s.x == 0 ? 0 : r.x / s.x, s.y == 0 ? 0 : r.y / s.y, s.z == 0 ? 0 : r.z / s.z};
}
} // namespace

namespace {

// A tutorial step that holds the input holds the board's cells too: the board's own in a match,
// else every cell the scenes hold.
[[maybe_unused]] const bool cellsBlockable = [] {
    // Only the registration runs while the program starts. The scene and the board are looked up
    // each time the finder is called, so it gives the cells of that moment.
    InputLock::AddTouchableFinder([](std::vector<Engine::Component*>& out) {
        const bool inBattle =
            OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene();
        PZGameBoard* board = inBattle ? PZGameBoard::Instance() : nullptr;
        if (board) {
            // Slots may be empty, so each one is tested before it is handed out.
            for (const auto& cell : board->gridCells) {
                if (cell) {
                    out.push_back(cell.Get());
                }
            }
            return;
        }
        for (PZGameGridCell* cell : Engine::FindObjectsOfType<PZGameGridCell>()) {
            out.push_back(cell);
        }
    });
    return true;
}();

} // namespace

// Searches only while the stored reference is empty and takes the first board that is active and
// enabled. A board that is disabled later stays the answer until it is destroyed; with no board at
// all the result is null.
PZGameBoard* PZGameBoard::Instance() {
    Engine::Ref<PZGameBoard>& cached = Cached();
    if (!cached) {
        for (PZGameBoard* board : Engine::FindObjectsOfType<PZGameBoard>()) {
            if (board->isActiveAndEnabled()) {
                cached = board;
                break;
            }
        }
    }
    return cached.Get();
}

void PZGameBoard::Awake() {
    canvas = PZGame::FindInParents<Engine::Canvas>(gameObject());
    // Works on the templates themselves, so blocks copied from them later start out already
    // treated.
    const auto fixUp = [](PZGameBlock* templateBlock) {
        if (templateBlock) {
            OrvCore::OrvPrefabManager::FixPrefab(templateBlock->gameObject());
            OrvCore::OrvResourceManager::ApplyFastUIShaderToChildren(templateBlock->gameObject());
        }
    };
    fixUp(gemPrefab.Get());
    for (const auto& templateBlock : availableBlockPrefabs) {
        fixUp(templateBlock.Get());
    }
    gameCamera = Engine::FindObjectOfType<PZGameCamera>();
    // The scale the board starts with is the base that GetBoardScale divides by.
    origScale = transform()->localScale();
}

void PZGameBoard::OnEnable() {
    // Once: a later activation finds it there. The two turn materials are names of UI materials
    // here, not loaded resources, so they take no load fix-up.
    if (transform()->Find(" DummyBlock")) {
        return;
    }
    // The name, with its leading space, must stay the same as in the search above, or each
    // activation would add another object.
    Engine::GameObject* dummy = Engine::GameObject::Create(" DummyBlock");
    dummy->transform()->SetParent(transform(), false);
    dummy->SetActive(false);
}

// Looks the camera up again when Awake found none or the one it found is gone. The result can
// still be null, and callers here test for that.
PZGameCamera* PZGameBoard::GetGameCamera() const {
    if (!gameCamera) {
        gameCamera = PZGameCamera::Instance();
    }
    return gameCamera.Get();
}

void PZGameBoard::OnDestroy() {
    // Only the board in the cache may clear it: when an old board goes after a new one was stored,
    // the new one must stay.
    if (Cached().Get() == this) {
        Cached() = nullptr;
    }
}

// Carries the rolls that decide play, such as the multiplier in SetupBlock. Made on first use with
// a fixed seed, so the same calls in the same order give the same results; adding or dropping a
// draw shifts the ones after it.
Engine::RandomStream& PZGameBoard::RuleStream() {
    if (!ruleStream_) {
        ruleStream_ = std::make_unique<Engine::RandomStream>(0);
    }
    return *ruleStream_;
}

// Kept apart from the rule stream so that a draw made for show does not move the sequence the
// rules depend on.
Engine::RandomStream& PZGameBoard::PresentationStream() {
    if (!presentationStream_) {
        presentationStream_ = std::make_unique<Engine::RandomStream>(0x5eed);
    }
    return *presentationStream_;
}

// ---- building ------------------------------------------------------------------------------------

Engine::Vector3 PZGameBoard::GetBoardScale() const {
    // A recorded scale with an axis of 0 or less gives no ratio at all.
    if (origScale.x <= 0 || origScale.y <= 0 || origScale.z <= 0) {
        return {0, 0, 0};
    }
    // The present scale as a share of the recorded one: recorded 2 and now 1 gives 0.5 on that
    // axis.
    const Engine::Vector3 now = transform()->localScale();
    return {now.x / origScale.x, now.y / origScale.y, now.z / origScale.z};
}

// Rebuilds the board from nothing. Given text, it reads that level; without text, it makes the
// default cells; called from ApplyLevel, it stops after the bare grid. The spawn limits are left
// alone, which is why ApplyLevel can set them before this call and SetupNewBoard clears them
// itself.
void PZGameBoard::Setup(const std::optional<std::string>& levelJson, std::string* error) {
    // Cleared first, so that cells replaced during the rebuild are not taken for cells replaced in
    // play, whose outline is kept.
    deserialized = false;
    hasFilledBoard = false;
    DestroyBlocks(false);
    DestroyGridCells();
    // Must come before the lists are sized and before a position is worked out, as both use the
    // width and height.
    gridWidth = std::clamp(gridWidth, MIN_GRID_WIDTH, MAX_GRID_WIDTH);
    gridHeight = std::clamp(gridHeight, MIN_GRID_HEIGHT, MAX_GRID_HEIGHT);
    // The pitch is unknown until the first cell has been measured in CreateGridCell.
    gridCellWidth = 0;
    gridCellHeight = 0;
    gridCells.assign(std::size_t(gridWidth * gridHeight), nullptr);
    float zOffset = 0;
    bool getBounds = true;
    // From the bottom row up, left to right. Each cell made lies 0.0001 nearer on z than the one
    // before, so no two share a depth; on a 9 by 9 grid the last one is at -0.008. Only the first
    // cell made sets the pitch.
    for (int i = gridHeight - 1; i >= 0; --i) {
        for (int j = 0; j < gridWidth; ++j) {
            if (CreateGridCell(i, j, zOffset, getBounds)) {
                zOffset -= 0.0001f;
                getBounds = false;
            }
        }
    }
    gemIDs.assign(GemDataManager::HasInstance() ? std::size_t(GemDataManager::Instance().GetDataCount()) : 0, "");
    // After the cells, because a spawner's position needs the pitch that the first cell gave.
    SetupSpawners();
    topRows.assign(std::size_t(gridWidth), 0);
    // A colour forced during an earlier level must not carry over. The done function may stay, as
    // SpawnBlock asks it only while a colour is forced.
    forcePinGemType = GemType::None;
    forceBreakPinGemType = GemType::None;
    forceGemType = GemType::None;
    forceGemTypePlayerIndex = -1;
    if (levelJson && !levelJson->empty()) {
        std::string why;
        // A level that does not read still leaves a playable grid: the caller gets the reason, and
        // the board is built from the default cells.
        if (!Deserialize(levelJson, false, &why)) {
            if (error) {
                *error = why;
            }
            Deserialize(std::nullopt, true);
        }
    } else if (!deserializing) {
        // Skipped when ApplyLevel is the caller, since the flag is set then; without that test the
        // two would call each other for ever.
        Deserialize(std::nullopt, true);
    }
}

// In default mode no text is needed and the build goes ahead with the present size. Otherwise the
// level is read in full first, and a failure returns false with the reason before the grid is
// touched.
bool PZGameBoard::Deserialize(const std::optional<std::string>& json, bool useDefaultGridCellPrefab, std::string* error) {
    LevelFile level;
    if (!useDefaultGridCellPrefab) {
        std::string why;
        if (!json || !LevelFile::Read(*json, IsLevelBoard(), level, why)) {
            // Nothing of a level that does not read reaches the board.
            FixGridCellOrder();
            deserialized = true;
            if (error) {
                *error = json ? why : "the level has no text";
            }
            return false;
        }
    }
    // The flag is cleared on every road out, so a later Setup reads its level again.
    struct Reading {
        bool& flag;
        explicit Reading(bool& f) : flag(f) { flag = true; }
        ~Reading() { flag = false; }
    } reading(deserializing);
    // Without a level the size, fill type and limits the board already has stay in force.
    ApplyLevel(useDefaultGridCellPrefab ? nullptr : &level, useDefaultGridCellPrefab);
    deserialized = true;
    return true;
}

// The order matters: sizes and limits first, then the bare grid of that size, then template cells
// over it, then spawners and the cells' own keys, and last the steps that look at the finished
// grid. A null level runs only the parts that need no keys.
void PZGameBoard::ApplyLevel(const LevelFile* level, bool useDefaultGridCellPrefab) {
    if (level) {
        // The raw size from the file; Setup clamps it, giving the width for which LevelFile read
        // its spawners.
        gridWidth = level->gridWidth;
        gridHeight = level->gridHeight;
        hiddenRowCount = level->hiddenRowCount;
        initialBoardFillType = level->initialBoardFillType;
        spawnLimits = level->spawnLimits;
        tileSpawnLimits = level->tileSpawnLimits;
        ApplyLevelBoardKeys(*level);
    }
    Setup(std::nullopt);
    // The first shown row follows the hidden ones: with 9 rows and 2 hidden, rows 2 to 8 are
    // shown.
    topRow = hiddenRowCount;
    // The rebuilt cells took their visibility from the first shown row of before the read; with
    // the level's hidden rows that hides shown rows and shows hidden ones, so it is applied again.
    if (hiddenRowCount >= 1) {
        for (const auto& cell : gridCells) {
            if (cell) {
                cell->gameObject()->SetActive(topRow <= cell->gridRow && cell->gridRow < topRow + gridHeight - hiddenRowCount);
            }
        }
    }
    float zOffset = 0;
    for (int n = 0; n < int(gridCells.size()); ++n) {
        PZGameGridCell* templateCell = nullptr;
        if (useDefaultGridCellPrefab && defaultGridCellPrefab) {
            templateCell = defaultGridCellPrefab.Get();
        } else if (level && gridCells[std::size_t(n)]) {
            // The number in the key is the cell's place in the list, so on a width of 9
            // "gridcell12_prefab" belongs to column 3 of row 1. Without the key the plain cell
            // stays.
            const Engine::Json::Value* path = Engine::Json::Member(level->keys, "gridcell" + std::to_string(n) + "_prefab");
            if (path) {
                const std::string text = path->is_string() ? std::string(path->get_string()) : std::string();
                Engine::GameObject* object = OrvCore::OrvResourceManager::LoadResource(text);
                templateCell = object ? object->GetComponent<PZGameGridCell>() : nullptr;
                if (!templateCell) {
                    // The level goes on loading, with the plain cell left in this place.
                    Engine::Debug::LogError("prefab is null.  path=" + text);
                }
            }
        }
        if (templateCell) {
            // Not measured again: the pitch taken from the first plain cell holds for the whole
            // grid.
            InstantiateGridCellPrefab(templateCell, GetGridRow(n), GetGridColumn(n), zOffset, false);
            zOffset -= 0.0001f;
        }
    }
    if (level) {
        // Before the cells, because filling a cell below asks its column's spawner for a block,
        // and that spawner must already have the level's list.
        for (const auto& spawner : spawners) {
            if (spawner) {
                spawner->Deserialize(*level);
            }
        }
        for (const auto& cell : gridCells) {
            if (!cell) {
                continue;
            }
            cell->Deserialize(level->keys);
            // Only a cell that is still without a block after reading its keys is filled, so
            // blocks placed by the level come before random ones.
            if (initialBoardFillType == InitialBoardFillType::PreFilledRandomly && cell->canContainBlock && !cell->block) {
                // The block starts at the position of its own cell, not above the board.
                const Engine::Vector2 at = GetWorldBlockPosition(cell->gridColumn, cell->gridRow);
                SpawnBlock(cell->gridColumn, cell->gridRow, at.x, at.y, "", std::nullopt, false, nullptr, "", true, false);
            }
        }
        // Announced once for each build: Setup clears the flag and this sets it again.
        if (!hasFilledBoard && initialBoardFillType == InitialBoardFillType::PreFilledRandomly) {
            GXGameBoard::OnGemBoardFilled();
            hasFilledBoard = true;
        }
        // The blocks the level places are read hidden; nothing else would show them, and a
        // hidden block never ends its fall, so the board would never come to rest.
        for (const auto& cell : gridCells) {
            if (cell && cell->block && !cell->block->gameObject()->activeSelf()) {
                cell->block->gameObject()->SetActive(true);
            }
        }
    }
    // A pass of its own once the cells have read their keys, so that no cell is worked on while
    // others are still in their plain state.
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->SetupEdgesAndCorners(false);
        }
    }
    FixGridCellOrder();
    // Runs last, when cells, blocks, outlines and order are in place.
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->PostDeserialize();
        }
    }
}

// Makes a plain cell at row i, column j and puts it in its slot, replacing what was there; null
// when the cell component cannot be added, and the slot then stays empty. The position must be on
// the grid, as the slot is not checked.
PZGameGridCell* PZGameBoard::CreateGridCell(int i, int j, float zOffset, bool getBounds) {
    // Row 2, column 3 on a width of 9 is slot 21.
    const std::size_t slot = std::size_t(j + i * gridWidth);
    if (gridCells[slot]) {
        Engine::Object::Destroy(gridCells[slot]->gameObject());
        gridCells[slot] = nullptr;
    }
    Engine::GameObject* object = Engine::GameObject::Create("GridCell");
    if (Engine::AsRectTransform(transform())) {
        // On a canvas a cell is a plate that takes the pointer; images are no renderers, so it
        // still measures zero.
        auto* rect = object->AddComponent<Engine::RectTransform>();
        // Four units less than the spacing, so neighbouring plates leave a gap: 100 gives 96. The
        // floor of 1 keeps a small spacing from giving a size of zero or less.
        rect->SetSizeDelta({std::max(1.0f, gridCellSpacing.x - 4), std::max(1.0f, gridCellSpacing.y - 4)});
        object->AddComponent<Engine::Image>()->SetColor(kPlateColor);
    }
    PZGameGridCell* cell = object->AddComponent<PZGameGridCell>();
    if (!cell) {
        Engine::Object::Destroy(object);
        return nullptr;
    }
    if (Engine::AsRectTransform(transform())) {
        // The tile over the plate while its counter lasts, with the count left on it.
        Engine::GameObject* tile = Engine::GameObject::Create("Tile", object->transform());
        auto* tileRect = tile->AddComponent<Engine::RectTransform>();
        // Anchors at opposite corners with no extra size make the tile stretch with the plate; the
        // label below does the same.
        tileRect->SetAnchorMin({0, 0});
        tileRect->SetAnchorMax({1, 1});
        tileRect->SetSizeDelta({0, 0});
        Engine::Image* tileImage = tile->AddComponent<Engine::Image>();
        // The pointer must pass through the tile and the label to the plate, which is what takes
        // it.
        tileImage->raycastTarget = false;
        // Off until a counter shows it: a plain cell has no tile.
        tileImage->SetEnabled(false);
        cell->tileImage = tileImage;
        cell->CaptureTileImage();
        // One picture for every counter: the tile is there until the counter runs out.
        cell->tileSprites = {TileSprite()};
        Engine::GameObject* label = Engine::GameObject::Create("Counter", object->transform());
        auto* labelRect = label->AddComponent<Engine::RectTransform>();
        labelRect->SetAnchorMin({0, 0});
        labelRect->SetAnchorMax({1, 1});
        labelRect->SetSizeDelta({0, 0});
        Engine::Text* text = label->AddComponent<Engine::Text>();
        text->raycastTarget = false;
        cell->counterLabel = text;
        cell->SetupSprite();
        // The plate shows its part of the field's outline too.
        AddCellOutline(*cell, std::max(1.0f, gridCellSpacing.x - 4));
        cell->SetupOutlinePieces();
    }
    object->layer = gameObject()->layer;
    cell->board = this;
    // Row and column are set before the name, which is made from them.
    cell->gridRow = i;
    cell->gridColumn = j;
    object->name = "GridCell_" + cell->GetGridCellString();
    object->transform()->SetParent(transform(), true);
    object->transform()->SetLocalScale({gridCellScale, gridCellScale, gridCellScale});
    if (getBounds) {
        // A plain cell has no picture of its own: it measures zero and the pitch is the spacing.
        const Engine::Bounds measured = cell->GetBounds(&ignoreTags);
        // Must come before the position is set further down, which is worked out from this pitch:
        // a measured size of 0 and a spacing of 100 give a pitch of 100.
        gridCellWidth = measured.size().x + gridCellSpacing.x;
        gridCellHeight = measured.size().y + gridCellSpacing.y;
    }
    gridCells[slot] = cell;
    object->transform()->SetPosition({GetWorldBlockX(j), GetWorldBlockY(i), GRIDCELL_Z + zOffset});
    MoveOutlineToLayers(cell);
    if (hiddenRowCount >= 1) {
        object->SetActive(topRow <= i && i < topRow + gridHeight - hiddenRowCount);
    }
    return cell;
}

// Hands the cell's outline images to the shared parents where the board has them; without a parent
// they stay with the cell. Both callers do this after the cell has its position.
void PZGameBoard::MoveOutlineToLayers(PZGameGridCell* cell) const {
    if (edgeParent) {
        cell->MoveBorderImages(edgeParent->transform());
    }
    if (backgroundParent) {
        cell->MoveBackgroundImages(backgroundParent->transform());
    }
}

// Replaces the cell at row i, column j by a copy of a template while its block lives on, and in
// play its outline too. Returns null and changes nothing when no copy can be made. The position
// must be on the grid, as the slot is not checked.
PZGameGridCell* PZGameBoard::InstantiateGridCellPrefab(PZGameGridCell* templateCell, int i, int j, float zOffset,
                                                       bool getBounds) {
    const std::size_t slot = std::size_t(j + i * gridWidth);
    // The copy first: a template that makes no cell leaves the old cell, and its block, as they are.
    PZGameGridCell* cell = templateCell ? Engine::Instantiate(templateCell, transform()) : nullptr;
    if (!cell) {
        return nullptr;
    }
    Engine::Ref<PZGameBlock> kept;
    Engine::Ref<PZGameGridCellBorderBG> outline;
    std::vector<Engine::Ref<Engine::Transform>> moved;
    if (PZGameGridCell* old = gridCells[slot].Get()) {
        if (old->block) {
            // The block is a child of the old cell and would be destroyed with it, so it moves to
            // the board until the new cell can take it.
            kept = old->block;
            kept->transform()->SetParent(transform(), false);
            old->SetBlock(nullptr);
        }
        // Rebuilt in play: the outline stays where it is. A level being read builds its own.
        if (deserialized && !deserializing) {
            outline = old->borderAndBG;
            // Collected before the disconnect below, while the old cell still has its pieces.
            moved = old->GetBorderAndBGPieces();
            old->DisconnectBorderAndBG();
        }
        Engine::Object::Destroy(old->gameObject());
        gridCells[slot] = nullptr;
    }
    // Serialize takes the template's name from here when it writes the cell's prefab path.
    cell->gridCellPrefab = templateCell->gameObject();
    cell->board = this;
    cell->gridRow = i;
    cell->gridColumn = j;
    cell->gameObject()->name = "GridCell_" + cell->GetGridCellString();
    if (getBounds) {
        const Engine::Bounds measured = cell->GetBounds(&ignoreTags);
        // The pitch here is the measured size plus gridCellSizeOffset, where a plain cell adds the
        // spacing.
        gridCellWidth = measured.size().x + gridCellSizeOffset.x;
        gridCellHeight = measured.size().y + gridCellSizeOffset.y;
    }
    gridCells[slot] = cell;
    cell->transform()->SetPosition({GetWorldBlockX(j), GetWorldBlockY(i), GRIDCELL_Z + zOffset});
    if (kept) {
        kept->transform()->SetParent(cell->transform(), false);
        // The block's anchor follows it: the old cell is gone at the end of the frame.
        if (!kept->gridCell || (kept->gridCell->gridColumn == j && kept->gridCell->gridRow == i)) {
            // Only when the replaced cell was the anchor: a block two cells wide anchored at
            // column 3 keeps that anchor when the cell at column 4 is replaced.
            kept->gridCell = cell;
        }
        cell->SetBlock(kept.Get());
    }
    MoveOutlineToLayers(cell);
    if (outline) {
        cell->SetBorderAndBG(outline.Get(), std::move(moved));
    }
    // A tile made in play shows its own picture at once, not the template's until it starts.
    cell->SetupSprite();
    if (hiddenRowCount >= 1) {
        // The same window of shown rows as in CreateGridCell, since a copy brings the active state
        // of its template.
        cell->gameObject()->SetActive(topRow <= i && i < topRow + gridHeight - hiddenRowCount);
    }
    return cell;
}

// Picks the template by its place in gridCellPrefabs; an index outside the list or an empty entry
// gives null and leaves the cell alone.
PZGameGridCell* PZGameBoard::InstantiateGridCellPrefab(int gridCellPrefabIdx, int i, int j, float zOffset,
                                                       bool getBounds) {
    if (gridCellPrefabIdx < 0 || gridCellPrefabIdx >= int(gridCellPrefabs.size()) ||
        !gridCellPrefabs[std::size_t(gridCellPrefabIdx)]) {
        return nullptr;
    }
    return InstantiateGridCellPrefab(gridCellPrefabs[std::size_t(gridCellPrefabIdx)].Get(), i, j, zOffset,
                                     getBounds);
}

// Unlike InstantiateGridCellPrefab this drops the old cell's block, keeps the template's name and
// adds no depth offset. It returns null, with the grid unchanged, for a slot outside the list or a
// failed copy.
PZGameGridCell* PZGameBoard::SetGridCellPrefab(PZGameGridCell* templateCell, int i, int j, bool getBounds) {
    const std::size_t slot = std::size_t(j + i * gridWidth);
    // The cast turns a negative slot into a huge one, so this one test covers both ends. It checks
    // the slot alone: j itself must be below gridWidth.
    if (slot >= gridCells.size()) {
        return nullptr;
    }
    // The copy first, as above: a failed copy leaves the slot as it was.
    PZGameGridCell* cell = templateCell ? Engine::Instantiate(templateCell) : nullptr;
    if (!cell) {
        return nullptr;
    }
    if (PZGameGridCell* old = gridCells[slot].Get()) {
        // Its block goes with it.
        if (old->block) {
            // Takes the block off the board's list; as a child of the old cell it is destroyed
            // along with that cell.
            RemoveBlock(old->block.Get());
        }
        Engine::Object::Destroy(old->gameObject());
        gridCells[slot] = nullptr;
    }
    cell->gridCellPrefab = templateCell->gameObject();
    cell->board = this;
    cell->gameObject()->name = templateCell->gameObject()->name;
    cell->transform()->SetParent(transform(), true);
    if (getBounds) {
        const Engine::Bounds measured =
            PZGame::GetRendererBoundsRecursive(cell->transform(), nullptr, false, &ignoreTags);
        gridCellWidth = measured.size().x + gridCellSizeOffset.x;
        gridCellHeight = measured.size().y + gridCellSizeOffset.y;
    }
    gridCells[slot] = cell;
    cell->transform()->SetPosition({GetWorldBlockX(j), GetWorldBlockY(i), GRIDCELL_Z});
    cell->gridRow = i;
    cell->gridColumn = j;
    return cell;
}

// Makes one spawner for each column, replacing those there were. Needs the clamped width and the
// measured pitch, so Setup calls it after making the cells.
void PZGameBoard::SetupSpawners() {
    for (const auto& spawner : spawners) {
        if (spawner) {
            Engine::Object::Destroy(spawner->gameObject());
        }
    }
    spawners.assign(std::size_t(gridWidth), nullptr);
    for (int c = 0; c < gridWidth; ++c) {
        Engine::GameObject* object =
            Engine::GameObject::Create(std::string("Spawner_Column") + (c < 10 ? "0" : "") + std::to_string(c));
        object->transform()->SetParent(transform(), false);
        // Row -1 is one cell height above the top row.
        object->transform()->SetPosition({GetWorldBlockX(c), GetWorldBlockY(-1), 0});
        PZGameBlockSpawner* spawner = object->AddComponent<PZGameBlockSpawner>();
        spawners[std::size_t(c)] = spawner;
        spawner->Init(c);
    }
}

void PZGameBoard::DestroyBlocks(bool silent) {
    // Works from a copy with the list already empty, so a block that takes itself off the list
    // while it is being destroyed cannot upset the loop.
    const std::vector<Engine::Ref<PZGameBlock>> copy = blocks;
    blocks.clear();
    for (const auto& b : copy) {
        if (b) {
            // Silent removal takes effect at once; the other kind lasts until the end of the
            // frame.
            silent ? Engine::Object::DestroyImmediate(b->gameObject()) : Engine::Object::Destroy(b->gameObject());
        }
    }
}

// Removes the spawners as well, since they belong to the same columns. Both lists end up empty,
// and lookups give null until Setup fills them again.
void PZGameBoard::DestroyGridCells() {
    for (const auto& cell : gridCells) {
        if (cell) {
            Engine::Object::Destroy(cell->gameObject());
        }
    }
    gridCells.clear();
    for (const auto& spawner : spawners) {
        if (spawner) {
            Engine::Object::Destroy(spawner->gameObject());
        }
    }
    spawners.clear();
}

// Moves the cells behind the spawners in the order of the board's children. On a canvas, later
// children are drawn over earlier ones.
void PZGameBoard::FixGridCellOrder() {
    int place = 0;
    for (const auto& spawner : spawners) {
        if (spawner) {
            // One past the furthest spawner; without spawners the cells go to the front.
            place = std::max(place, spawner->transform()->GetSiblingIndex() + 1);
        }
    }
    for (const auto& cell : gridCells) {
        // A cell that hangs under another parent is left there, as an index among the board's
        // children means nothing for it.
        if (cell && cell->transform()->parent() == transform()) {
            cell->transform()->SetSiblingIndex(place);
        }
    }
}

// ---- the level file ------------------------------------------------------------------------------

std::string PZGameBoard::Serialize() const {
    // Writes the keys that LevelFile and the cells read back. Most numbers go out as decimal text,
    // and for the limits that is required: IntegerText refuses a plain number.
    Engine::Json::Object map;
    map["gridWidth"] = std::to_string(gridWidth);
    map["gridHeight"] = std::to_string(gridHeight);
    map["hiddenRowCount"] = std::to_string(hiddenRowCount);
    map["topRow"] = std::to_string(topRow);
    map["initialBoardFillType"] = Engine::EnumToString(initialBoardFillType);
    Engine::Json::Object limits;
    // The numbers run without a gap, as the reader stops at the first index it does not find.
    for (std::size_t i = 0; i < spawnLimits.size(); ++i) {
        const std::string n = std::to_string(i);
        limits["spawnLimits_gemType_" + n] = Engine::EnumToString(spawnLimits[i].gemType);
        limits["spawnLimits_obstacleType_" + n] = Engine::EnumToString(spawnLimits[i].obstacleType);
        limits["spawnLimits_minBoardCount_" + n] = std::to_string(spawnLimits[i].minBoardCount);
        limits["spawnLimits_maxBoardCount_" + n] = std::to_string(spawnLimits[i].maxBoardCount);
        limits["spawnLimits_maxSpawnsPerLevel_" + n] = std::to_string(spawnLimits[i].maxSpawnsPerLevel);
    }
    map["spawnLimits"] = std::move(limits);
    Engine::Json::Object tiles;
    for (std::size_t i = 0; i < tileSpawnLimits.size(); ++i) {
        const std::string n = std::to_string(i);
        if (tileSpawnLimits[i].tileName) {
            tiles["tileSpawnLimits_tileName_" + n] = *tileSpawnLimits[i].tileName;
        } else {
            // Null stands for no name, and the reader leaves the name unset for it.
            tiles["tileSpawnLimits_tileName_" + n] = nullptr;
        }
        tiles["tileSpawnLimits_maxBoardCount_" + n] = std::to_string(tileSpawnLimits[i].maxBoardCount);
        tiles["tileSpawnLimits_maxSpawnsPerLevel_" + n] = std::to_string(tileSpawnLimits[i].maxSpawnsPerLevel);
    }
    map["tileSpawnLimits"] = std::move(tiles);
    for (std::size_t c = 0; c < spawners.size(); ++c) {
        const PZGameBlockSpawner* spawner = spawners[c].Get();
        if (!spawner) {
            continue;
        }
        const std::string key = "spawner" + std::to_string(c);
        map[key + "_spawningEnabled"] = spawner->spawningEnabled;
        map[key + "_spawnOrder"] = Engine::EnumToString(spawner->spawnOrder);
        map[key + "_disableItemDrops"] = spawner->disableItemDrops;
        if (!spawner->spawnList) {
            // The key is written even without a list, because the reader fails when it is missing;
            // null keeps the spawner's built-in colours.
            map[key + "_spawnList"] = nullptr;
            continue;
        }
        Engine::Json::Object list;
        int written = 0;
        for (const PZGameBlockSpawner::SpawnInfo& info : *spawner->spawnList) {
            const std::string path = info.blockPrefabPath.empty() ? TemplatePath(info.blockPrefab.Get()) : info.blockPrefabPath;
            if (path.empty()) {
                // An entry that no path can be found for is left out and uses up no number: of
                // three entries with the second skipped, the others become 0 and 1. A gap would
                // end the list on reading.
                continue;
            }
            const std::string n = std::to_string(written++);
            list["spawnBlockPrefab" + n] = path;
            list["spawnWeight" + n] = std::to_string(info.weight);
            list["spawnParams" + n] = info.spawnParams;
            list["disableSpawnDuringInitialFill" + n] = info.disableSpawnDuringInitialFill;
            list["minSpawnRow" + n] = std::to_string(info.minSpawnRow);
            list["maxSpawnRow" + n] = std::to_string(info.maxSpawnRow);
        }
        map[key + "_spawnList"] = std::move(list);
    }
    for (const auto& ref : gridCells) {
        const PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        const std::string key = "gridcell" + std::to_string(cell->Index());
        if (cell->gridCellPrefab) {
            const std::string path = kGridCellFolder + std::string(cell->gridCellPrefab->name);
            // Only a path that leads to a template is written, so a cell made otherwise reads back
            // as a plain cell and not as an error.
            if (Engine::Resources::HasTemplate(path)) {
                map[key + "_prefab"] = path;
            }
        }
        map[key + "_canContainBlock"] = std::to_string(cell->canContainBlock ? 1 : 0);
        map[key + "_passThrough"] = std::to_string(cell->passThrough ? 1 : 0);
        // A block is written at its anchor cell only (a parked one too).
        const PZGameBlock* b = cell->block ? cell->block.Get() : cell->GetPreInstantiatedBlock();
        // Without the anchor test a block two cells wide would be written twice and read back as
        // two blocks. A block that has no gridCell is written at the cell where it was found.
        if (b && !b->isEmptyBlock && (!b->gridCell || b->gridCell.Get() == cell)) {
            if (const std::string path = TemplatePath(b); !path.empty()) {
                map[key + "_objectprefab"] = path;
            }
        }
    }
    // Lets the kind of board add its own keys before the text is made.
    SerializeLevelBoardKeys(map);
    return Engine::Json::Write(Engine::Json::Value(std::move(map)));
}

// Finds the resource path a block can be loaded from again, or an empty text for no block or no
// fitting template. A block named "Block_Rainbow(Clone)" is looked up as "Block_Rainbow".
std::string PZGameBoard::TemplatePath(const PZGameBlock* block) {
    if (!block) {
        return {};
    }
    // The block's object carries its template's name (a copy may still end in "(Clone)"); a
    // piece without a template of that name is written as its gem type's template.
    std::string name = block->gameObject()->name;
    if (constexpr std::string_view clone = "(Clone)"; name.ends_with(clone)) {
        name.resize(name.size() - clone.size());
    }
    if (const std::string path = kBlockFolder + name; Engine::Resources::HasTemplate(path)) {
        return path;
    }
    const std::string byType = kBlockFolder + ("Block_" + Engine::EnumToString(block->gemType));
    return Engine::Resources::HasTemplate(byType) ? byType : std::string();
}

// False for a file that cannot be opened, is empty or is no valid level. The first two leave the
// board as it was.
bool PZGameBoard::LoadFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !text.empty() && Deserialize(text, false);
}

bool PZGameBoard::LoadFromResource(const std::string& path) {
    textAsset.reset();
    // The cast gives null for a resource that is no text, and the load then counts as failed. A
    // text that loads stays in textAsset even when the level in it does not read.
    textAsset = std::dynamic_pointer_cast<const Engine::TextAsset>(
        OrvCore::OrvResourceManager::LoadResource(PZGame::GetResourcePath(path), Engine::AssetKind::Text));
    return textAsset && !textAsset->text.empty() && Deserialize(textAsset->text, false);
}

// Returns true only when the new text is fully in place; otherwise it shows the reason in a popup
// and returns false.
bool PZGameBoard::SaveToFile(const std::string& path) {
    const std::string text = Serialize();
    // Written beside the file and moved over it: a write that fails leaves the old file whole.
    const std::string temporary = path + ".saving";
    std::string why;
    {
        // The system's reason goes with the message: the stream only says that it failed.
        const auto failed = [&path] {
            const int code = errno;
            return "cannot write " + path +
                   (code ? ": " + std::generic_category().message(code) : std::string());
        };
        // Cleared first, so that a code left by some earlier call is not reported as the reason
        // for this one.
        errno = 0;
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        if (!out) {
            why = failed();
        } else {
            out << text;
            // Small writes wait in the stream's buffer, so a full disk may only show up once they
            // are forced out.
            out.flush();
            if (!out.good()) {
                why = failed();
            }
        }
    }
    // The stream closed at the end of the block above, so what gets moved is a finished file.
    if (why.empty()) {
        std::error_code moved;
        std::filesystem::rename(temporary, path, moved);
        if (moved) {
            why = "cannot write " + path + ": " + moved.message();
        }
    }
    if (!why.empty()) {
        std::error_code ignored;
        // Its own failure is ignored: the user should see why the save failed, not why the
        // clean-up did.
        std::filesystem::remove(temporary, ignored);
        TempPopup::ShowPopup("Error Saving\n" + why, "OK");
        return false;
    }
    textAsset.reset();
    return true;
}

// ---- coordinates --------------------------------------------------------------------------------

PZGameGridCell* PZGameBoard::GetGridCell(int col, int row) const {
    // Column and row are tested one by one, since the index alone would not do: on a width of 9,
    // column 9 of row 0 is index 9, which is column 0 of row 1.
    if (col < 0 || row < 0 || col >= gridWidth || row >= gridHeight) {
        return nullptr;
    }
    return GetGridCell(col + row * gridWidth);
}

// Null for an index outside the list, and also for a slot that holds no cell.
PZGameGridCell* PZGameBoard::GetGridCell(int index) const {
    if (index < 0 || index >= int(gridCells.size())) {
        return nullptr;
    }
    return gridCells[std::size_t(index)].Get();
}

// The centre of column c, measured from the board's centre. With 9 columns, a pitch of 100 and no
// offset, column 0 is at 50 - 450 = -400 and column 4 at 0. Half the board's width is cut to a
// whole number, so a fractional half shifts all columns alike.
float PZGameBoard::GetBlockX(int c) const {
    const float w = gridCellWidth;
    return gridCellOffset.x + w * float(c) + w / 2 - std::trunc(w * float(gridWidth) / 2);
}

// Like GetBlockX but counted downwards: with 9 rows and a pitch of 100, row 0 is at 450 - 50 = 400
// and row 8 at -400.
float PZGameBoard::GetBlockY(int r) const {
    const float h = gridCellHeight;
    return gridCellOffset.y + std::trunc(h * float(gridHeight) / 2) - h / 2 - h * float(r);
}

// Carries the local position through the board's rotation and scale and then adds the board's own
// place.
float PZGameBoard::GetWorldBlockX(int col) const {
    return TransformVector(transform(), {GetBlockX(col), 0, 0}).x + transform()->position().x;
}

float PZGameBoard::GetWorldBlockY(int row) const {
    return TransformVector(transform(), {0, GetBlockY(row), 0}).y + transform()->position().y;
}

// Turns a local x into a column: with 9 columns of 100, -400 gives 0 and 0 gives 4. The result is
// not held to the grid, so 500 gives 9. A pitch of zero gives 0 instead of a division by zero.
int PZGameBoard::GetBlockColumn(float x) const {
    const float w = gridCellWidth;
    return w == 0 ? 0 : int(std::trunc((w * float(gridWidth) / 2 + x - w / 2) / w));
}

// The y is subtracted because rows count downwards: with 9 rows of 100, y 400 gives row 0 and y 0
// gives row 4.
int PZGameBoard::GetBlockRow(float y) const {
    const float h = gridCellHeight;
    return h == 0 ? 0 : int(std::trunc((h * float(gridHeight) / 2 - y - h / 2) / h));
}

// Finds the cell whose area covers a world point, or null off the grid. It takes the pitch from
// the world positions of neighbouring cells, so the board's scale is already in it.
PZGameGridCell* PZGameBoard::FindGridAtPosition(Engine::Vector3 p) const {
    const Engine::Vector2 p0 = GetWorldBlockPosition(0, 0);
    const float dx = GetWorldBlockX(1) - GetWorldBlockX(0);
    const float dy = GetWorldBlockY(1) - GetWorldBlockY(0);
    if (dx == 0 || dy == 0) {
        return nullptr;
    }
    // Counted from the outer edge of column 0, half a pitch before its centre. Floor and not
    // truncation: a point just left of the board must give -1 and so no cell, where truncation
    // would give column 0.
    const int column = int(std::floor((p.x - (p0.x - dx / 2)) / dx));
    // dy is negative, as rows go down, and dividing by it makes the rows count up. With row 0 at
    // 400 and dy -100 the edge is at 450, and y 330 gives 1.2, so row 1.
    const int row = int(std::floor((p.y - (p0.y - dy / 2)) / dy));
    return GetGridCell(column, row);
}

PZGameGridCell* PZGameBoard::GetGridCell(const std::string& gcString) const {
    const int col = PZGameGridCell::StringToColumn(gcString);
    const int row = PZGameGridCell::StringToRow(gcString);
    return col < 0 || row < 0 ? nullptr : GetGridCell(col, row);
}

int PZGameBoard::GetWorldBlockColumn(float x) const {
    return GetBlockColumn(InverseTransformVector(transform(), {x, 0, 0}).x);
}

int PZGameBoard::GetWorldBlockRow(float y) const {
    return GetBlockRow(InverseTransformVector(transform(), {0, y, 0}).y);
}

bool PZGameBoard::HasSpawner(GemType gemType, ObstacleType obstacleType) const {
    for (const auto& spawner : spawners) {
        if (spawner && spawner->Contains(gemType, obstacleType)) {
            return true;
        }
    }
    return false;
}

// Null for a column outside the list as well as for one without a spawner.
PZGameBlockSpawner* PZGameBoard::GetSpawner(int col) const {
    if (col < 0 || col >= int(spawners.size())) {
        return nullptr;
    }
    return spawners[std::size_t(col)].Get();
}

// ---- cell queries -------------------------------------------------------------------------------

bool PZGameBoard::IsPassThrough(int col, int row) const {
    const PZGameGridCell* cell = GetGridCell(col, row);
    return cell && cell->IsPassThrough();
}

// Means a cell that exists but takes no blocks. A position off the grid has no cell and gives
// false.
bool PZGameBoard::IsOutside(int col, int row) const {
    const PZGameGridCell* cell = GetGridCell(col, row);
    return cell && !cell->canContainBlock;
}

// Whether block could go into this cell. The block itself does not count as filling it, so a block
// of several cells can move onto cells it partly covers now. Off the grid, or in a hidden cell,
// the answer is false.
bool PZGameBoard::IsGridCellEmpty(int col, int row, const PZGameBlock* block, bool checkPreinstantiatedBlock) const {
    const PZGameGridCell* cell = GetGridCell(col, row);
    if (!cell || !cell->gameObject()->activeInHierarchy() || (cell->block && cell->block.Get() != block)) {
        return false;
    }
    if (!cell->CanContainBlock(block)) {
        return false;
    }
    // A block parked in the cell counts as filling it only when the caller asks for that.
    return !checkPreinstantiatedBlock || !cell->HasPreInstantiatedBlock();
}

// Whether a new block can come down to this cell from the top: it and the cells above must be
// free, with pass-through cells above skipped. The starting cell gets no such skip.
bool PZGameBoard::ShouldGridCellBeFilled(int col, int row, const PZGameBlock* block) const {
    // A block parked here is waiting to be brought out, so what lies above does not matter.
    if (const PZGameGridCell* cell = GetGridCell(col, row); cell && cell->HasPreInstantiatedBlock()) {
        return true;
    }
    for (int r = row; r >= 0; --r) {
        if (r != row && IsPassThrough(col, r)) {
            continue;
        }
        if (!IsGridCellEmpty(col, r, block, false)) {
            const PZGameGridCell* cell = GetGridCell(col, r);
            const PZGameBlock* parked = cell ? cell->GetPreInstantiatedBlock() : nullptr;
            // A parked block that may sit in an outside cell does not close the column; anything
            // else that fills a cell does.
            if (!(parked && parked->canBePlacedInOutsideCell)) {
                return false;
            }
        }
    }
    return true;
}

// Counts the shown cells that can take a block and notes the first such row of each column in
// topRows, or -1 for a column without one.
void PZGameBoard::CountFillableGridCells() {
    fillableGridCellCount = 0;
    topRows.assign(std::size_t(gridWidth), -1);
    for (int c = 0; c < gridWidth; ++c) {
        // While the board scrolls, the row coming into view counts too: one more at the bottom for
        // a positive scrollDir, and one more at the top, starting from -1, for a negative one.
        const int end = gridHeight - hiddenRowCount + (scrollDir > 0 ? 1 : 0);
        for (int i = scrollDir < 0 ? -1 : 0; i < end; ++i) {
            const PZGameGridCell* cell = GetGridCell(c, i + topRow);
            if (cell && cell->canContainBlock) {
                ++fillableGridCellCount;
                if (topRows[std::size_t(c)] < 0) {
                    topRows[std::size_t(c)] = i + topRow;
                }
            }
        }
    }
}

// Finds the next place for a block of w by h cells whose top left cell is at col, row: straight
// down first, then diagonally. Pass 1 leaves out the straight drop. retCol and retRow are written
// only when the result is true.
bool PZGameBoard::GetEmptyGridCellBelow(int pass, const PZGameBlock* block, int w, int h, int col, int row,
                                        int& retCol, int& retRow, bool checkPreinstantiatedBlock) const {
    const int a = row + 1;
    // The target row must lie inside the shown window, with one more row allowed while scrolling
    // by a positive scrollDir. With 9 rows shown from 0, a block in row 8 has nowhere to go.
    if (a < topRow || a >= topRow + gridHeight - hiddenRowCount + (scrollDir > 0 ? 1 : 0)) {
        return false;
    }
    const auto emptyOrPass = [&](int c, int r, bool& isPass) {
        if (!GetGridCell(c, r)) {
            return false;
        }
        if (IsPassThrough(c, r)) {
            // A pass-through cell can be crossed but not rested in, so it is let through and
            // noted.
            isPass = true;
            return true;
        }
        return IsGridCellEmpty(c, r, block, checkPreinstantiatedBlock);
    };
    // The last row where a block of height h still fits is gridHeight - h.
    if (pass != 1 && a <= gridHeight - h) {
        // Tries one row lower for as long as a pass-through cell is in the way: from row 2, with
        // row 3 a pass-through cell and row 4 empty, it skips 3 and returns 4.
        for (int k = 0;; ++k) {
            bool ok = true, anyPass = false;
            for (int r = a + k; r < a + k + h && ok; ++r) {
                for (int c = col; c < col + w && ok; ++c) {
                    ok = emptyOrPass(c, r, anyPass);
                }
            }
            // Something solid ends the straight drop, even after pass-through rows were crossed;
            // the diagonals are tried next.
            if (!ok) {
                break;
            }
            if (!anyPass) {
                retCol = col;
                retRow = a + k;
                return true;
            }
            if (a + k + 1 > gridHeight - h) {
                break;
            }
        }
    }
    if (!allowDiagonalDropping) {
        return false;
    }
    // Left before right, so the left side wins when both are free. A diagonal step goes one row
    // down only and does not cross pass-through cells.
    for (int side : {-1, 1}) {
        bool ok = true;
        for (int r = a; r < a + h && ok; ++r) {
            for (int c = col + side; c < col + side + w && ok; ++c) {
                ok = GetGridCell(c, r) && !IsPassThrough(c, r) && IsGridCellEmpty(c, r, block, checkPreinstantiatedBlock);
            }
        }
        if (ok) {
            retCol = col + side;
            retRow = a;
            return true;
        }
    }
    return false;
}

// Repeats the single step until none is left and gives the last place reached. col and row go in
// by value, so c and r can serve as input and output of the same call.
bool PZGameBoard::GetFurthestEmptyGridCellBelow(int pass, const PZGameBlock* block, int w, int h, int col, int row,
                                                int& retCol, int& retRow, bool checkPreinstantiatedBlock) const {
    int c = col, r = row;
    if (!GetEmptyGridCellBelow(pass, block, w, h, c, r, c, r, checkPreinstantiatedBlock)) {
        return false;
    }
    retCol = c;
    retRow = r;
    // Each step goes at least one row down, so the loop ends at the bottom. A pass above 2 makes
    // the first step only.
    while (pass <= 2 && GetEmptyGridCellBelow(pass, block, w, h, c, r, c, r, checkPreinstantiatedBlock)) {
        retCol = c;
        retRow = r;
    }
    return true;
}

// The point above the board from which a block drops into gc: a full grid height over the cell, so
// with 9 rows a cell in row 3 uses row -6, plus the offset. Without a cell it takes column 0 and
// row 0.
Engine::Vector3 PZGameBoard::GetDropPosition(const PZGameGridCell* gc) const {
    const float z = gc ? gc->transform()->position().z : GRIDCELL_Z;
    return {GetWorldBlockX(gc ? gc->gridColumn : 0), GetWorldBlockY((gc ? gc->gridRow : 0) - gridHeight) + dropPositionOffset,
            z};
}

// ---- blocks -------------------------------------------------------------------------------------

bool PZGameBoard::ChooseRandomBlockPrefab(int column, int row, bool checkPreinstantiatedBlock, PZGameBlock*& blockPrefab,
                                          std::string& params) {
    PZGameBlockSpawner* spawner = GetSpawner(column);
    if (!spawner || !spawner->spawningEnabled) {
        return false;
    }
    // Taking the next spawn can move a sequential list on, so this is called for a real spawn and
    // not to look ahead. On false, blockPrefab and params keep what the caller had in them.
    std::optional<PZGameBlockSpawner::SpawnInfo> info = spawner->GetNextSpawn(column, row, checkPreinstantiatedBlock);
    if (!info || !info->blockPrefab) {
        return false;
    }
    blockPrefab = info->blockPrefab.Get();
    params = info->spawnParams;
    return true;
}

// Chooses what to spawn, then makes and places it. A given gem ID or colour comes first, then a
// forced colour, the colour queue and the respawn queue; if these name no template, the column's
// spawner picks one. Returns null when nothing can be made or the place is taken, and the parked
// block when the cell has one.
PZGameBlock* PZGameBoard::SpawnBlock(int col, int row, float x, float y, const std::string& gemIDOverride,
                                     std::optional<GemType> blockColorOverride, bool, PZGameBlock* blockPrefabOverride,
                                     const std::string& blockPrefabParams, bool checkPreinstantiatedBlock, bool silent) {
    const int owner = CurrentSide();
    std::string gemID = gemIDOverride;
    PZGameBlock* blockPrefab = blockPrefabOverride;
    std::string params = blockPrefabParams;
    // A negative forceGemTypePlayerIndex applies the forced colour to both sides' spawns;
    // otherwise only that side's are coloured.
    if (gemID.empty() && !blockColorOverride && forceGemType != GemType::None &&
        (forceGemTypePlayerIndex < 0 || forceGemTypePlayerIndex == owner)) {
        // Asked before each spawn it would colour. Once it says yes the force ends, and this spawn
        // already goes by the usual choice.
        if (forceGemTypeDoneFunc && forceGemTypeDoneFunc(forceGemTypeDoneFuncParam)) {
            forceGemType = GemType::None;
        } else {
            blockColorOverride = forceGemType;
        }
    }
    if (gemID.empty() && !blockColorOverride) {
        // Queued colours go out first in, first out, and a template given by the caller takes one
        // as well.
        if (!gemSpawnQueue.empty()) {
            blockColorOverride = gemSpawnQueue.front();
            gemSpawnQueue.erase(gemSpawnQueue.begin());
        } else {
            for (auto it = blockRespawnQueue.begin(); it != blockRespawnQueue.end() && !blockPrefab; ++it) {
                // A column or row of -1 fits any place. Entries meant for another place are passed
                // over and stay queued.
                if ((it->column != -1 && it->column != col) || (it->row != -1 && it->row != row)) {
                    continue;
                }
                if (PZGameBlock* respawned = GetBlockPrefab(it->prefabName)) {
                    blockPrefab = respawned;
                    blockColorOverride = it->blockColorOverride;
                    // Erasing makes the iterator invalid, so the loop must be left at once.
                    blockRespawnQueue.erase(it);
                    break;
                }
            }
        }
    }
    // A gem ID decides the template by itself and replaces one the caller gave. An ID without a
    // data row, or a board without gemPrefab, spawns nothing.
    if (!gemID.empty()) {
        const GemData* row0 = GemDataManager::HasInstance() ? GemDataManager::Instance().GetData(gemID, true) : nullptr;
        if (!row0 || !gemPrefab) {
            return nullptr;
        }
        blockPrefab = gemPrefab.Get();
    }
    if (!blockPrefab) {
        if (blockColorOverride) {
            const GemData* row0 =
                GemDataManager::HasInstance() ? GemDataManager::Instance().GetDataByGemType(*blockColorOverride) : nullptr;
            if (!row0 || !gemPrefab) {
                return nullptr;
            }
            // The row's ID is kept because SetupBlock uses it to give the shared gem template its
            // type.
            gemID = row0->ID();
            blockPrefab = gemPrefab.Get();
        } else {
            // The result needs no test here: on failure blockPrefab stays null, which is handled
            // after the parked block has had its turn.
            ChooseRandomBlockPrefab(col, row, checkPreinstantiatedBlock, blockPrefab, params);
        }
    }
    // The choice above is made, and uses up queue entries and sequential positions, even for a
    // cell that then takes the block parked in it: the spawn rules count them so.
    if (PZGameGridCell* cell = GetGridCell(col, row); cell && cell->HasPreInstantiatedBlock()) {
        return cell->SpawnPreInstantiatedBlock();
    }
    if (!blockPrefab) {
        return nullptr;
    }
    // The anchor is the block's top cell and row the one its bottom reaches: a block 2 high
    // spawned at row 5 is anchored at row 4. At row 0 that would be off the grid, so the cell
    // itself becomes the anchor.
    PZGameGridCell* anchor = GetGridCell(col, row - blockPrefab->gridHeight + 1);
    if (!anchor) {
        anchor = GetGridCell(col, row);
    }
    if (!anchor) {
        return nullptr;
    }
    // The whole area is tested before anything is made, so a refusal leaves no half-placed block.
    // Parts of the area off the grid are skipped.
    for (int r = 0; r < blockPrefab->gridHeight; ++r) {
        for (int c = 0; c < blockPrefab->gridWidth; ++c) {
            const PZGameGridCell* covered = GetGridCell(anchor->gridColumn + c, anchor->gridRow + r);
            if (covered && covered->block) {
                // Spawning over a block would leave it in the list with a cell that no longer
                // holds it: nothing is spawned.
                Engine::Debug::LogError("Grid cell " + covered->gameObject()->name + " already contains " +
                                        covered->block->gameObject()->name + "(" +
                                        Engine::EnumToString(covered->block->gemType) + ")!!!!!");
                return nullptr;
            }
        }
    }
    PZGameBlock* block = Engine::Instantiate(blockPrefab, anchor->transform());
    if (!block) {
        return nullptr;
    }
    block->gemID = gemID;
    if (!params.empty()) {
        // Before SetupBlock, so that the set-up works on the block as its params leave it.
        block->ProcessSpawnParams(params);
    }
    SetupBlock(block, anchor, gemID, 0, 0, {x, y, anchor->transform()->position().z}, blockColorOverride, owner, true,
               silent);
    // Gives the copy its template's plain name. The spawn tally, the respawn queue and
    // TemplatePath all go by that name, so this must come before the count below.
    block->gameObject()->name = blockPrefab->gameObject()->name;
    PlaceBlockInGridCell(block, anchor, true, false);
    AddSpawnCount(block, 1);
    if (PZGame::HasInstance()) {
        if (IPZGameEventHandler* handler = PZGame::Instance()->EventHandler()) {
            // Told last, when the block is placed, listed and counted.
            handler->OnCreateBlock(block);
        }
    }
    return block;
}

// Makes an empty default board. The limits are cleared here because Setup keeps them, and those of
// the last level would otherwise go on holding.
void PZGameBoard::SetupNewBoard(bool setupCamera, const std::map<std::string, std::any>*, bool) {
    spawnLimits.clear();
    tileSpawnLimits.clear();
    if (PZGame::HasInstance()) {
        Setup(std::nullopt);
    }
    FixGridCellOrder();
    if (setupCamera && GetGameCamera()) {
        StartRoutine(SetupGameCamera());
    }
}

Engine::Routine PZGameBoard::SetupGameCamera() {
    // Objects destroyed by the rebuild last until the end of the frame, so the camera is set up in
    // the next one, when only the new cells are left.
    co_await Engine::NextFrame{};
    if (PZGameCamera* camera = GetGameCamera()) {
        camera->Setup();
    }
}

// The index of the team whose turn it is; 0 when there is no battle.
int PZGameBoard::CurrentSide() {
    const IBattleGame* game = PZGame::HasInstance() ? PZGame::Instance()->BattleGame() : nullptr;
    return game ? game->CurrentTeam().Index() : 0;
}

// The first active player of the team whose turn it is, or null without a battle or an active
// player.
PlayerState* PZGameBoard::CurrentSidePlayer() {
    const IBattleGame* game = PZGame::HasInstance() ? PZGame::Instance()->BattleGame() : nullptr;
    if (!game) {
        return nullptr;
    }
    const std::vector<PlayerState*> active = game->GetActivePlayers(game->CurrentTeam().Index());
    return active.empty() ? nullptr : active.front();
}

// Makes later spawns that name no gem or colour take this one, until func returns true for param,
// the board is set up again or another call replaces it. With an empty func only the last two end
// it, and GemType::None switches it off.
void PZGameBoard::ForceSpawnGemType(GemType gemtype, std::function<bool(const std::any&)> func, std::any param,
                                    int playerIndex) {
    forceGemType = gemtype;
    forceGemTypeDoneFunc = std::move(func);
    forceGemTypeDoneFuncParam = std::move(param);
    forceGemTypePlayerIndex = playerIndex;
}

void PZGameBoard::QueueBlockRespawn(const PZGameBlock* block, int respawnInTurns,
                                    std::optional<GemType> blockColorOverride, int col, int row) {
    // A negative respawnInTurns queues nothing. The block is remembered by name, so the entry
    // still works after the block itself is gone.
    if (block && respawnInTurns >= 0) {
        blockRespawnQueue.push_back({block->gameObject()->name, blockColorOverride, col, row});
    }
}

void PZGameBoard::QueueBlockRespawn(const std::string&, int respawnInTurns, std::optional<GemType> blockColorOverride,
                                    int col, int row) {
    QueueBlockRespawn(gemPrefab.Get(), respawnInTurns, blockColorOverride, col, row);
}

// Falls back to the gem template for an unknown name, so null comes back only when the board has
// no gemPrefab either.
PZGameBlock* PZGameBoard::GetBlockPrefab(const std::string& name) const {
    for (const auto& prefab : availableBlockPrefabs) {
        if (prefab && prefab->gameObject()->name == name) {
            return prefab.Get();
        }
    }
    return gemPrefab.Get();
}

// Asks the spawners from left to right and takes the first template any of them has for this type;
// there is no fallback here.
PZGameBlock* PZGameBoard::GetBlockPrefab(GemType gt) const {
    for (const auto& spawner : spawners) {
        if (PZGameBlock* prefab = spawner ? spawner->GetBlockPrefab(gt, ObstacleType::None) : nullptr) {
            return prefab;
        }
    }
    return nullptr;
}

// Gives a fresh copy its layer, counter, owner, type and colour, runs its own set-up, then places
// it and adds it to the board's list. Without a cell it is set up and listed but not placed.
void PZGameBoard::SetupBlock(PZGameBlock* block, PZGameGridCell* gridCell, const std::string& gemID, int, int,
                             Engine::Vector3 pos, std::optional<GemType> blockColorOverride, int ownerPlayerIndex, bool fall,
                             bool silent) {
    if (!block) {
        return;
    }
    block->gameObject()->layer = gameObject()->layer;
    block->_SetCounter(block->startingCounter, true);
    // A negative index leaves the block's owner as it is.
    if (ownerPlayerIndex >= 0) {
        block->SetOwnerPlayerIndex(ownerPlayerIndex);
    }
    if (!gemID.empty() && GemDataManager::HasInstance()) {
        if (const GemData* row = GemDataManager::Instance().GetData(gemID, true)) {
            block->ChangeGemType(row->BlockColor);
            // Only a side with a player rolls; a roll passes when it is not above the chance (a
            // chance of 0 never does: a row that offers no multiplier must never grant one), and
            // the multiplier grows with that player's turns.
            if (const PlayerState* player = CurrentSidePlayer()) {
                // The roll and the size of the multiplier both come from the rule stream, and the
                // second draw is made only after a passed roll.
                if (row->MultipliedChancePasses(RuleStream().Range(0.0f, 100.0f))) {
                    // The addition starts from 0, so 2 is the least. Its bound grows by one every
                    // five turns: a TurnCount of 4 gives Next(0, 1) and one of 12 gives Next(0,
                    // 3).
                    const int m = 2 + RuleStream().Next(0, player->TurnCount / 5 + 1);
                    block->SetGemModifier(GemModifier::Multiplier, m, {}, ownerPlayerIndex, true);
                }
            }
        }
    }
    // Set after the type from the gem's row, so both are in place when the block sets itself up.
    block->SetColorOverride(blockColorOverride);
    // The block's own set-up runs once, here, for every block (an obstacle without a gem ID too):
    // its points and picture come from the gem type and colour it has now, not the template's.
    block->SetupBlock();
    if (gridCell) {
        // Parent first, then a world position, so the block lands at pos whatever the cell's own
        // transform is.
        block->transform()->SetParent(gridCell->transform(), true);
        block->transform()->SetPosition(pos + block->GetPositionOffset());
        // A new block has no cell to leave, so binding it is all a move to the cell would do; the
        // set-up above has already repainted its tint.
        PlaceBlockInGridCell(block, gridCell, true, false);
        if (fall) {
            // The block already belongs to its cell; only its picture starts at pos and travels
            // there.
            block->FallTo(gridCell, silent, 0);
        }
    }
    AddBlock(block);
}

// Null and a block already listed are ignored, so adding twice does no harm.
void PZGameBoard::AddBlock(PZGameBlock* block) {
    if (block && std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.Get() == block; }) == blocks.end()) {
        blocks.push_back(block);
    }
}

// Also sweeps out references to blocks that no longer exist. It neither destroys the block nor
// empties its cell.
void PZGameBoard::RemoveBlock(PZGameBlock* block) {
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [&](const auto& b) { return !b || b.Get() == block; }),
                 blocks.end());
}

// Moves a block from the cells it holds to those starting at gridCell. With recurse it covers its
// full width and height, otherwise a single cell. A null block empties gridCell; a null cell
// changes nothing and gives false.
bool PZGameBoard::PlaceBlockInGridCell(PZGameBlock* block, PZGameGridCell* gridCell, bool recurse,
                                       bool destroyExistingBlocks) {
    if (!gridCell) {
        return false;
    }
    if (block && block->gridCell) {
        const PZGameGridCell* anchor = block->gridCell.Get();
        const int h = recurse ? block->gridHeight : 1;
        const int w = recurse ? block->gridWidth : 1;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                PZGameGridCell* cell = GetGridCell(anchor->gridColumn + c, anchor->gridRow + r);
                // Only cells that still hold this block are emptied: one that another block has
                // taken over in the meantime keeps the new one.
                if (cell && cell->block.Get() == block) {
                    cell->SetBlock(nullptr);
                }
            }
        }
    }
    // A block of no height has an anchor but fills no cell, so other blocks can still use that
    // place.
    if (block && block->gridHeight < 1) {
        block->gridCell = gridCell;
        return true;
    }
    const int h = recurse && block ? block->gridHeight : 1;
    const int w = recurse && block ? block->gridWidth : 1;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            PZGameGridCell* cell = GetGridCell(gridCell->gridColumn + c, gridCell->gridRow + r);
            if (!cell) {
                continue;
            }
            // Without this flag a block found here is simply overwritten and loses its cell, so
            // the caller must know the cells are free, as SpawnBlock makes sure.
            if (destroyExistingBlocks && cell->block && cell->block.Get() != block) {
                Engine::Object::Destroy(cell->block->gameObject());
                cell->SetBlock(nullptr);
            }
            cell->SetBlock(block);
        }
    }
    if (block) {
        block->gridCell = gridCell;
    }
    return true;
}

// Adds to the tallies by name and by gem type, and for an obstacle by obstacle type as well. The
// name is read now, so the block must have its template's name already.
void PZGameBoard::AddSpawnCount(const PZGameBlock* block, int count) {
    if (!block) {
        return;
    }
    spawnedBlockTally[block->gameObject()->name] += count;
    spawnedColorTally[block->gemType] += count;
    if (block->IsObstacleBlock()) {
        spawnedObstacleTally[ObstacleTypeOf(block)] += count;
    }
}

// A plain name is looked up directly. One with * or ? adds up the names that fit, so "Block_*"
// counts the blocks whose names begin that way.
int PZGameBoard::GetSpawnCount(const std::string& blockPrefabName) const {
    if (blockPrefabName.find_first_of("*?") == std::string::npos) {
        const auto it = spawnedBlockTally.find(blockPrefabName);
        return it == spawnedBlockTally.end() ? 0 : it->second;
    }
    int count = 0;
    for (const auto& [name, n] : spawnedBlockTally) {
        if (PZGame::WildcardMatch(name, blockPrefabName)) {
            count += n;
        }
    }
    return count;
}

int PZGameBoard::GetSpawnedBlockCount(GemType gemType, ObstacleType obstacleType) const {
    // Obstacles share one gem type, so a question about one kind of obstacle needs the tally of
    // its own.
    if (gemType == GemType::Obstacle && obstacleType != ObstacleType::None) {
        const auto it = spawnedObstacleTally.find(obstacleType);
        return it == spawnedObstacleTally.end() ? 0 : it->second;
    }
    int count = 0;
    for (const auto& [type, n] : spawnedColorTally) {
        // Gem types are compared as bit sets: a tallied type counts when it has all the bits asked
        // for. Asking for 2 counts a type of 6 but not one of 4, and asking for 0 counts them all.
        if ((int(type) & int(gemType)) == int(gemType)) {
            count += n;
        }
    }
    return count;
}

void PZGameBoard::PrintSpawnStats() const {
    Engine::Debug::Log("********** BEGIN SPAWN STATS **********");
    for (const auto& [type, n] : spawnedColorTally) {
        Engine::Debug::Log(Engine::Format("{0,5:####}", n) + " " + Engine::EnumToString(type) + " spawned");
    }
    for (const auto& [type, n] : spawnedObstacleTally) {
        Engine::Debug::Log(Engine::Format("{0,5:####}", n) + " " + Engine::EnumToString(type) + " spawned");
    }
    Engine::Debug::Log("********** END SPAWN STATS **********");
}

// One character for each cell, with rows set apart by a slash: the connection type as a hex digit,
// so 10 shows as a, # for a type outside 0 to 15, and ? for a cell without an outline.
std::string PZGameBoard::OutlinePicture() const {
    std::string out;
    for (int row = 0; row < gridHeight; ++row) {
        if (row > 0) {
            out += '/';
        }
        for (int column = 0; column < gridWidth; ++column) {
            const PZGameGridCell* cell = GetGridCell(column, row);
            const PZGameGridCellBorderBG* outline = cell ? cell->borderAndBG.Get() : nullptr;
            const int type = outline ? int(outline->currentConnectionType) : -2;
            out += !outline ? '?' : type < 0 || type > 15 ? '#' : "0123456789abcdef"[type];
        }
    }
    return out;
}

// Gives BoardPicture a plain copy of each cell to draw from. A missing cell is shown as one that
// takes no block, and a parked block as if it already lay in its cell.
std::string PZGameBoard::Picture() const {
    return BoardPicture::Picture(gridWidth, gridHeight, [this](int column, int row) {
        BoardPicture::Cell shown;
        const PZGameGridCell* cell = GetGridCell(column, row);
        if (!cell) {
            shown.canContainBlock = false;
            return shown;
        }
        const PZGameBlock* b = cell->block ? cell->block.Get() : cell->GetPreInstantiatedBlock();
        shown.holdsBlock = b != nullptr;
        shown.gemType = b ? b->gemType : GemType::None;
        shown.canContainBlock = cell->canContainBlock;
        shown.passThrough = cell->passThrough;
        return shown;
    });
}

// Without a parent of its own for overlay tiles, the board's object takes them.
Engine::GameObject* PZGameBoard::GetOverlayTileParent() const {
    return overlayTileParent ? overlayTileParent.Get() : gameObject();
}

} // namespace GXProto
