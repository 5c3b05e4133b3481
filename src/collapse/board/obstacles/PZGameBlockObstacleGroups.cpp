/*
 * Adjacent billboards or stones are joined into groups, drawn as one connected picture and
 * destroyed together. Connection turns the neighbours of a piece into a number that picks its
 * sprite. The group setup floods through the neighbours and gives each piece the same shared list,
 * which DestroyBlock later walks. A billboard waits at counter 0 until the whole group is down,
 * whereas a destroyed stone takes its group with it unless the removal is silent. A piece that was
 * given no group goes alone.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleGroups.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/grid/PZGameBoard.h"

namespace GXProto {

namespace {
// Null for a missing cell, an empty one, another kind of block or a destroyed piece, so callers
// can pass Neighbour's result straight in.
template <class T> T* PieceIn(const PZGameGridCell* gc) {
    auto* piece = gc ? dynamic_cast<T*>(gc->block.Get()) : nullptr;
    return piece && !piece->isDestroyed ? piece : nullptr;
}
template <class T> PZGameGridCell* Neighbour(const T& piece, int dc, int dr) {
    const PZGameBoard* board = PZGameBoard::Instance();
    return board && piece.gridCell ? board->GetGridCell(piece.gridCell->gridColumn + dc, piece.gridCell->gridRow + dr)
                                   : nullptr;
}
template <class T> int Connection(const T& piece) {
    if (!piece.gridCell) {
        return -1;
    }
    // One bit per side: 1 for row - 1, 2 for row + 1, 4 for column + 1, 8 for column - 1. Pieces
    // at row - 1 and column + 1 give 5, and all four give 15.
    return (PieceIn<T>(Neighbour(piece, 0, -1)) ? 1 : 0) + (PieceIn<T>(Neighbour(piece, 0, 1)) ? 2 : 0) +
           (PieceIn<T>(Neighbour(piece, 1, 0)) ? 4 : 0) + (PieceIn<T>(Neighbour(piece, -1, 0)) ? 8 : 0);
}
template <class T> bool Listed(const std::vector<Engine::Ref<T>>& list, const T* piece) {
    return std::any_of(list.begin(), list.end(), [piece](const Engine::Ref<T>& p) { return p.Get() == piece; });
}
} // namespace

// ---- billboard --------------------------------------------------------------------------------------

int PZGameBlockObstacleBillboard::GetConnectionType() const { return Connection(*this); }

bool PZGameBlockObstacleBillboard::GridCellContainsBillboard(const PZGameGridCell* gc) {
    return PieceIn<PZGameBlockObstacleBillboard>(gc) != nullptr;
}

void PZGameBlockObstacleBillboard::SetupBillboardGroup(std::shared_ptr<Group> list) {
    // The loop walks towards higher columns and recurses for the other three sides. A piece that
    // already has a group ends its walk, which keeps the flood from going round in circles. Three
    // billboards in columns 2 to 4, started at 2, are listed as 2, 3, 4.
    for (PZGameBlockObstacleBillboard* piece = this; piece;) {
        if (piece->billboardGroup) {
            return;
        }
        if (!list) {
            list = std::make_shared<Group>();
        }
        piece->billboardGroup = list;
        if (Listed(*list, piece)) {
            return;
        }
        list->emplace_back(piece);
        for (auto [dc, dr] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}}) {
            if (auto* other = PieceIn<PZGameBlockObstacleBillboard>(Neighbour(*piece, dc, dr))) {
                other->SetupSprite();
                other->SetupBillboardGroup(list);
            }
        }
        piece = PieceIn<PZGameBlockObstacleBillboard>(Neighbour(*piece, 1, 0));
        if (piece) {
            piece->SetupSprite();
        }
    }
}

bool PZGameBlockObstacleBillboard::AreAllConnectedBillboardsDestroyed() const {
    if (!billboardGroup) {
        return true;
    }
    // This piece itself is not counted. With counters 0, 0 and 1 the answer is true for the third
    // piece and false for the other two.
    return std::all_of(billboardGroup->begin(), billboardGroup->end(), [this](const Engine::Ref<PZGameBlockObstacleBillboard>& p) {
        return !p || p.Get() == this || p->Counter() <= 0;
    });
}

void PZGameBlockObstacleBillboard::ChangeIconGemSpriteType(IconGemSpriteType) {
    if (BillboardConnectionType(GetConnectionType()) != currentConnectionType) {
        SetupSprite();
    }
}

void PZGameBlockObstacleBillboard::SetupSprite() {
    if (!billboardSprites.empty()) {
        const int index = GetConnectionType();
        // The new type is stored even when its sprite is missing, so the lookup runs again only
        // after the next change.
        if (BillboardConnectionType(index) != currentConnectionType) {
            currentConnectionType = BillboardConnectionType(index);
            if (index >= 0 && index < int(billboardSprites.size()) && billboardSprites[std::size_t(index)]) {
                obstacleSprites = {billboardSprites[std::size_t(index)]};
            }
        }
    }
    PZGameBlockObstacle::SetupSprite();
}

bool PZGameBlockObstacleBillboard::CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const {
    // A billboard worn down to 0 stays on the board, as part of the picture, until the others
    // reach 0 too.
    return PZGameBlockObstacle::CanBeDestroyed(destroyType, matchGemType) &&
           (Counter() != 0 || AreAllConnectedBillboardsDestroyed());
}

bool PZGameBlockObstacleBillboard::OnObstacleDamage(DestroyType destroyType, GemType, bool) {
    if (Counter() < 1) {
        return AreAllConnectedBillboardsDestroyed();
    }
    // Counted once, at its first accepted hit: with no gem type the tallies skip it after.
    if (PZGameBoard* board = PZGameBoard::Instance(); board && gemType != GemType::None) {
        board->AddBlockTally(this, destroyType);
    }
    gemType = GemType::None;
    return true;
}

bool PZGameBlockObstacleBillboard::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                               DestroyType destroyType, bool silent) {
    if (!PZGameBlockObstacle::DestroyBlock(match, matchIndex, callback, destroyType, silent)) {
        return false;
    }
    if (billboardGroup && AreAllConnectedBillboardsDestroyed()) {
        const std::shared_ptr<Group> group = billboardGroup;
        auto rest = std::make_shared<GemMatch>(true);
        for (const auto& member : *group) {
            if (!member || member.Get() == this || member->isDestroyed || member->billboardGroup != group ||
                !member->gridCell || rest->Contains(member->gridCell.Get())) {
                continue;
            }
            // Cleared before the nested DestroyBlock, so that call finds no group and does not
            // start the same walk again. Without a gem type the member is not tallied a second
            // time.
            member->billboardGroup.reset();
            member->gemType = GemType::None;
            rest->Add(member->gridCell.Get());
            member->DestroyBlock(rest.get(), int(rest->matches.size()) - 1, nullptr, destroyType, silent);
        }
    }
    return true;
}

// ---- stone ------------------------------------------------------------------------------------------

int PZGameBlockObstacleStone::GetConnectionType() const {
    // A moving stone is drawn as a single one, whatever stands beside its cell.
    if (gridCell && IsInMotion()) {
        return 0;
    }
    return Connection(*this);
}

// Counter 5 or more gives stage 0, 3 gives stage 2, and 1 or less gives stage 4.
int PZGameBlockObstacleStone::Stage() const { return std::clamp(5 - Counter(), 0, 4); }

bool PZGameBlockObstacleStone::GridCellContainsStone(const PZGameGridCell* gc) {
    return PieceIn<PZGameBlockObstacleStone>(gc) != nullptr;
}

void PZGameBlockObstacleStone::SetupStoneGroup(std::shared_ptr<Group> list) {
    for (PZGameBlockObstacleStone* piece = this; piece;) {
        if (piece->stoneGroup) {
            return;
        }
        if (!list) {
            list = std::make_shared<Group>();
        }
        piece->stoneGroup = list;
        if (Listed(*list, piece)) {
            return;
        }
        list->emplace_back(piece);
        for (auto [dc, dr] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}}) {
            auto* other = PieceIn<PZGameBlockObstacleStone>(Neighbour(*piece, dc, dr));
            // Neighbours already in the list are skipped before the call, and unlike with the
            // billboards no sprite is redrawn here.
            if (other && !Listed(*list, other)) {
                other->SetupStoneGroup(list);
            }
        }
        PZGameBlockObstacleStone* right = PieceIn<PZGameBlockObstacleStone>(Neighbour(*piece, 1, 0));
        piece = right && !Listed(*list, right) ? right : nullptr;
    }
}

void PZGameBlockObstacleStone::UpdateConnectedStoneSprites() {
    for (auto [dc, dr] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}}) {
        if (auto* other = PieceIn<PZGameBlockObstacleStone>(Neighbour(*this, dc, dr))) {
            other->SetupSprite();
        }
    }
}

void PZGameBlockObstacleStone::Update() {
    const int moving = IsInMotion() ? 1 : 0;
    // Acts only when motion starts or stops, so the sprites are not rebuilt on each update.
    if (moving != wasInMotion) {
        wasInMotion = moving;
        SetupSprite();
        UpdateConnectedStoneSprites();
    }
    PZGameBlockObstacle::Update();
}

void PZGameBlockObstacleStone::OnBeginTurn() {
    PZGameBlockObstacle::OnBeginTurn();
    SetupStoneGroup(nullptr);
}

void PZGameBlockObstacleStone::ChangeIconGemSpriteType(IconGemSpriteType) {
    if (GetConnectionType() + 16 * Stage() != currSpriteIndex) {
        SetupSprite();
    }
}

void PZGameBlockObstacleStone::SetupSprite() {
    if (!stoneSprites.empty()) {
        // Each stage has a run of 16 sprites, one per connection: counter 3 with connection 5
        // gives 5 + 16 * 2 = 37, and the highest index is 15 + 16 * 4 = 79.
        const int index = GetConnectionType() + 16 * Stage();
        if (index != currSpriteIndex) {
            currSpriteIndex = index;
            if (index >= 0 && index < int(stoneSprites.size()) && stoneSprites[std::size_t(index)]) {
                obstacleSprites = {stoneSprites[std::size_t(index)]};
            }
        }
    }
    PZGameBlockObstacle::SetupSprite();
}

bool PZGameBlockObstacleStone::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                           DestroyType destroyType, bool silent) {
    const bool removed = PZGameBlockObstacle::DestroyBlock(match, matchIndex, callback, destroyType, silent);
    if (!removed || silent) {
        return removed;
    }
    if (stoneGroup) {
        const std::shared_ptr<Group> group = stoneGroup;
        auto own = std::make_shared<GemMatch>(true);
        // Members join the caller's match when there is one. Otherwise they go into own, which
        // lives until this method returns.
        GemMatch* into = match ? match : own.get();
        for (const auto& member : *group) {
            if (!member || member.Get() == this || member->isDestroyed || !member->gridCell) {
                continue;
            }
            into->Add(member->gridCell.Get());
            // The group is dropped first, so the member's own DestroyBlock does not walk the list
            // again. The counter is then set to 1, so that the single call below meets a stone on
            // its last point, however much it had left.
            member->stoneGroup.reset();
            member->_SetCounter(1, true);
            member->DestroyBlock(into, int(into->matches.size()) - 1, nullptr, destroyType, false);
        }
    }
    return true;
}

} // namespace GXProto
