/*
 * Hits on these obstacles replace board cells with cells built from spawnedTilePrefab. A fish hit
 * draws one cell at once, while a soap hit starts a routine that waits until the board is done
 * destroying blocks and then takes the open cells of its square. Both end in PlaceTile, which
 * swaps the cell, carries its block over where it can and starts the bubble's flight. The soap
 * asks TileProhibited again for each cell, because an earlier tile may have used up the limit.
 */
#include "collapse/board/obstacles/PZGameBlockObstacleBubbles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

namespace {
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
bool Silent() {
    const PZGame* d = Driver();
    return d && d->ForceSilent;
}
bool StandingBubble(const PZGameGridCell* gc) {
    const auto* bubble = dynamic_cast<const PZGameGridCellBubbleTile*>(gc);
    return bubble && !bubble->isDestroyed;
}
} // namespace

// ---- shared -----------------------------------------------------------------------------------------

std::string PZGameBlockObstacleTileSpreader::TileName() const {
    if (!spawnedTilePrefab) {
        return {};
    }
    // The template's gridCellPrefab gives the name when it is set, otherwise the template's own
    // object does. The spawn limits are looked up by this string, so it has to match the names
    // they use.
    return spawnedTilePrefab->gridCellPrefab ? spawnedTilePrefab->gridCellPrefab->name : spawnedTilePrefab->gameObject()->name;
}

bool PZGameBlockObstacleTileSpreader::TileProhibited() const {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return true;
    }
    const std::string name = TileName();
    // Only the first non-null spawner is asked, since the loop returns with its answer. With no
    // spawner at all, no limit applies.
    for (const auto& spawner : board->spawners) {
        if (spawner) {
            return PZGameBlockSpawner::TileSpawnLimitListContainsTile(spawner->GetProhibitedTileSpawns({name}), name);
        }
    }
    return false;
}

bool PZGameBlockObstacleTileSpreader::IsOpenCell(const PZGameGridCell* gc) {
    return gc && gc->canContainBlock && !StandingBubble(gc) &&
           (!gc->block || GemTypeExtension::IsColoredGem(gc->block->gemType));
}

PZGameGridCell* PZGameBlockObstacleTileSpreader::PlaceTile(PZGameGridCell* cell, Engine::Vector3 bubbleFrom, bool instant) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board || !spawnedTilePrefab) {
        return nullptr;
    }
    // The block is unhooked from the old cell and parented to the board before the new cell is
    // made, so it does not hang on a cell that is being replaced.
    Engine::Ref<PZGameBlock> kept = cell->block;
    if (kept) {
        kept->gridCell = nullptr;
        kept->transform()->SetParent(board->transform(), true);
    }
    cell->SetBlock(nullptr);
    const int col = cell->gridColumn, row = cell->gridRow;
    // Row comes before column here, whereas GetGridCell takes the column first.
    PZGameGridCell* fresh = board->InstantiateGridCellPrefab(spawnedTilePrefab.Get(), row, col, 0, false);
    if (fresh) {
        fresh->SetupEdgesAndCorners(false);
    }
    board->FixGridCellOrder();
    if (kept) {
        if (fresh && fresh->CanContainBlock(kept.Get())) {
            kept->gridCell = fresh;
            kept->transform()->SetParent(fresh->transform(), true);
            fresh->SetBlock(kept.Get());
        } else {
            board->RemoveBlock(kept.Get());
            Engine::Object::Destroy(kept->gameObject());
        }
    }
    if (auto* bubble = dynamic_cast<PZGameGridCellBubbleTile*>(fresh)) {
        bubble->SetBubblePosition(bubbleFrom);
        bubble->MoveBubbleTo(fresh->transform()->position(), instant);
    }
    return fresh;
}

// ---- fish -------------------------------------------------------------------------------------------

bool PZGameBlockObstacleFish::IsCandidate(const PZGameGridCell* gc) {
    // Stricter than IsOpenCell: a coloured gem counts only if its cell also allows that block to
    // be destroyed.
    return gc && gc->canContainBlock && !StandingBubble(gc) &&
           (!gc->block || (GemTypeExtension::IsColoredGem(gc->block->gemType) &&
                           gc->AllowDestroyBlock(gc->block.Get(), DestroyType::None, GemType::None)));
}

// Every path returns true, so the hit is accepted even when no tile can be placed.
bool PZGameBlockObstacleFish::OnObstacleDamage(DestroyType, GemType, bool silent) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!spawnedTilePrefab || !board || TileProhibited()) {
        return true;
    }
    std::vector<PZGameGridCell*> candidates;
    for (const auto& cell : board->gridCells) {
        if (IsCandidate(cell.Get())) {
            candidates.push_back(cell.Get());
        }
    }
    if (candidates.empty()) {
        return true;
    }
    // A shuffle from the back, then one more draw for the pick. With 4 candidates RuleIndex is
    // called with 4, 3 and 2, then with 4 again, so n candidates cost n calls.
    for (int i = int(candidates.size()) - 1; i > 0; --i) {
        std::swap(candidates[std::size_t(i)], candidates[std::size_t(RuleIndex(i + 1))]);
    }
    PlaceTile(candidates[std::size_t(RuleIndex(int(candidates.size())))], transform()->position(), silent);
    return true;
}

bool PZGameBlockObstacleFish::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                                           DestroyType destroyType, bool silent) {
    // The base call goes first, so the limits below are checked after this hit has had its effect.
    const bool removed = PZGameBlockObstacle::DestroyBlock(match, matchIndex, callback, destroyType, silent);
    if (spawnedTilePrefab && TileProhibited()) {
        // No more tiles: every fish stops reacting to its hits, and this one changes its look.
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            for (const auto& b : board->blocks) {
                if (auto* fish = dynamic_cast<PZGameBlockObstacleFish*>(b.Get())) {
                    fish->shouldShakeWhenDamagedButNotDead = false;
                    fish->showDamageFXOnObstacleObjects = false;
                }
            }
        }
        // Set here as well, so the change does not depend on this fish still being listed in the
        // board's blocks.
        shouldShakeWhenDamagedButNotDead = false;
        showDamageFXOnObstacleObjects = false;
        if (obstacleSprites.size() > 1) {
            obstacleSprites = {obstacleSprites[1]};
            SetupSprite();
        }
    }
    return removed;
}

// ---- soap -------------------------------------------------------------------------------------------

bool PZGameBlockObstacleSoap::OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) {
    if (spawnedTilePrefab && gridCell) {
        if (PZGame* driver = Driver()) {
            // Position, column, row and template are taken now, because by the time the tiles are
            // placed the soap may have left its cell or be gone.
            Engine::Ref<PZGameBlockObstacleSoap> self = this;
            const Engine::Vector3 at = transform()->position();
            const int col = gridCell->gridColumn, row = gridCell->gridRow;
            Engine::Ref<PZGameGridCell> tile = spawnedTilePrefab;
            // Everything is passed as parameters and nothing is captured: a coroutine copies its
            // parameters into its frame, while captures would die with the lambda object at the
            // end of this statement.
            driver->StartRoutine([](Engine::Ref<PZGameBlockObstacleSoap> soap, Engine::Ref<PZGameGridCell> tilePrefab,
                                    Engine::Vector3 from, int c, int r) -> Engine::Routine {
                PZGame::FlightToken token(Driver(), true);
                const int count = Driver() ? Driver()->directionalGemCount : 0;
                // At least one frame passes before the first check. The gem count was read before
                // it, and the wait also ends if the driver disappears.
                co_await Engine::NextFrame{};
                while (Driver() && !Driver()->IsDoneDestroyingBlocks(0, count)) {
                    co_await Engine::NextFrame{};
                }
                PZGameBoard* board = PZGameBoard::Instance();
                if (!board) {
                    co_return;
                }
                // The soap may be gone: a stand-in carries its tile and limits.
                std::vector<Engine::Ref<PZGameGridCell>> square;
                // Column by column, centre included: a soap at column 4, row 2 looks from (3, 1)
                // to (5, 3). The cells are collected before the first one is replaced.
                for (int dc = -1; dc <= 1; ++dc) {
                    for (int dr = -1; dr <= 1; ++dr) {
                        PZGameGridCell* cell = board->GetGridCell(c + dc, r + dr);
                        if (IsCandidate(cell)) {
                            square.emplace_back(cell);
                        }
                    }
                }
                PZGameBlockObstacleTileSpreader* placer = soap.Get();
                Engine::GameObject* standIn = nullptr;
                if (!placer) {
                    standIn = Engine::GameObject::Create("SoapTiles");
                    placer = standIn->AddComponent<PZGameBlockObstacleTileSpreader>();
                    placer->spawnedTilePrefab = tilePrefab;
                }
                for (const auto& cell : square) {
                    if (cell && !placer->TileProhibited()) {
                        placer->PlaceTile(cell.Get(), from, Silent());
                    }
                }
                if (standIn) {
                    Engine::Object::Destroy(standIn);
                }
            }(self, tile, at, col, row));
        }
    }
    return PZGameBlockObstacle::OnObstacleDamage(destroyType, matchGemType, silent);
}

} // namespace GXProto
