/*
 * Keeps one board cell: the block in it, its counter, its border pictures and the block waiting to
 * enter. A level load runs through Deserialize, which reads the cell's keys and hands the prefab's
 * block to InstantiateObjectPrefab. That replaces the old block and has the board set up the new
 * one, which either stays in play or is parked in blockToBeSpawnedNext until
 * SpawnPreInstantiatedBlock releases it. The board keeps its own record of blocks, so removing,
 * parking and releasing a block tell the board as well as the cell. Turn, selection and flip calls
 * are passed on to the block.
 */
#include "collapse/board/cells/PZGameGridCell.h"

#include <cctype>
#include <exception>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/util/Text.h"

namespace GXProto {

namespace {
// A level being edited keeps the blocks it places in view and in play.
bool InLevelEditor() { return PZGame::HasInstance() && PZGame::Instance()->InLevelEditor(); }
} // namespace

void PZGameGridCell::SetCurrCounter(int value) {
    // A negative maxCounter means no upper limit, and the floor of 0 holds either way: with a
    // maximum of 3, 5 becomes 3 and -2 becomes 0.
    if (maxCounter >= 0 && value > maxCounter) {
        value = maxCounter;
    }
    currCounter_ = value < 0 ? 0 : value;
}

bool PZGameGridCell::CanContainBlock(const PZGameBlock* b) const {
    // A grouped cell also needs the consent of the cell it is grouped under; the comparison with
    // this keeps that cell from asking itself without end.
    if (gridCellGroup && gridCellGroup.Get() != this && !gridCellGroup->CanContainBlock(b)) {
        return false;
    }
    return canContainBlock || (b && b->canBePlacedInOutsideCell);
}

bool PZGameGridCell::CanContainGemType(GemType gt) const {
    // The template the board's spawners would drop for the type.
    const PZGameBoard* b = Board();
    const PZGameBlock* t = b ? b->GetBlockPrefab(gt) : nullptr;
    return t && CanContainBlock(t);
}

// Changes the reference alone: the former block is neither taken off the board nor destroyed, so a
// caller replacing a block does that first, as InstantiateObjectPrefab does. A block whose parent
// is another transform is not reordered.
void PZGameGridCell::SetBlock(PZGameBlock* b) {
    block = b;
    // A block already first among the cell's children stays so: nothing to reorder (the board's
    // searches put every block back in its cell after each row).
    if (b && b->transform()->parent() == transform() && b->transform()->GetSiblingIndex() != 0) {
        b->transform()->SetAsFirstSibling();
    }
}

// A cell can hold a block object and still count as empty: blockType decides, and the isEmptyBlock
// flag set by SpawnEmptyBlock is not consulted.
bool PZGameGridCell::IsEmpty() const {
    return !block || block->blockType == PZGameBlock::BlockType::None || block->blockType == PZGameBlock::BlockType::Empty;
}

bool PZGameGridCell::CanBeSwapped(int playerIndex) const {
    if (!block) {
        return false;
    }
    // A negative index stands for the side whose turn it is. The modifier is read as the chosen
    // side sees it, so an Immobile that does not affect that side does not stop the swap.
    if (playerIndex < 0) {
        playerIndex = block->CurrentPlayerIndex();
    }
    return block->GetGemModifier(playerIndex) != GemModifier::Immobile;
}

// Reads the canContainBlock flag and not CanContainBlock, so a block let into an outside cell by
// canBePlacedInOutsideCell is not shuffled.
bool PZGameGridCell::CanBeShuffled() const { return canContainBlock && block && block->CanBeShuffled(); }

// An empty cell, or a call with checkBlock off, answers true; otherwise the block decides.
// CanBeMatched follows the same pattern.
bool PZGameGridCell::CanTriggerMatch(bool checkBlock) const {
    return !(checkBlock && block) || block->CanTriggerMatch();
}

bool PZGameGridCell::CanBeMatched(bool checkBlock) const {
    return !(checkBlock && block) || block->CanBeMatched();
}

namespace {
// A place without a cell and a cell that may not hold blocks look the same to the edge rules.
bool Connected(const PZGameBoard* board, int column, int row) {
    const PZGameGridCell* cell = board->GetGridCell(column, row);
    return cell && cell->canContainBlock;
}
void Show(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image && image->gameObject()) {
        image->gameObject()->SetActive(shown);
    }
}
} // namespace

bool PZGameGridCell::IsEdgeOrCornerVisible(EdgeCornerType ect) const {
    const PZGameBoard* board = Board();
    const PZGameGridCell* here = board ? board->GetGridCell(gridColumn, gridRow) : nullptr;
    if (!board || !here || !here->canContainBlock) {
        return false;
    }
    const int c = gridColumn, r = gridRow;
    // These flags are true where the neighbour is missing, with row r - 1 above. When the left
    // side is open, the two diagonals select exactly one of four pieces: nw missing and sw present
    // gives Edge_L_NoB, both present gives Edge_L_NoTB. The right side works alike, while top and
    // bottom have one piece each.
    const bool left = !Connected(board, c - 1, r), right = !Connected(board, c + 1, r);
    const bool up = !Connected(board, c, r - 1), down = !Connected(board, c, r + 1);
    const bool nw = !Connected(board, c - 1, r - 1), ne = !Connected(board, c + 1, r - 1);
    const bool sw = !Connected(board, c - 1, r + 1), se = !Connected(board, c + 1, r + 1);
    switch (ect) {
    case EdgeCornerType::Edge_L: return left && nw && sw;
    case EdgeCornerType::Edge_T: return up;
    case EdgeCornerType::Edge_R: return right && ne && se;
    case EdgeCornerType::Edge_B: return down;
    case EdgeCornerType::Corner_LT: return left && up && nw;
    case EdgeCornerType::Corner_RT: return right && up && ne;
    case EdgeCornerType::Corner_LB: return left && down && sw;
    case EdgeCornerType::Corner_RB: return right && down && se;
    case EdgeCornerType::Edge_L_NoT: return left && sw && !nw;
    case EdgeCornerType::Edge_L_NoB: return left && nw && !sw;
    case EdgeCornerType::Edge_L_NoTB: return left && !nw && !sw;
    case EdgeCornerType::Edge_R_NoT: return right && se && !ne;
    case EdgeCornerType::Edge_R_NoB: return right && ne && !se;
    case EdgeCornerType::Edge_R_NoTB: return right && !ne && !se;
    case EdgeCornerType::Center: return true;
    }
    return false;
}

void PZGameGridCell::SetupEdgesAndCorners(bool forceUpdate) {
    if (!Board()) {
        return;
    }
    // The position in the list is cast to EdgeCornerType, so the lists must stand in the order of
    // that enum. Center has its own image and is set after the loop.
    for (std::size_t t = 0; t < allEdgeCornerSprites.size() && t < 14; ++t) {
        const bool shown = IsEdgeOrCornerVisible(EdgeCornerType(int(t)));
        for (const auto& image : allEdgeCornerSprites[t]) {
            Show(image, shown);
        }
    }
    Show(centerSprite, IsEdgeOrCornerVisible(EdgeCornerType::Center));
    if (borderAndBG) {
        borderAndBG->SetupSprites(this, forceUpdate);
    }
}

Engine::Bounds PZGameGridCell::GetBounds(const std::set<std::string>* ignoreTags) const {
    // The edge and corner pieces are pictures, not renderers, so they never widen the measure.
    return PZGame::GetRendererBoundsRecursive(transform(), nullptr, false, ignoreTags);
}

void PZGameGridCell::MoveBorderBGImage(Engine::Transform* parent, Engine::Image* image) {
    if (!parent || !image) {
        return;
    }
    image->gameObject()->name = gameObject()->name + "__" + image->gameObject()->name;
    image->transform()->SetParent(parent, true);
    const Engine::Vector3 p = image->transform()->localPosition();
    image->transform()->SetLocalPosition({p.x, p.y, 0});
    // Remembered so that MoveBackground can still shift the piece after it has left its old
    // parent.
    movedChildren.push_back(image->transform());
}

void PZGameGridCell::MoveBorderImages(Engine::Transform* parent) {
    for (const auto& image : borderImages) {
        MoveBorderBGImage(parent, image.Get());
    }
    if (borderAndBG) {
        borderAndBG->MoveBorderImages(this, parent);
    }
}

void PZGameGridCell::MoveBackgroundImages(Engine::Transform* parent) {
    for (const auto& image : backgroundImages) {
        MoveBorderBGImage(parent, image.Get());
    }
    if (borderAndBG) {
        borderAndBG->MoveBackgroundImages(this, parent);
    }
}

void PZGameGridCell::MoveBackground(Engine::Vector3 offset) {
    for (const auto& piece : movedChildren) {
        if (piece) {
            piece->SetPosition(piece->position() + offset);
        }
    }
}

// Lifts the border object to the cell's own parent and forgets the moved pieces. Whoever passes
// both on through SetBorderAndBG has to take movedChildren first, because it is cleared here.
void PZGameGridCell::DisconnectBorderAndBG() {
    movedChildren.clear();
    if (borderAndBG) {
        borderAndBG->transform()->SetParent(transform()->parent(), true);
    }
    borderAndBG = nullptr;
}

void PZGameGridCell::SetBorderAndBG(PZGameGridCellBorderBG* borderandbg, std::vector<Engine::Ref<Engine::Transform>> list) {
    borderAndBG = borderandbg;
    if (borderandbg) {
        borderandbg->transform()->SetParent(transform(), true);
        borderandbg->transform()->SetAsLastSibling();
    }
    movedChildren = std::move(list);
}

void PZGameGridCell::PostDeserialize() {
    if (borderAndBG) {
        borderAndBG->gameObject()->name = gameObject()->name + "_BorderAndBG";
    }
}

// Counts row by row: at a width of 8, row 2 and column 3 give 2 * 8 + 3 = 19. Without a board the
// width is 0 and the result is just the column.
int PZGameGridCell::Index() const {
    // The cell's own board: with a second board in the scene the first one found may not be it.
    const PZGameBoard* b = Board();
    return gridRow * (b ? b->gridWidth : 0) + gridColumn;
}

void PZGameGridCell::Deserialize(const Engine::Json::Object& map) {
    // The keys carry the cell's index, such as gridcell19_passThrough, so the board, its width and
    // the cell's row and column must be in place before this runs.
    const std::string prefix = "gridcell" + std::to_string(Index());
    // The lenient reader: a missing or unreadable key leaves the field as it is.
    const auto integer = [&](const char* suffix) -> std::optional<int> {
        try {
            return OrvCore::RJUtils::TryLoadInt(map, prefix + suffix);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    if (auto v = integer("_canContainBlock")) canContainBlock = *v != 0;
    if (auto v = integer("_passThrough")) passThrough = *v != 0;
    if (auto v = integer("_maxCounter")) maxCounter = *v;
    // Read after _maxCounter because SetCurrCounter clamps to it: a start of 5 with a maximum of 3
    // gives a current counter of 3, while startingCounter keeps the 5.
    if (auto v = integer("_startingCounter")) {
        startingCounter = *v;
        SetCurrCounter(startingCounter);
    }
    // Numbers other than 0 and 1 leave the field as it is, unlike the flags above, which take a
    // nonzero value as true.
    if (auto v = integer("_destroyedByColoredGemsOnly"); v && (*v == 0 || *v == 1)) destroyedByColoredGemsOnly = *v == 1;
    if (const Engine::Json::Value* path = Engine::Json::Member(map, prefix + "_objectprefab"); path && path->is_string()) {
        objectPrefab = OrvCore::OrvResourceManager::LoadResource(std::string(path->get_string()));
    }
    // A prefab the cell already had is placed too, even when the map names none.
    if (objectPrefab) {
        if (PZGameBlock* templateBlock = objectPrefab->GetComponent<PZGameBlock>()) {
            if (PZGameBlock* placed = InstantiateObjectPrefab(templateBlock, "", templateBlock->gemType, true)) {
                // In play the new block is parked by now and stays hidden until
                // SpawnPreInstantiatedBlock activates it.
                if (!InLevelEditor()) {
                    placed->gameObject()->SetActive(false);
                }
                placed->Deserialize(map, Index());
            }
        }
    }
    SetupSprite();
}

// Replaces the cell's block with a copy of the template; a null template just empties the cell and
// returns null. With shouldFall outside the editor the returned block is parked, so the caller
// holds a block that this cell's own reference no longer names.
PZGameBlock* PZGameGridCell::InstantiateObjectPrefab(PZGameBlock* templateBlock, const std::string& gemID,
                                                      std::optional<GemType> blockColorOverride, bool shouldFall) {
    PZGameBoard* board = Board();
    // The board lets go of the block before it is destroyed, and the reference is cleared last
    // because both calls still need it.
    if (block) {
        if (board) board->RemoveBlock(block.Get());
        Engine::Object::Destroy(block->gameObject());
        SetBlock(nullptr);
    }
    if (!templateBlock || !board) {
        return nullptr;
    }
    const Engine::Vector3 drop = board->GetDropPosition(this);
    PZGameBlock* b = Engine::Instantiate(templateBlock, transform());
    if (!b) {
        return nullptr;
    }
    if (b->gemType != GemType::Obstacle) {
        b->ChangeGemType(b->gemType);
    }
    // A block larger than one cell pushes out what stands under the rest of its footprint: a 2 by
    // 2 block at column 3, row 4 clears (4,4), (3,5) and (4,5). This cell was emptied above.
    for (int r = 0; r < b->gridHeight; ++r) {
        for (int c = 0; c < b->gridWidth; ++c) {
            PZGameGridCell* other = board->GetGridCell(gridColumn + c, gridRow + r);
            if (other && other != this && other->block && other->block.Get() != b) {
                board->RemoveBlock(other->block.Get());
                Engine::Object::Destroy(other->block->gameObject());
                other->SetBlock(nullptr);
            }
        }
    }
    b->transform()->SetPosition(drop);
    const bool editor = InLevelEditor();
    board->SetupBlock(b, this, gemID, gridRow, gridColumn, drop, blockColorOverride, -1, editor || !shouldFall, false);
    // Parking has to follow SetupBlock, since it does nothing while the cell's block is null. It
    // takes the block off the board again until the release.
    if (shouldFall && !editor) {
        SetBlockToBeSpawnedNext(true);
    } else {
        // Placed where it stands: the fall the set-up queued from the drop position ends at once.
        b->FinishFalling();
    }
    b->gameObject()->name = templateBlock->gameObject()->name;
    board->AddSpawnCount(b, 1);
    return b;
}

namespace {
// Empties every cell of the block's footprint from this one that still holds a block other than
// keep (keep: none, every block).
void ClearFootprint(PZGameBoard* board, int column, int row, const PZGameBlock* footprint, const PZGameBlock* keep) {
    if (!board || !footprint) {
        return;
    }
    for (int r = 0; r < footprint->gridHeight; ++r) {
        for (int c = 0; c < footprint->gridWidth; ++c) {
            PZGameGridCell* cell = board->GetGridCell(column + c, row + r);
            if (cell && cell->block && cell->block.Get() != keep) {
                // A null template makes the call empty the cell, including the board's entry and
                // the object itself.
                cell->InstantiateObjectPrefab(nullptr, "", std::nullopt, false);
            }
        }
    }
}
} // namespace

// Empties the old block's footprint, places the new block, then clears foreign blocks under the
// new footprint. Passing the new block as keep spares it in the cells it already fills.
PZGameBlock* PZGameGridCell::SpawnBlock(PZGameBlock* templateBlock, bool shouldFall) {
    PZGameBoard* board = Board();
    if (block && block->gridCell) {
        ClearFootprint(board, gridColumn, gridRow, block.Get(), nullptr);
    }
    PZGameBlock* spawned = InstantiateObjectPrefab(templateBlock, "", std::nullopt, shouldFall);
    if (spawned && spawned->gridCell) {
        ClearFootprint(board, gridColumn, gridRow, spawned, spawned);
    }
    return spawned;
}

// The cell is emptied first, so a null prefab still leaves it without a block. The filler is
// spawned at the cell's own position and its fall is ended at once.
PZGameBlock* PZGameGridCell::SpawnEmptyBlock(PZGameBlock* emptyCellBlockPrefab) {
    PZGameBoard* board = Board();
    InstantiateObjectPrefab(nullptr, "", std::nullopt, false);
    if (!emptyCellBlockPrefab || !board) {
        return nullptr;
    }
    const Engine::Vector3 at = transform()->position();
    PZGameBlock* empty =
        board->SpawnBlock(gridColumn, gridRow, at.x, at.y, "", std::nullopt, false, emptyCellBlockPrefab, "", true, false);
    if (empty) {
        empty->isEmptyBlock = true;
        empty->FinishFalling();
    }
    return empty;
}

// Text that does not parse, or is not an object, counts as Inside.
PZGameGridCell::GridCellType PZGameGridCell::DeserializeGridCellType(const std::string& json) {
    const std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(json, nullptr);
    return parsed && parsed->is_object() ? DeserializeGridCellType(parsed->get_object()) : GridCellType::Inside;
}

PZGameGridCell::GridCellType PZGameGridCell::DeserializeGridCellType(const Engine::Json::Object& map) {
    const auto flag = [&](const char* key) -> std::optional<int> {
        try {
            return OrvCore::RJUtils::TryLoadInt(map, key);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // The keys have no gridcell prefix here. A missing or nonzero _canContainBlock means Inside; 0
    // with a _passThrough of 1 gives Outside_PassThrough, and 0 alone gives Outside_Blocking.
    const std::optional<int> contains = flag("_canContainBlock");
    if (!contains || *contains != 0) {
        return GridCellType::Inside;
    }
    const std::optional<int> through = flag("_passThrough");
    return through && *through != 0 ? GridCellType::Outside_PassThrough : GridCellType::Outside_Blocking;
}

void PZGameGridCell::AddGemDamageIndicator(GemDamageIndicator* indicator) {
    const float now = Engine::Time::time();
    // Entries whose indicator is gone are swept out at most once per interval rather than on every
    // call. A null indicator can still trigger the sweep.
    if (now - gemDamageIndicatorsUpdateTime > GEM_DAMAGE_INDICATORS_PURGE_SECONDS) {
        std::erase_if(gemDamageIndicators, [](const auto& entry) { return !entry.second; });
        gemDamageIndicatorsUpdateTime = now;
    }
    if (indicator) {
        gemDamageIndicators[indicator->gameObject()->name] = indicator;
    }
}

// Null for an unknown name, and also for an entry that has gone empty but is not yet swept out.
GemDamageIndicator* PZGameGridCell::FindGemDamageIndicator(const std::string& name) const {
    const auto found = gemDamageIndicators.find(name);
    return found == gemDamageIndicators.end() ? nullptr : found->second.Get();
}

// Moves the block from play into the waiting slot. Other cells it covers park the same block in
// their own slots, with recurse off so that they do not scan the footprint again. The scan runs
// right and down from here, so the recursing call belongs on the block's top-left cell.
void PZGameGridCell::SetBlockToBeSpawnedNext(bool recurse) {
    if (!block) {
        return;
    }
    PZGameBlock* b = block.Get();
    if (PZGameBoard* board = Board()) {
        board->RemoveBlock(b);
        if (recurse) {
            for (int r = 0; r < b->gridHeight; ++r) {
                for (int c = 0; c < b->gridWidth; ++c) {
                    PZGameGridCell* other = board->GetGridCell(gridColumn + c, gridRow + r);
                    if (other && other != this && other->block.Get() == b) {
                        other->SetBlockToBeSpawnedNext(false);
                    }
                }
            }
        }
    }
    blockToBeSpawnedNext = b;
    SetBlock(nullptr);
}

// Releases this cell's slot alone; other cells that parked the same block need their own call. A
// block already standing here would be overwritten without leaving the board, so the cell should
// be empty.
PZGameBlock* PZGameGridCell::SpawnPreInstantiatedBlock() {
    if (!blockToBeSpawnedNext) {
        return nullptr;
    }
    PZGameBlock* b = blockToBeSpawnedNext.Get();
    // Parked out of view; released, it comes into play (and its fall runs).
    b->gameObject()->SetActive(true);
    SetBlock(b);
    blockToBeSpawnedNext = nullptr;
    if (PZGameBoard* board = Board()) {
        board->AddBlock(b);
    }
    return b;
}

// Negative columns and those past the end of ALPHA_CHARACTERS give an empty string.
std::string PZGameGridCell::ColumnToString(int column) {
    return column >= 0 && column < int(ALPHA_CHARACTERS.size()) ? std::string(1, ALPHA_CHARACTERS[std::size_t(column)])
                                                                : std::string();
}

std::string PZGameGridCell::GetGridCellString(int column, int row) { return ColumnToString(column) + RowToString(row); }

int PZGameGridCell::StringToColumn(std::string_view gcString) {
    const std::string_view t = Engine::Trim(gcString);
    if (t.empty()) {
        return -1;
    }
    // The cast to unsigned char is needed because std::toupper is undefined for negative character
    // values.
    const std::size_t at = ALPHA_CHARACTERS.find(char(std::toupper(static_cast<unsigned char>(t[0]))));
    return at == std::string_view::npos ? -1 : int(at);
}

// Rows are written from 1 and kept from 0, so B3 gives 2. B0 gives -1, the same answer as a text
// without a digit in second place.
int PZGameGridCell::StringToRow(std::string_view gcString) {
    const std::string_view t = Engine::Trim(gcString);
    if (t.size() < 2 || t[1] < '0' || t[1] > '9') {
        return -1;
    }
    return (t[1] - '0') - 1;
}

void PZGameGridCell::OnBeginTurn() {
    processedMatchKeys.clear();
    // A block over several cells hears the turn once, from its anchor: its turn steps count turns.
    if (block && block->gridCell.Get() == this) {
        block->OnBeginTurn();
    }
}

void PZGameGridCell::ShowHint(bool isFirst) {
    if (block) {
        block->ShowHint(isFirst);
    }
}

// The cell keeps its own flag, so an empty cell can be selected too; SetBlock does not pass the
// flag on to a block that arrives later.
void PZGameGridCell::Select(int matchCount) {
    selected = true;
    if (block) {
        block->Select(matchCount);
    }
}

void PZGameGridCell::Unselect(int matchCount) {
    selected = false;
    if (block) {
        block->Unselect(matchCount);
    }
}

void PZGameGridCell::SetHeld(bool held) {
    if (block) {
        block->SetHeld(held);
    }
}

void PZGameGridCell::FlipGem(int playerIndex) {
    if (block) {
        block->FlipGem(playerIndex);
    }
}

void PZGameGridCell::CancelFlipGem() {
    if (block) {
        block->CancelFlipGem();
    }
}

bool PZGameGridCell::IsFlippingGem() const { return block && block->IsFlippingGem(); }

} // namespace GXProto
