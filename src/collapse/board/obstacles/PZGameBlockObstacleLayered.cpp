/*
 * Gives the layered obstacles the small rules in which they differ from their shared base class.
 * The hit rules run while the counter still holds the layer about to go, so a counter above 1
 * means the obstacle will outlast the hit. The barrel and the birdhouse work around the base
 * removal instead: they call it first, then act on the cell or on the level goal. The goal's
 * clearing comes back through the driver into the same removal method, where a flag on each house
 * picks the road.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleLayered.h"

#include <memory>
#include <vector>

#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "collapse/levelgame/GXGame.h"

namespace GXProto {

// The counter is read before this hit is taken off: at 2 one layer will be left and the flag goes
// up, at 1 this is the last layer and nothing needs changing.
bool PZGameBlockObstacleCoconut::OnObstacleDamage(DestroyType, GemType, bool) {
    if (Counter() > 1) {
        destroyedByAdjacentMatch_Orthogonal = true;
    }
    return true;
}

bool PZGameBlockObstacleHoneyJar::OnObstacleDamage(DestroyType, GemType, bool) {
    if (Counter() > 1) {
        canBeDropped = false;
    }
    return true;
}

bool PZGameBlockObstacleSnowGlobe::OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) {
    const bool accepted = PZGameBlockObstacle::OnObstacleDamage(destroyType, matchGemType, silent);
    if (Counter() > 1) {
        canBeDropped = true;
    }
    return accepted;
}

bool PZGameBlockObstacleVase::OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) {
    const bool accepted = PZGameBlockObstacle::OnObstacleDamage(destroyType, matchGemType, silent);
    if (Counter() > 1) {
        adjacentMatchGemType = GemType::None;
    }
    return accepted;
}

std::vector<GemType> UsedColorGemTypes() {
    const PZGameBoard* board = PZGameBoard::Instance();
    return board ? board->GetUsedColorGemTypes() : std::vector<GemType>{};
}

GemType PZGameBlockObstacleBarrel::ChoosePowerPiece(const std::vector<GemType>& colours) {
    // With colours the draw is 0, 1 or 2; without them only 0 or 1, so the last line never picks
    // from an empty list. With 4 colours each colour's piece has a chance of 1 in 12.
    const int r = RuleIndex(colours.empty() ? 2 : 3);
    if (r == 0) {
        return RuleIndex(100) < 50 ? GemType::Power_ClearHorizontal : GemType::Power_ClearVertical;
    }
    if (r == 1) {
        return GemType::Power_ClearArea;
    }
    return GemTypeExtension::GetColorClearPowerGemType(colours[std::size_t(RuleIndex(int(colours.size())))]);
}

bool PZGameBlockObstacleBarrel::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                             DestroyType destroyType, bool silent) {
    // Held before the base call, because the piece goes into the cell the barrel has just left.
    Engine::Ref<PZGameGridCell> cell = gridCell;
    const bool removed = PZGameBlockObstacle::DestroyBlock(match, matchIndex, callback, destroyType, silent);
    PZGameBoard* board = PZGameBoard::Instance();
    if (!removed || !cell || !board) {
        return removed;
    }
    const GemType piece = ChoosePowerPiece(UsedColorGemTypes());
    if (piece == GemType::None) {
        return removed;
    }
    const Engine::Vector2 at = board->GetWorldBlockPosition(cell->gridColumn, cell->gridRow);
    PZGameBlock* spawned =
        board->SpawnBlock(cell->gridColumn, cell->gridRow, at.x, at.y, "", piece, false, nullptr, "", true, silent);
    // A failed spawn gives null, the cast of null is null, and the count is then left alone.
    if (auto* levelBlock = dynamic_cast<GXGameBlock*>(spawned)) {
        const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
        if (!game || game->GetCurrentGameState() != GXGame::GameState::Turn) {
            ++levelBlock->turnCount;
        }
    }
    return removed;
}

bool PZGameBlockObstacleBirdhouse::birdhousesDestroyed = false;

void PZGameBlockObstacleBirdhouse::Start() {
    birdhousesDestroyed = false;
    PZGameBlockObstacle::Start();
}

bool PZGameBlockObstacleBirdhouse::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                                DestroyType destroyType, bool silent) {
    // The flag is lowered before the removal, so it covers one call; this road also skips
    // CheckGoal.
    if (clearing_) {
        clearing_ = false;
        return ForceRemove(match, matchIndex, silent);
    }
    const bool removed = PZGameBlockObstacle::DestroyBlock(match, matchIndex, callback, destroyType, silent);
    // Asked after each ordinary hit, whether or not it removed the house.
    CheckGoal(matchIndex, silent);
    return removed;
}

bool PZGameBlockObstacleBirdhouse::CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const {
    return clearing_ ? PZGameBlock::CanBeDestroyed(destroyType, matchGemType)
                     : PZGameBlockObstacle::CanBeDestroyed(destroyType, matchGemType);
}

void PZGameBlockObstacleBirdhouse::CheckGoal(int matchIndex, bool silent) {
    if (birdhousesDestroyed) {
        return;
    }
    const GXGameBoard* board = GXGameBoard::Instance();
    if (!board) {
        return;
    }
    GXGameGoal::GoalInfo probe;
    probe.goalType = GXGameGoal::GoalType::ClearPieces;
    probe.gemType = gemType;
    probe.obstacleType = obstacleType;
    const GXGameGoal::GoalInfo* goal = board->FindGoal(probe);
    if (!goal || !goal->IsGoalCompleted()) {
        return;
    }
    // Raised before the loop, so a CheckGoal reached during these removals returns at once.
    birdhousesDestroyed = true;
    // Every birdhouse left goes through the removal road its own hit rule would refuse.
    auto match = std::make_shared<GemMatch>(true);
    // Gathered first, because removals can change the board's block list while it is being walked.
    // A house that goes early is then skipped by the null and cell test below.
    std::vector<Engine::Ref<PZGameBlockObstacleBirdhouse>> left;
    for (const auto& b : board->blocks) {
        if (auto* house = dynamic_cast<PZGameBlockObstacleBirdhouse*>(b.Get()); house && house->IsInPlay()) {
            left.emplace_back(house);
        }
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    for (const auto& house : left) {
        if (!house || !house->gridCell) {
            continue;
        }
        // A house with 3 layers left is brought down to its last one, so a single removal is
        // enough.
        house->startingCounter = 1;
        house->_SetCounter(1, true);
        match->Add(house->gridCell.Get());
        if (!driver) {
            house->ForceRemove(match.get(), matchIndex, silent);
            continue;
        }
        // The driver's destroy road, counted among its destroys like any other removal.
        house->clearing_ = true;
        driver->DestroyBlock(house.Get(), match, nullptr, DestroyType::None, 0, 0, silent, matchIndex, false);
        // The house may be gone by now. If it was refused instead, the flag must not stay up for a
        // later hit.
        if (house) {
            house->clearing_ = false;
        }
    }
}

} // namespace GXProto
