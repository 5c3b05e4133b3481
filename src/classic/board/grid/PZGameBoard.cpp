/*
 * Builds the grid of cells for a classic board, places it in the world, and keeps the list of gems
 * on it. Setup clears the old board, measures the first new cell and lays out the rest from that
 * size, so positions mean nothing before it has run. Update and FixedUpdate then drive the gems
 * through passes that tolerate gems being added or removed midway, provided each change to the
 * list is announced first. Two seeded random streams are shared by all boards, one for the rules
 * and one for what is only shown. The remaining code fits the camera to the board and handles
 * turns, hints and lookups.
 */
#include "classic/board/grid/PZGameBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/BattleSceneRegistry.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/BoardPicture.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "ui/screens/SetCanvasBounds.h"

namespace {
// Held in a function so that the stream pointer exists from its first use, whatever the order in
// which other statics are built. It is null until a seed is set.
std::unique_ptr<Engine::RandomStream>& Rules() {
    static std::unique_ptr<Engine::RandomStream> stream;
    return stream;
}
std::unique_ptr<Engine::RandomStream>& Presentation() {
    static std::unique_ptr<Engine::RandomStream> stream;
    return stream;
}
Engine::Ref<PZGameBoard>& Cached() {
    static Engine::Ref<PZGameBoard> board;
    return board;
}
} // namespace

// Both streams come from one seed, and the xor makes the second seed differ from the first.
// Calling this again destroys the old streams, so a reference from RuleStream or
// PresentationStream must not be kept across it.
void PZGameBoard::SetRuleSeed(int seed) {
    Rules() = std::make_unique<Engine::RandomStream>(seed);
    Presentation() = std::make_unique<Engine::RandomStream>(seed ^ 0x5eed);
}

Engine::RandomStream& PZGameBoard::RuleStream() {
    // Seeds both streams on first use if nobody has. They are only ever made as a pair, so this
    // can't restart a presentation stream that is already in use.
    if (!Rules()) {
        SetRuleSeed(Engine::Random::RunSeed());
    }
    return *Rules();
}

Engine::RandomStream& PZGameBoard::PresentationStream() {
    if (!Presentation()) {
        SetRuleSeed(Engine::Random::RunSeed());
    }
    return *Presentation();
}

PZGameBoard* PZGameBoard::Instance() {
    // The search runs only while the cache is empty and a runtime exists; without one the answer
    // is null.
    if (!Cached() && Engine::Runtime::Current()) {
        Cached().Reset(Engine::FindObjectOfType<PZGameBoard>());
    }
    return Cached().Get();
}

void PZGameBoard::Awake() {
    gameCamera = Engine::FindObjectOfType<PZGameCamera>();
    // The scene builds the camera before the board, so the board makes itself known to it.
    if (PZGameCamera* camera = gameCamera.Get()) {
        camera->board = this;
        camera->boardCameraSetupDone = [this] { OnCameraSetupDone(); };
    }
}

void PZGameBoard::Start() {
    // The scene sets the gem template after adding the board, so its fix-ups run here.
    Engine::GameObject* fixed = gemPrefab ? OrvCore::OrvPrefabManager::FixPrefab(gemPrefab->gameObject(), false) : nullptr;
    gemPrefab.Reset(fixed ? fixed->GetComponent<PZGameBlock>() : nullptr);
    OrvCore::OrvResourceManager::ApplyFastUIShaderToChildren(fixed);
    Engine::GameObject* dummy = Engine::GameObject::Create(" DummyBlock");
    dummy->transform()->SetParent(transform(), false);
    dummy->SetActive(false);
}

void PZGameBoard::OnDestroy() {
    // The cache is dropped only if it names this board, so an old board going away doesn't unset a
    // newer one.
    if (Cached().Get() == this) {
        Cached().Reset();
    }
}

// ---- grid ----------------------------------------------------------------------------------------

PZGameGridCell* PZGameBoard::GetGridCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= gridWidth || row >= gridHeight) {
        return nullptr;
    }
    // The grid can be empty while the width and height are still set, as after DestroyGridCells,
    // so the index is checked against the list as well.
    const std::size_t index = std::size_t(GetGridCellIndex(col, row));
    return index < gridCells.size() ? gridCells[index].Get() : nullptr;
}

// Centres the columns on 0. With 7 columns of width 1, column 0 gives 0 + 0.5 - 3.5 = -3, column 3
// gives 0 and column 6 gives 3.
float PZGameBoard::GetBlockX(int colIdx) const {
    const float w = gridCellWidth;
    return w * float(colIdx) + w / 2 - w * float(gridWidth) / 2;
}

float PZGameBoard::GetBlockY(int rowIdx) const {
    const float h = gridCellHeight;
    return h * float(gridHeight) / 2 - h / 2 - h * float(rowIdx);
}

int PZGameBoard::GetBlockColumn(float x) const {
    const float w = gridCellWidth;
    // Before a cell has been measured the width is 0, and the test avoids dividing by it. The
    // result is not limited to the grid; GetGridCell answers null for a column outside it.
    return w == 0 ? 0 : int((x - transform()->position().x + w * float(gridWidth) / 2 - w / 2) / w);
}

int PZGameBoard::GetBlockRow(float y) const {
    const float h = gridCellHeight;
    return h == 0 ? 0 : int((h * float(gridHeight) / 2 - y - h / 2) / h);
}

void PZGameBoard::ResetGridCellPosition(PZGameGridCell* cell) {
    if (!cell) {
        return;
    }
    // Worked out from the stored origin and not from the present position, so repeated calls land
    // in the same place.
    cell->transform()->SetPosition(cell->positionOrigin +
                                   Engine::Vector3{GetBlockX(cell->gridColumn), GetBlockY(cell->gridRow), 0});
}

// ---- set-up and tear-down ------------------------------------------------------------------------

void PZGameBoard::Setup() {
    // Old gems and cells go before the size is clamped and the list is refilled. The cell size is
    // set to 0 here and measured again from the first cell created.
    DestroyBlocks(false);
    DestroyGridCells();
    gridWidth = std::clamp(gridWidth, MIN_GRID_WIDTH, MAX_GRID_WIDTH);
    gridHeight = std::clamp(gridHeight, MIN_GRID_HEIGHT, MAX_GRID_HEIGHT);
    gridCellWidth = 0;
    gridCellHeight = 0;
    if (gridWidth * gridHeight > 0) {
        // The list must have its full size before the loop, because CreateGridCell stores a cell
        // only at an index that already exists.
        gridCells.assign(std::size_t(gridWidth * gridHeight), Engine::Ref<PZGameGridCell>());
        float zOffset = 0;
        bool getBounds = true;
        for (int i = 0; i < gridHeight; ++i) {
            for (int j = 0; j < gridWidth; ++j) {
                if (CreateGridCell(i, j, zOffset, getBounds)) {
                    // Each cell gets its own depth, so no two lie at the same z. The measuring
                    // flag stays set until a cell has really been created.
                    zOffset -= 0.0001f;
                    getBounds = false;
                }
            }
        }
    }
    gemIDs.clear();
    if (GemDataManager::HasInstance()) {
        for (const GemData* row : GemDataManager::Instance().GetDatabase()) {
            gemIDs.push_back(row->ID());
        }
    }
    // Filled only while empty, so a later Setup keeps the first table. Each id gets an entry, null
    // if it is unknown, which keeps the positions in line with gemIDs.
    if (blockPrefabs.empty() && !gemIDs.empty()) {
        for (const std::string& id : gemIDs) {
            const bool known = GemDataManager::Instance().GetData(id, true) != nullptr;
            blockPrefabs.push_back(known && gemPrefab ? gemPrefab : Engine::Ref<PZGameBlock>());
        }
    }
    topRows.assign(std::size_t(gridWidth), 0);
    forcePinGemType = GemType::None;
    forceBreakPinGemType = GemType::None;
    forceGemType = GemType::None;
    forceGemTypePlayerIndex = -1;
}

void PZGameBoard::SetupNewBoard(bool setupCamera) {
    if (PZGame::HasInstance()) {
        Setup();
    }
    if (PZGameCamera* camera = gameCamera.Get(); camera && setupCamera) {
        // The camera is set up a frame later and is looked up again through the reference, since
        // it may be gone by then.
        Engine::Ref<PZGameCamera> cameraRef(camera);
        StartRoutine([cameraRef]() -> Engine::Routine {
            co_await Engine::NextFrame{};
            if (PZGameCamera* c = cameraRef.Get()) {
                c->Setup();
            }
        });
    }
}

// Here i is the row and j the column, and cells are stored row by row: with 7 columns, row 1 and
// column 3 give index 3 + 1 * 7 = 10 and the name GridCell_03_01.
PZGameGridCell* PZGameBoard::CreateGridCell(int i, int j, float zOffset, bool getBounds) {
    const std::size_t index = std::size_t(j + i * gridWidth);
    if (index < gridCells.size() && gridCells[index]) {
        Engine::Object::DestroyImmediate(gridCells[index]->gameObject());
        gridCells[index] = nullptr;
    }
    char name[32];
    std::snprintf(name, sizeof name, "GridCell_%02d_%02d", j, i);
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->layer = gameObject()->layer;
    go->transform()->SetParent(transform(), false);
    const float scale = gridCellScale * SetCanvasBounds::ScaleRatioFromAspect();
    go->transform()->SetLocalScale({scale, scale, scale});
    PZGameGridCell* cell = go->AddComponent<PZGameGridCell>();
    if (!cell) {
        return nullptr;
    }
    cell->board = this;
    if (gridCellColliderSize.x > 0 && gridCellColliderSize.y > 0) {
        go->AddComponent<Engine::BoxCollider>()->size = gridCellColliderSize;
    }
    // The first cell sets the size for the whole grid. This has to come before
    // ResetGridCellPosition below, which reads it. The spacing is scaled by the same aspect ratio
    // as the cell.
    if (getBounds) {
        const Engine::Vector3 size = cell->GetBounds().size();
        gridCellWidth = size.x + gridCellSpacing.x * SetCanvasBounds::ScaleRatioFromAspect();
        gridCellHeight = size.y + gridCellSpacing.y * SetCanvasBounds::ScaleRatioFromAspect();
    }
    const Engine::Vector3 p = transform()->position();
    cell->positionOrigin = {p.x, p.y, zOffset};
    cell->gridRow = i;
    cell->gridColumn = j;
    if (index < gridCells.size()) {
        gridCells[index] = cell;
    }
    ResetGridCellPosition(cell);
    // Only the window of rows starting at topRow is active. With 10 rows, 5 of them hidden and
    // topRow 5, rows 5 to 9 are shown.
    if (hiddenRowCount >= 1) {
        go->SetActive(topRow <= i && i < topRow + gridHeight - hiddenRowCount);
    }
    return cell;
}

void PZGameBoard::DestroyBlocks(bool silent) {
    // Announced before the list is emptied, since a pass may be walking it. The gems are destroyed
    // from the copy, so a RemoveBlock call on the way finds an empty list and changes nothing.
    BeforeBlockListChange(blocks);
    const std::vector<Engine::Ref<PZGameBlock>> copy = std::move(blocks);
    blocks.clear();
    for (const Engine::Ref<PZGameBlock>& block : copy) {
        if (PZGameBlock* b = block.Get()) {
            if (silent) {
                Engine::Object::DestroyImmediate(b->gameObject());
            } else {
                Engine::Object::Destroy(b->gameObject());
            }
        }
    }
}

void PZGameBoard::DestroyGridCells() {
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (PZGameGridCell* c = cell.Get()) {
            Engine::Object::Destroy(c->gameObject());
        }
    }
    gridCells.clear();
}

// Sends each gem down by one screen height instead of destroying it; the list itself isn't touched
// here. The callback is set before FallTo so that it is in place when the fall starts.
void PZGameBoard::ClearBoard() {
    const std::vector<Engine::Ref<PZGameBlock>> copy = blocks;
    for (const Engine::Ref<PZGameBlock>& block : copy) {
        PZGameBlock* b = block.Get();
        if (!b) {
            continue;
        }
        b->destinationReachedCallback = [this](PZGameBlock* reached) { BlockReachedDestination(reached); };
        const Engine::Vector3 p = b->transform()->position();
        b->FallTo({p.x, p.y - GetScreenHeightInWorldUnits()});
        b->done = true;
    }
}

// A negative fallHeight means not measured yet. An orthographic size is half the visible height,
// so 5 gives 10. The fallback isn't stored, so a later call can still measure once there is a
// camera.
float PZGameBoard::GetScreenHeightInWorldUnits() {
    if (fallHeight < 0) {
        if (const PZGameCamera* camera = gameCamera.Get(); camera && camera->theCamera()) {
            fallHeight = camera->theCamera()->orthographicSize * 2;
        }
    }
    return fallHeight < 0 ? FALL_HEIGHT : fallHeight;
}

void PZGameBoard::CalcBoardBounds() {
    const Engine::Bounds bounds = PZGame::GetRendererBoundsRecursive(transform(), nullptr, nullptr, false);
    // An empty result leaves the earlier bounds in place.
    if (bounds.size().x > 0 && bounds.size().y > 0) {
        boardBounds = bounds;
    }
}

// Gives the orthographic size at which the board fits the screen, or 0 if it has no extent. The
// gems are switched off while measuring so they don't stretch the bounds, and the same ones are
// switched on again.
float PZGameBoard::CalculateCameraOrthoSize() {
    std::vector<Engine::GameObject*> hidden;
    for (PZGameBlock* block : gameObject()->GetComponentsInChildren<PZGameBlock>(false)) {
        block->gameObject()->SetActive(false);
        hidden.push_back(block->gameObject());
    }
    CalcBoardBounds();
    for (Engine::GameObject* go : hidden) {
        go->SetActive(true);
    }
    const Engine::Vector3 size = boardBounds.size();
    if (size.x <= 0 || size.y <= 0) {
        return 0;
    }
    const float reserved = PZGame::GUIScale() * 326.0f;
    const float W = float(Engine::Screen::width());
    const float H = float(Engine::Screen::height());
    const float ex = boardBounds.extents.x;
    const float ey = boardBounds.extents.y;
    // Height decides on wide screens. At 2000 by 1000 with 326 reserved, f is 0.674, so a 6 by 6
    // board needs 3 / 0.674, about 4.45. At 1000 by 2000 the width decides: 3 / 0.5 = 6, which
    // shows 12 units of height and 6 of width.
    if (W / (H - reserved) >= size.x / size.y) {
        const float f = (H - reserved) / H;
        return f > 0 ? ey / f : ey;
    }
    return ex / (W / H);
}

// ---- turns and display ---------------------------------------------------------------------------

void PZGameBoard::OnBeginTurn() {
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (PZGameGridCell* c = cell.Get()) {
            c->OnBeginTurn();
        }
    }
    ResetHintDelay();
}

void PZGameBoard::OnEndTurn(bool matched) {
    // The gems are gathered first, so a gem that changes cells during its OnEndTurn doesn't
    // disturb the walk.
    std::vector<PZGameBlock*> held;
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (PZGameGridCell* c = cell.Get(); c && c->block) {
            held.push_back(c->block.Get());
        }
    }
    for (PZGameBlock* block : held) {
        block->OnEndTurn(matched);
    }
    forcePinGemType = GemType::None;
}

void PZGameBoard::UpdateUserActiveTurnColor(bool active) {
    if (active == isUserActiveTurn) {
        return;
    }
    isUserActiveTurn = active;
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        if (PZGameGridCell* c = cell.Get(); c && c->block) {
            c->block->DoUpdateSpriteColor();
        }
    }
}

float PZGameBoard::GetPlayerTurnColorScale(int playerIndex) const {
    // A negative index stands for the current player.
    if (playerIndex < 0) {
        playerIndex = currentPlayerIndex;
    }
    return playerIndex == 0 ? 1.0f : 0.75f;
}

void PZGameBoard::AddBlock(PZGameBlock* block) {
    if (block) {
        BeforeBlockListChange(blocks);
        blocks.emplace_back(block);
    }
}

void PZGameBoard::RemoveBlock(PZGameBlock* block) {
    if (!block) {
        return;
    }
    const auto it = std::find_if(blocks.begin(), blocks.end(), [block](const Engine::Ref<PZGameBlock>& b) {
        return b.Get() == block;
    });
    if (it != blocks.end()) {
        // Only a removal that will really happen is announced; an unknown gem costs no copy.
        BeforeBlockListChange(blocks);
        blocks.erase(it);
    }
}

std::string PZGameBoard::GetGridCellID(const PZGameGridCell* gc) const { return gc ? gc->gameObject()->name : std::string(); }

std::string PZGameBoard::GetBlockID(const PZGameGridCell* gc) const {
    const PZGameBlock* block = gc ? gc->block.Get() : nullptr;
    return block ? std::to_string(block->gameObject()->GetInstanceID()) : std::string();
}

// ---- per frame and per physics step ---------------------------------------------------------------

void PZGameBoard::Update() {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver) {
        return;
    }
    // No hint while a gem is held: the press may be the start of a move.
    if (driver->GetPuzzleState() == PZGame::PuzzleState::Play && !driver->IsPlayerDrawing() &&
        !possibleMatchList.empty() && Engine::Time::time() - hintStartTime >= HINT_INTERVAL) {
        const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
        const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
        const int side = game ? game->CurrentTeam().Index() : 0;
        const bool human = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side)
                                                                   : side == 0;
        if (human && !IsForcingMove()) {
            // The timer restarts only when a hint is shown. While the side isn't human or a move
            // is forced it keeps running, so the hint comes as soon as those tests pass.
            hintStartTime = Engine::Time::time();
            // Drawn from the presentation stream, so showing a hint doesn't shift the random
            // numbers the rules use.
            const MatchList& pick =
                possibleMatchList[std::size_t(PresentationStream().Next(0, int(possibleMatchList.size())))];
            for (const std::shared_ptr<GemMatch>& match : pick) {
                for (const Engine::Ref<PZGameGridCell>& cell : match->matches) {
                    if (PZGameGridCell* c = cell.Get()) {
                        c->ShowHint();
                    }
                }
            }
        }
    }
    ForEachBlockAsAtStart(blocks, [](PZGameBlock* b) { b->OrvUpdate(); });
    ForEachBlockAsAtStart(movingBlocks, [](PZGameBlock* b) { b->OrvUpdate(); });
}

void PZGameBoard::FixedUpdate() {
    if (!PZGame::HasInstance()) {
        return;
    }
    ForEachBlockAsAtStart(blocks, [](PZGameBlock* b) { b->OrvFixedUpdate(); });
    ForEachBlockAsAtStart(movingBlocks, [](PZGameBlock* b) { b->OrvFixedUpdate(); });
}

// Visits the gems that were in the list when the pass began, even if visits change it. The list is
// walked directly, and BeforeBlockListChange saves a copy just before the first change. If A of A,
// B, C removes itself, the pass goes on in the copy at index 1 and reaches B; in the shortened
// list it would find C. Gems added meanwhile wait for the next pass.
template <class Visit>
void PZGameBoard::ForEachBlockAsAtStart(const std::vector<Engine::Ref<PZGameBlock>>& list, Visit visit) {
    BlockListPass pass;
    pass.list = &list;
    pass.outer = blockListPass_;
    blockListPass_ = &pass;
    // The pass's record is unlinked however the visit ends.
    struct Unlink {
        PZGameBoard* board;
        BlockListPass* outer;
        ~Unlink() { board->blockListPass_ = outer; }
    } unlink{this, pass.outer};
    for (std::size_t i = 0;; ++i) {
        // Chosen anew at each step, because the last visit may have caused the copy to be made.
        const std::vector<Engine::Ref<PZGameBlock>>& walked = pass.kept ? pass.before : list;
        if (i >= walked.size()) {
            break;
        }
        if (PZGameBlock* b = walked[i].Get()) {
            visit(b);
        }
    }
}

// Must be called before every change to a list that can be walked, while the old contents are
// still there. Lists are told apart by address, nested passes are all served, and each pass copies
// once at most.
void PZGameBoard::BeforeBlockListChange(const std::vector<Engine::Ref<PZGameBlock>>& list) {
    for (BlockListPass* pass = blockListPass_; pass; pass = pass->outer) {
        if (pass->list == &list && !pass->kept) {
            pass->before = list;
            pass->kept = true;
        }
    }
}

// ---- the journey's picture -------------------------------------------------------------------------

std::string PZGameBoard::Picture() const {
    return GXProto::BoardPicture::ClassicPicture(gridWidth, gridHeight, [this](int column, int row) {
        const PZGameGridCell* cell = GetGridCell(column, row);
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        return block ? std::optional<GemType>(block->gemType) : std::nullopt;
    });
}

PZGameBlock* PZGameBoard::GetBlockPrefab(const std::string&) const {
    // The id plays no part: one template serves every gem.
    return gemPrefab.Get();
}
