/*
 * Lets one cell claim a rectangle of cells and builds on it a 2 × 2 rotator that carries its
 * blocks one place clockwise at the end of a turn. The member list is rebuilt at the start, after
 * loading, and before the rotator places itself or turns. OnEndTurn starts the rotation as a
 * routine on the driver and keeps the handle, so that OnDestroy can stop it. During the rotation
 * the blocks belong to no cell and ride on rotatorNodes; MoveBlockToGC then hands them to their
 * new cells.
 */
#include "collapse/board/cells/PZGameGridCellGroup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "core/RJUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
} // namespace

void PZGameGridCellGroup::Start() {
    PZGameGridCell::Start();
    SetupOtherGridCells();
}

void PZGameGridCellGroup::PostDeserialize() {
    PZGameGridCell::PostDeserialize();
    SetupOtherGridCells();
}

void PZGameGridCellGroup::SetupOtherGridCells() {
    PZGameBoard* board = Board();
    std::vector<Engine::Ref<PZGameGridCell>> list;
    for (int i = 0; board && i < gridHeight(); ++i) {
        for (int j = 0; j < gridWidth(); ++j) {
            if (PZGameGridCell* cell = board->GetGridCell(gridColumn + j, gridRow + i)) {
                cell->SetGridCellGroup(this);
                if (cell != this) {
                    list.emplace_back(cell);
                }
            }
        }
    }
    // The order is row by row without this cell: a whole 2 × 2 group gives right, below,
    // below-right. Places without a cell are left out, which shortens the list and shifts the
    // later entries, so RotateCoroutine checks the size before using fixed indices.
    otherGridCells = std::move(list);
}

// ---- rotator ------------------------------------------------------------------------------------

bool PZGameGridCellRotator::CanContainBlock(const PZGameBlock* b) const {
    if (!PZGameGridCell::CanContainBlock(b)) {
        return false;
    }
    // Without the permission only a 1 × 1 block fits. A null block passes this test.
    return allowLargePiecesInRotator || !b || (b->gridWidth <= 1 && b->gridHeight < 2);
}

void PZGameGridCellRotator::SetBlock(PZGameBlock* b) {
    PZGameGridCell::SetBlock(b);
    if (rotatorRoot && rotatorRoot->parent() == transform()) {
        // Setting a block may change the cell's children, so the root is put back in first place.
        // A root that hangs under another parent is left alone.
        rotatorRoot->SetAsFirstSibling();
    }
}

void PZGameGridCellRotator::Deserialize(const Engine::Json::Object& map) {
    PZGameGridCell::Deserialize(map);
    const std::string key = "gridcell" + std::to_string(Index()) + "_Rotator_allowLargePiecesInRotator";
    const Engine::Json::Value* value = Engine::Json::Member(map, key);
    if (!value) {
        return;
    }
    using Engine::Json::Kind;
    const Kind kind = value->kind();
    // Booleans, whole numbers, strings that ParseBool reads, and the strings "0" and "1" are
    // accepted. A fractional number is refused even if it equals 1. A missing key has already
    // returned above without a warning.
    const bool readable =
        kind == Kind::bool_ || kind == Kind::int64 || kind == Kind::uint64 ||
        (kind == Kind::string && (OrvCore::RJDetail::ParseBool(value->get_string()) ||
                                  value->get_string() == "0" || value->get_string() == "1"));
    if (!readable) {
        // Read leniently like the cell's own keys, but never silently.
        Engine::Debug::LogWarning("level key \"" + key + "\" is no boolean; the rotator keeps " +
                                  (allowLargePiecesInRotator ? "true" : "false"));
        return;
    }
    allowLargePiecesInRotator = OrvCore::RJUtils::LoadBool(map, key, allowLargePiecesInRotator);
}

void PZGameGridCellRotator::HideGridCellsForShadowPrerender(bool hide) {
    if (rotatorRoot) {
        rotatorRoot->gameObject()->SetActive(!hide);
    }
}

void PZGameGridCellRotator::SetupRotatorSprite() {
    SetupOtherGridCells();
    const PZGameBoard* board = Board();
    if (!rotatorRoot || otherGridCells.empty() || !board) {
        return;
    }
    // The centre is the midpoint of the outermost cell positions: cells at x 0 and 2 give 1.
    // Taking both minimum and maximum makes the result independent of the direction in which world
    // y grows.
    Engine::Vector2 lo = board->GetWorldBlockPosition(gridColumn, gridRow), hi = lo;
    for (const auto& cell : otherGridCells) {
        if (cell) {
            const Engine::Vector2 p = board->GetWorldBlockPosition(cell->gridColumn, cell->gridRow);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    const Engine::Vector3 at = rotatorRoot->position();
    rotatorRoot->SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, at.z});
}

void PZGameGridCellRotator::OnEndTurn(bool) {
    if (PZGame* driver = Driver()) {
        // Finished handles are dropped first, so the list does not grow with every turn played.
        std::erase_if(rotations_, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
        rotations_.push_back(driver->StartRoutine(RotateCoroutine(), "Rotate"));
    }
}

void PZGameGridCellRotator::OnDestroy() {
    PZGameGridCell::OnDestroy();
    // Stopped, a turn gives the driver's count back as its frame goes.
    if (PZGame* driver = Driver()) {
        for (const Engine::RoutineHandle& h : rotations_) {
            driver->StopRoutine(h);
        }
    }
    rotations_.clear();
}

void PZGameGridCellRotator::MoveBlockToGC(PZGameBlock* block, PZGameGridCell* cell) {
    PZGameBoard* board = Board();
    if (!block || !cell || !board) {
        return;
    }
    block->transform()->SetParent(cell->transform(), true);
    const PZGame* driver = Driver();
    board->MoveBlockTo(block, cell, driver && driver->ForceSilent ? -1.0f : 0.16f);
}

Engine::Routine PZGameGridCellRotator::RotateCoroutine() {
    if (block && (block->gridWidth > 1 || block->gridHeight > 1)) {
        co_return;
    }
    PZGame* driver = Driver();
    if (!driver) {
        co_return;
    }
    // Held while it turns and given back on every road out.
    PZGame::FlightToken token = driver->HoldDestroyBlockCount();
    SetupOtherGridCells();
    if (otherGridCells.size() != 3) {
        // Not a whole 2 × 2 group on the board: nothing turns.
        co_return;
    }
    // Clockwise from the top-left: this cell, right, below-right, below.
    struct Entry {
        Engine::Ref<PZGameBlock> block;
        Engine::Quaternion rotation;
    };
    std::vector<Entry> entries;
    const PZGameGridCell* order[] = {this, otherGridCells[0].Get(), otherGridCells[2].Get(), otherGridCells[1].Get()};
    for (const PZGameGridCell* cell : order) {
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        const bool listed = b && std::any_of(entries.begin(), entries.end(), [b](const Entry& e) { return e.block.Get() == b; });
        if (b && !listed) {
            // This refusal comes before any block has left its cell, so a group with a large piece
            // in it stays exactly as it was.
            if (b->gridWidth > 1 || b->gridHeight > 1) {
                co_return;
            }
            entries.push_back({b, {}});
        } else {
            // An empty corner, or a block already listed, still takes a slot, because the position
            // in entries stands for the corner in the steps below.
            entries.push_back({nullptr, {}});
        }
    }
    const int nodes = int(rotatorNodes.size());
    for (int i = 0; i < int(entries.size()) && i < nodes; ++i) {
        // The nodes turn with the root, so the node at a corner shifts with each rotation. With 4
        // nodes and a rotationCount of 1, corner 0 gives -1, which wraps to node 3. The list is
        // expected in the same clockwise order as the entries.
        int node = i - rotationCount;
        while (node < 0) {
            node += nodes;
        }
        Entry& e = entries[std::size_t(i)];
        if (!e.block || !rotatorNodes[std::size_t(node)]) {
            continue;
        }
        // A falling or moving block is waited for, and it may vanish between frames, so the
        // reference is tested on each pass and again after the loop.
        while (e.block && (e.block->IsDropping() || e.block->IsMoving())) {
            co_await Engine::NextFrame{};
        }
        if (!e.block) {
            continue;
        }
        if (PZGameGridCell* cell = e.block->gridCell.Get()) {
            cell->SetBlock(nullptr);
        }
        e.block->gridCell = nullptr;
        e.block->transform()->SetParent(rotatorNodes[std::size_t(node)].Get(), true);
        e.rotation = e.block->transform()->rotation();
    }
    // A corner without a node still leaves its cell, so that the four can change places.
    for (Entry& e : entries) {
        while (e.block && e.block->gridCell && (e.block->IsDropping() || e.block->IsMoving())) {
            co_await Engine::NextFrame{};
        }
        if (e.block && e.block->gridCell) {
            e.block->gridCell->SetBlock(nullptr);
            e.block->gridCell = nullptr;
            e.rotation = e.block->transform()->rotation();
        }
    }
    while (currAngle < 0) {
        currAngle += 360;
    }
    while (currAngle > 360) {
        currAngle -= 360;
    }
    // The angle was first brought into 0 to 360, so the target can be negative: from 0 it is -90,
    // and the next rotation starts from 270 and ends at 180.
    const float target = currAngle - 90;
    // The exact comparison works because std::max stops at the target value itself. Without a root
    // the loop is skipped and the blocks still change cells.
    while (currAngle != target && rotatorRoot) {
        co_await Engine::NextFrame{};
        const PZGame* d = Driver();
        if (d && d->ForceSilent) {
            currAngle = target;
        } else {
            // The angle falls only with a rotationSpeed above 0, which the loop needs in order to
            // end outside ForceSilent.
            currAngle = std::max(target, currAngle - Engine::Time::deltaTime() * rotationSpeed);
        }
        const Engine::Vector3 e = rotatorRoot->localEulerAngles();
        rotatorRoot->SetLocalEulerAngles({e.x, e.y, currAngle});
        for (const Entry& entry : entries) {
            // Blocks hang under the turning nodes, so one that should stay upright gets its
            // captured rotation back every frame.
            if (entry.block && !entry.block->rotateWithRotator) {
                entry.block->transform()->SetRotation(entry.rotation);
            }
        }
    }
    rotationCount = rotationCount + 1 >= 4 ? 0 : rotationCount + 1;
    // These are the corners of order shifted by one: top-left goes right, right goes below-right,
    // below-right goes below, and below comes back to this cell. All blocks left their cells
    // earlier, so none of them meets the previous occupant.
    PZGameGridCell* destinations[] = {otherGridCells[0].Get(), otherGridCells[2].Get(), otherGridCells[1].Get(), this};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].block) {
            MoveBlockToGC(entries[i].block.Get(), destinations[i]);
        }
    }
}

} // namespace GXProto
