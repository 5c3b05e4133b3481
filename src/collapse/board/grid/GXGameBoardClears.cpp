// The clear sequences a fired power piece runs on the driver's object: the line, area, colour and
// board clears with their target sets and timing. Each holds one directional count from its start
// to its end, so the driver's destroy step and taps wait for a whole chain.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"

namespace GXProto {

namespace {
using PET = GXGameBlock::PowerEffectType;
using DT = PZGameBlock::DestroyType;

// Asked for again after waits instead of being kept, because the driver can be gone by the time a
// routine resumes; callers test the result.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

// The clear's trigger prop over the block on the particle canvas, or none without one.
Engine::GameObject* SpawnTriggerProp(PET type, const PZGameBlock* block) {
    // All three are needed: the holder, the canvas and a prefab for this type. If one is missing
    // the answer is null, and callers go on without a prop. The block itself is read without a
    // test, so it must not be null.
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    const Engine::GameObject* prop = holder ? holder->GetPowerEffectTriggerPrefab(int(type)) : nullptr;
    Engine::GameObject* shown = prop && canvas ? canvas->SpawnVFX(prop) : nullptr;
    if (!shown) {
        return nullptr;
    }
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    // With the effects controller the block's position is converted for the particle camera;
    // without it the plain world position is used.
    Engine::Vector3 at = block->transform()->position();
    if (effects) at = effects->GetUIParticleCamPos(at);
    at.z = 49;
    shown->transform()->SetPosition(at);
    // The local z is zeroed only after the world position is set, because setting the world
    // position writes the local one too. In the other order the prop would not end at local z 0.
    Engine::Vector3 local = shown->transform()->localPosition();
    local.z = 0;
    shown->transform()->SetLocalPosition(local);
    return shown;
}

// A trigger prop kept inside the driver's rectangle.
Engine::GameObject* SpawnBoundedTriggerProp(PET type, const PZGameBlock* block) {
    Engine::GameObject* prop = SpawnTriggerProp(type, block);
    if (!prop) {
        return nullptr;
    }
    // A prefab that brings its own FX_Bounded keeps it and only has its bounds pointed at the
    // driver's rectangle; a second component is not added.
    auto* bounded = prop->GetComponent<FX_Bounded>();
    if (!bounded) {
        bounded = prop->AddComponent<FX_Bounded>();
    }
    if (PZGame::HasInstance()) {
        bounded->bounds.Reset(PZGame::Instance()->gameObject()->GetComponent<Engine::RectTransform>());
    }
    return prop;
}

// ForceSilent is read on each call, so a clear that starts with effects and waits can turn quiet
// halfway. Callers therefore ask again at each step rather than keep the first answer. Without a
// driver only the argument counts.
bool Quiet(bool silent) {
    const PZGame* d = Driver();
    return silent || (d && d->ForceSilent);
}

// Keeps the order in which cells are first met and leaves out repeats and positions without a
// cell. The pattern walkers below rely on this, since they name positions outside the board and
// name corners twice.
void AddGridCellToList(const PZGameBoard& board, std::vector<PZGameGridCell*>& list, int col, int row) {
    PZGameGridCell* cell = board.GetGridCell(col, row);
    if (cell && std::find(list.begin(), list.end(), cell) == list.end()) {
        list.push_back(cell);
    }
}

// The piece is marked fired (false: it had been already) and the start is logged.
bool MarkFired(PZGameBlock* block, PET type, const PZGameGridCell* cell) {
    // The guard lives on GXGameBlock alone. For another kind of block, or for no block at all, the
    // answer is true each time, so a line clear can also start from an empty cell.
    auto* level = dynamic_cast<GXGameBlock*>(block);
    if (level) {
        if (level->isPowerGemTriggered) {
            return false;
        }
        level->isPowerGemTriggered = true;
    }
    if (block) {
        // Set for a block of whatever kind, but only once the guard above has let it through.
        block->directionalGemTriggered = true;
    }
    if (cell) {
        Engine::Journey::Log("board level fire " + Engine::EnumToString(type) + " " + std::to_string(cell->gridColumn) +
                             " " + std::to_string(cell->gridRow));
    }
    return true;
}

// The piece's own destruction; refused, it stays on the board (marked fired) and the clear goes on.
// Answers whether it was destroyed.
bool DestroyPiece(PZGameBlock* block, const std::shared_ptr<GemMatch>& match, int matchIndex,
                  const PZGameBlock::BlockDestroyedCallback& callback, DT destroyType, bool quiet) {
    // A missing or already destroyed block answers false just as a refusal does, so false does not
    // mean that the piece is still on the board.
    if (!block || block->isDestroyed) {
        return false;
    }
    if (!block->DestroyBlock(match.get(), matchIndex, callback, destroyType, quiet)) {
        // After a refusal the piece must not go on counting as being destroyed, whatever the
        // attempt left in this flag.
        block->isBeingDestroyed = false;
        return false;
    }
    return true;
}

// The four counts are exclusive limits on the step number, with step 0 being the centre. A left of
// 4 means that steps 1, 2 and 3 go left; 0 and 1 both mean nothing on that side. vWidth is the
// number of extra columns on each side of the vertical arm, hHeight the number of extra rows on
// each side of the horizontal one.
struct LineCounts {
    int left = 0, right = 0, above = 0, below = 0;
    int vWidth = 0, hHeight = 0;
    DT centre = DT::AreaClear, rows = DT::HorizontalClear, columns = DT::VerticalClear;
    int Count() const { return std::max(std::max(left, right), std::max(above, below)); }
};

// Turns a start cell and a type into step limits. A negative position, or a type without a line
// pattern, leaves the counts at 0, so Count() is 0 and the callers' loops do not run.
LineCounts CountLine(const PZGameBoard& board, int col, int row, PET type, bool uniDirectional) {
    LineCounts c;
    if (col < 0 || row < 0) {
        return c;
    }
    switch (type) {
    case PET::ClearCross:
    case PET::ClearCross3x3:
        // Vertical arms stop at the visible rows. With topRow 2, 8 visible rows and row 5, above
        // is 4 (rows 4, 3, 2) and below is 5 (rows 6 to 9).
        c.above = row - board.topRow + 1;
        c.below = board.VisibleGridHeight() - c.above + 1;
        // Horizontal arms stop at the board's edges. With gridWidth 8 and col 3, left is 4
        // (columns 2, 1, 0) and right is 5 (columns 4 to 7).
        c.left = col + 1;
        c.right = board.gridWidth - col;
        // An extra width of 1 makes each arm three cells thick; the plain cross keeps arms of one
        // cell.
        c.vWidth = c.hHeight = type == PET::ClearCross3x3 ? 1 : 0;
        break;
    case PET::ClearHorizontal:
        // Two-way, these are the same limits as the cross has. One-way, left is 0, which also
        // keeps the caller from spawning a copy that runs left.
        c.left = uniDirectional ? 0 : col + 1;
        c.right = board.gridWidth + 1 - c.left;
        // A single line gives its own destroy type to the centre as well, whereas a cross leaves
        // the centre at AreaClear.
        c.centre = c.rows = c.columns = DT::HorizontalClear;
        break;
    case PET::ClearVertical:
        c.above = uniDirectional ? 0 : row - board.topRow + 1;
        c.below = board.VisibleGridHeight() + 1 - c.above;
        c.centre = c.rows = c.columns = DT::VerticalClear;
        break;
    default: break;
    }
    return c;
}

// One step of the line pattern: the cells with their destroy types, in order.
template <class F> void LineStep(const LineCounts& c, int col, int row, int i, F&& visit) {
    // The centre is visited once, on step 0. Each later step visits the cells at distance i on the
    // arms that still reach that far, in the order left, right, above, below. With thick arms step
    // 1 names the four diagonal neighbours twice, first with the row type and then with the column
    // type, so the visitor has to cope with repeats.
    if (i == 0) {
        visit(col, row, c.centre);
        return;
    }
    if (i < c.left) {
        for (int r = row - c.hHeight; r <= row + c.hHeight; ++r) visit(col - i, r, c.rows);
    }
    if (i < c.right) {
        for (int r = row - c.hHeight; r <= row + c.hHeight; ++r) visit(col + i, r, c.rows);
    }
    if (i < c.above) {
        for (int k = col - c.vWidth; k <= col + c.vWidth; ++k) visit(k, row - i, c.columns);
    }
    if (i < c.below) {
        for (int k = col - c.vWidth; k <= col + c.vWidth; ++k) visit(k, row + i, c.columns);
    }
}

// The whole ring i (ring 0: the centre) as the target sets and the match take it.
template <class F> void WholeRing(int col, int row, int i, F&& visit) {
    // Each side is walked at its full length of 2i + 1, so the corners come up twice: ring 1 makes
    // 12 visits for 8 positions. Positions outside the board are named too. The visitor has to
    // cope with both.
    if (i == 0) {
        visit(col, row);
        return;
    }
    for (int r = row - i; r <= row + i; ++r) visit(col - i, r);
    for (int r = row - i; r <= row + i; ++r) visit(col + i, r);
    for (int k = col - i; k <= col + i; ++k) visit(k, row - i);
    for (int k = col - i; k <= col + i; ++k) visit(k, row + i);
}

// Exclusive limits on the ring number, in the same way as in LineCounts, but for the sides of a
// square.
struct RingCounts {
    int left = 0, right = 0, above = 0, below = 0;
    int Count() const { return std::max(std::max(left, right), std::max(above, below)); }
};

RingCounts CountRings(const PZGameBoard& board, PET type) {
    switch (type) {
    // A limit of 2 takes rings 0 and 1, a 3 by 3 square; the 3 below takes rings 0 to 2, a 5 by 5
    // square.
    case PET::ClearArea3x3: return {2, 2, 2, 2};
    case PET::ClearArea5x5: return {3, 3, 3, 3};
    // Two cells of one row are at most gridWidth - 1 apart, and two of one column at most
    // gridHeight - 1, so these limits reach the whole board from any centre on it.
    case PET::ClearBoard: return {board.gridWidth, board.gridWidth, board.gridHeight, board.gridHeight};
    default: return {};
    }
}

// Waits one frame at a time until seconds have passed since start.
Engine::Routine WaitSince(float start, float seconds) {
    // The caller supplies the start, so time already spent on other work counts towards the wait;
    // if it is used up, no frame passes. Unlike WaitForSecondsOrSkip this does not look at
    // ForceSilent, so once begun it runs its full length.
    while (Engine::Time::time() - start < seconds) {
        co_await Engine::NextFrame{};
    }
}

// The cells a glow wave or the targeting lines go over, as the effects controller keeps them.
std::vector<Engine::Ref<PZGameGridCell>> GlowList(const std::vector<PZGameGridCell*>& cells) {
    return {cells.begin(), cells.end()};
}

// Where a clearing piece is on the particle canvas: the lines start there.
Engine::Vector3 CanvasPosition(const PZGameBlock* block) {
    // Without a canvas or a block the answer is the zero vector. Without the effects controller
    // the projection is asked for with a null camera.
    const ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    if (!canvas || !block) {
        return {0, 0, 0};
    }
    return canvas->GetProjectedGemUIPos(block->transform()->position(), effects ? effects->puzzleCam.Get() : nullptr);
}

// The type a piece's spin and particles are chosen by: its group's dominant type, else its own.
GemType DominantGemType(const PZGameBlock* block) {
    // A null block gives GemType::None, as the cast of null is null and the fallback tests the
    // block again.
    const auto* level = dynamic_cast<const GXGameBlock*>(block);
    return level && level->dominantGemType != GemType::None ? level->dominantGemType
                                                            : (block ? block->gemType : GemType::None);
}

// The spin effect over a spinning piece, or none without the effects controller or its art.
Engine::Ref<Engine::GameObject> SpawnSpinPrefab(PZGameBlock* block, GemType dominant, PET type) {
    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    return Engine::Ref<Engine::GameObject>(effects ? effects->SpawnBlenderSpinPrefab(block, dominant, int(type), true)
                                                   : nullptr);
}

// The piece's picture goes out of sight while its spin plays over it. A picture on the block's own
// object is switched off rather than the object, which carries the spin's particles.
void HidePicture(PZGameBlock* block) {
    if (!block) {
        return;
    }
    if (block->translationRoot && block->translationRoot.Get() != block->transform()) {
        block->translationRoot->gameObject()->SetActive(false);
    } else if (Engine::Image* image = block->gameObject()->GetComponent<Engine::Image>()) {
        image->SetEnabled(false);
    }
}

// The finisher is switched on before it is told to stop. An empty reference is accepted, so
// callers can hand on whatever SpawnBlenderSpinFX returned.
void StopSpinParticles(const Engine::Ref<ParticleFinisher>& particles) {
    if (particles) {
        particles->SetEnabled(true);
        particles->StopParticles();
    }
}

} // namespace

// ---- target sets ----------------------------------------------------------------------------------

std::vector<PZGameGridCell*> GXGameBoard::GetLineClearTargets(const PZGameGridCell* cell, PowerEffectType type) const {
    // Uses the same step walker as the clear itself, so the list runs from the centre outwards in
    // the order in which a two-way clear destroys. Types without a line pattern, and cells with a
    // negative position, give an empty list.
    std::vector<PZGameGridCell*> list;
    if (!cell || cell->gridColumn < 0 || cell->gridRow < 0) {
        return list;
    }
    const int col = cell->gridColumn, row = cell->gridRow;
    LineCounts c;
    if (type == PET::ClearCross || type == PET::ClearCross3x3) {
        c = CountLine(*this, col, row, type, false);
    } else if (type == PET::ClearVertical) {
        // Written out here, but equal to the two-way limits in CountLine; a change to one has to
        // be made in the other, or the targets no longer match what is cleared.
        c.above = row - topRow + 1;
        c.below = VisibleGridHeight() - c.above + 1;
    } else if (type == PET::ClearHorizontal) {
        c.left = col + 1;
        c.right = gridWidth - col;
    }
    for (int i = 0; i < c.Count(); ++i) {
        // Targets need no destroy type, so the third argument is dropped. The thick cross names
        // some cells twice, and the list keeps the first.
        LineStep(c, col, row, i, [&](int k, int r, DT) { AddGridCellToList(*this, list, k, r); });
    }
    return list;
}

std::vector<PZGameGridCell*> GXGameBoard::GetAreaClearTargets(const PZGameGridCell* cell, PowerEffectType type) const {
    std::vector<PZGameGridCell*> list;
    if (!cell || cell->gridColumn < 0 || cell->gridRow < 0) {
        return list;
    }
    // The targets reach one ring wider than the clear destroys.
    int rings = 0;
    // The number is an exclusive ring limit: 2 gives rings 0 and 1, and 4 gives rings 0 to 3, a
    // square of up to 7 by 7. CountRings holds the separate limits that the clear itself uses, so
    // changing one does not change the other.
    switch (type) {
    case PET::ClearArea3x3: rings = 2; break;
    case PET::ClearArea5x5: rings = 4; break;
    case PET::ClearBoard: rings = std::max(gridWidth, gridHeight); break;
    default: return list;
    }
    for (int i = 0; i < rings; ++i) {
        WholeRing(cell->gridColumn, cell->gridRow, i, [&](int k, int r) {
            // The ring limit is the longer side of the board, so on an oblong board the outer
            // rings run far past the shorter one. On a board 6 wide and 9 high, columns 6 or more
            // away from the centre are dropped here before a lookup.
            if (type == PET::ClearBoard && (std::abs(k - cell->gridColumn) >= gridWidth ||
                                            std::abs(r - cell->gridRow) >= gridHeight)) {
                return;
            }
            AddGridCellToList(*this, list, k, r);
        });
    }
    return list;
}

// Scans all rows from 0, not just the visible ones, and returns the cells in row order. A
// clearedColor that is not a coloured gem finds nothing, because the block must pass IsColoredGem
// as well as match.
std::vector<PZGameGridCell*> GXGameBoard::GetColorClearTargets(GemType clearedColor) const {
    std::vector<PZGameGridCell*> list;
    for (int r = 0; r < gridHeight; ++r) {
        for (int k = 0; k < gridWidth; ++k) {
            PZGameGridCell* cell = GetGridCell(k, r);
            if (cell && cell->block && GemTypeExtension::IsColoredGem(cell->block->gemType) &&
                cell->block->gemType == clearedColor) {
                AddGridCellToList(*this, list, k, r);
            }
        }
    }
    return list;
}

// The overloads that take a block read the cell and the power type from the piece itself. A null
// block, or one that is not a GXGameBlock, gives an empty list; a piece without a cell does too,
// through the null test in the cell version.
std::vector<PZGameGridCell*> GXGameBoard::GetLineClearTargets(const PZGameBlock* block) const {
    const auto* level = dynamic_cast<const GXGameBlock*>(block);
    return level ? GetLineClearTargets(level->gridCell.Get(), level->powerEffectType) : std::vector<PZGameGridCell*>{};
}

std::vector<PZGameGridCell*> GXGameBoard::GetAreaClearTargets(const PZGameBlock* block) const {
    const auto* level = dynamic_cast<const GXGameBlock*>(block);
    return level ? GetAreaClearTargets(level->gridCell.Get(), level->powerEffectType) : std::vector<PZGameGridCell*>{};
}

std::vector<PZGameGridCell*> GXGameBoard::GetColorClearTargets(const PZGameBlock* block) const {
    const auto* level = dynamic_cast<const GXGameBlock*>(block);
    // The colour comes from clearedColor, the one the piece is set to clear, and not from the
    // piece's own gemType.
    return level ? GetColorClearTargets(level->clearedColor) : std::vector<PZGameGridCell*>{};
}

// ---- waiting ----------------------------------------------------------------------------------------

Engine::Routine GXGameBoard::WaitForSecondsOrSkip(float seconds) {
    // Nothing to wait for, or a silent driver, returns without giving up a frame; otherwise at
    // least one frame passes. Only ForceSilent is looked at here, so callers test their own silent
    // argument before waiting.
    if (seconds <= 0 || Quiet(false)) {
        co_return;
    }
    const float start = Engine::Time::time();
    while (true) {
        co_await Engine::NextFrame{};
        // Checked again after each frame, so turning ForceSilent on cuts a running wait short.
        if (!(seconds > Engine::Time::time() - start) || Quiet(false)) {
            co_return;
        }
    }
}

// ---- line clear -------------------------------------------------------------------------------------

void GXGameBoard::SetLineClearVFXPositions(float elapsed, int col, int row, int i, const EffectArray& leftFX,
                                           const EffectArray& rightFX, const EffectArray& upFX,
                                           const EffectArray& downFX, int vWidth, int hHeight) const {
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    // The fraction of the way from step i to step i + 1. With half of LINE_CLEAR_DELAY gone, i 2
    // and col 5, a left copy stands midway between columns 3 and 2. The fraction is not clamped,
    // so an elapsed time above the delay carries the copies beyond the next cell.
    const float f = elapsed / LINE_CLEAR_DELAY;
    const auto place = [&](const Engine::Ref<Engine::GameObject>& copy, float x, float y) {
        // An empty entry is passed over but keeps its index, so the other copies stay on their own
        // row or column.
        if (!copy) {
            return;
        }
        Engine::Vector3 at{x, y, 0};
        if (effects) at = effects->GetUIParticleCamPos(at);
        copy->transform()->SetPosition(at);
    };
    const auto between = [f](float from, float to) { return from + (to - from) * f; };
    // The index picks the row of a thick arm: with hHeight 1 the entries 0, 1 and 2 go to row - 1,
    // row and row + 1. The arrays are therefore expected to hold 2 * hHeight + 1 copies, or 2 *
    // vWidth + 1 for the vertical ones.
    for (std::size_t j = 0; j < leftFX.size(); ++j) {
        place(leftFX[j], between(GetWorldBlockX(col - i), GetWorldBlockX(col - i - 1)),
              GetWorldBlockY(row + int(j) - hHeight));
    }
    for (std::size_t j = 0; j < rightFX.size(); ++j) {
        place(rightFX[j], between(GetWorldBlockX(col + i), GetWorldBlockX(col + i + 1)),
              GetWorldBlockY(row + int(j) - hHeight));
    }
    for (std::size_t j = 0; j < upFX.size(); ++j) {
        place(upFX[j], GetWorldBlockX(col + int(j) - vWidth),
              between(GetWorldBlockY(row - i), GetWorldBlockY(row - i - 1)));
    }
    for (std::size_t j = 0; j < downFX.size(); ++j) {
        place(downFX[j], GetWorldBlockX(col + int(j) - vWidth),
              between(GetWorldBlockY(row + i), GetWorldBlockY(row + i + 1)));
    }
}

// The one-way sweep of a whole column (from the top) or row (from the left): each cell goes as the
// effect's moving part reaches its centre. With no moving part, or when quiet or told to be
// silent, the rest of the line goes at once instead of nothing: the power-up has already been paid
// for and spent, and a sweep that took nothing would report as done a clear that never happened.
Engine::Routine GXGameBoard::SweepLine(bool column, int col, int row, Engine::Ref<Engine::GameObject> mainEffect,
                                       bool quiet, std::shared_ptr<GemMatch> match) {
    PZGame* driver = Driver();
    if (!driver) {
        co_return;
    }
    // The sweep covers the line from index 0 over the full grid size, wherever on the line the
    // piece stands.
    const int length = column ? gridHeight : gridWidth;
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    // The centre of cell i in the space in which the effect moves. The other coordinate is simply
    // taken at 0, because only the one along the sweep is used by the code below.
    const auto target = [&](int i) {
        const Engine::Vector2 at = column ? GetWorldBlockPosition(0, i) : GetWorldBlockPosition(i, 0);
        const Engine::Vector3 world{at.x, at.y, 0};
        return effects ? effects->GetUIParticleCamPos(world) : world;
    };
    // The path depends on the direction, so the effect has to contain the matching child. Without
    // an effect or that child, moving stays empty and the last loop clears the line at once.
    Engine::Transform* part = mainEffect ? mainEffect->transform()->Find(column ? "Spider/Bone_Root/Bone_Body"
                                                                                 : "Broom/Bone_Root/Bone_Broom")
                                         : nullptr;
    Engine::Ref<Engine::GameObject> moving(part ? part->gameObject() : nullptr);
    std::vector<PZGameGridCell*> used;
    const DT kind = column ? DT::VerticalClear : DT::HorizontalClear;
    // The driver is looked up for each cell because frames pass between calls. Without one nothing
    // is destroyed, but the callers still advance their index, so their loops end.
    const auto destroy = [&](int i) {
        if (Driver()) {
            Driver()->DestroyBlockDirectional(&used, kind, column ? col : i, column ? i : row, quiet, match, 0, 0);
        }
    };
    // Shared by the timed loop and the one after it, so each index is handed to destroy exactly
    // once, wherever the timed part stops.
    int next = 0;
    if (moving && !quiet && length > 0) {
        Engine::Vector3 end = target(length - 1);
        Engine::Vector3 start = moving->transform()->position();
        // The coordinate across the line is kept from the start, so the part moves straight even
        // if it does not sit exactly on the line's centre.
        if (column) {
            end.x = start.x;
        } else {
            end.y = start.y;
        }
        // The part's own animation cannot play here, so the sweep carries it across the line in a
        // straight 0.5 s run, frame by frame, in its place; the cells then go as it passes them.
        const float sweepStart = Engine::Time::time();
        // Leaves early when the part is gone or ForceSilent is turned on; the cells not yet
        // reached then go in the last loop, in this same frame.
        while (next < length && moving && !Quiet(false)) {
            // Clamped at 1, so a long frame puts the part on the last cell's centre and not beyond
            // it. After 0.25 s it is halfway.
            const float t = std::min((Engine::Time::time() - sweepStart) / 0.5f, 1.0f);
            moving->transform()->SetPosition(start + (end - start) * t);
            const Engine::Vector3 at = moving->transform()->position();
            // A loop, not a single test, since one long frame can carry the part over several
            // cells. A column is swept towards smaller y and a row towards larger x. The small
            // tolerance lets the last cell count as reached when rounding leaves the part a hair
            // short of it.
            while (next < length &&
                   (column ? at.y <= target(next).y + 1e-4f : at.x >= target(next).x - 1e-4f)) {
                destroy(next++);
            }
            // Tested after the cells have been struck, so the frame that reaches the end still
            // takes its cells.
            if (t >= 1.0f) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    }
    while (next < length) {
        destroy(next++);
    }
}

// The references and the match are taken by value because the routine goes on after its caller has
// returned. The order is: claim the piece, destroy it if the line is two-way, put the pattern into
// the match, place the effects, destroy along the line, release the count, and leave the effects
// to end on their own.
Engine::Routine GXGameBoard::TriggerLineClearCoroutine(Engine::Ref<PZGameGridCell> gridCell, bool silent,
                                                       std::shared_ptr<GemMatch> match, int matchIndex,
                                                       BlockDestroyedCallback callback, DestroyType destroyType,
                                                       PowerEffectType powerEffectType, bool uniDirectional,
                                                       Engine::Ref<Engine::GameObject> vfxPrefabOverride) {
    PZGame* driver = Driver();
    if (!gridCell || !driver) {
        co_return;
    }
    Engine::Ref<PZGameBlock> block = gridCell->block;
    const auto* level = dynamic_cast<const GXGameBlock*>(block.Get());
    // Tested here as well as in MarkFired, because the block's destroyFxPrefab is reset in
    // between. A second call on a fired piece must leave before it touches that.
    if (level && level->isPowerGemTriggered) {
        co_return;
    }
    // A piece's own clear runs the piece's destroy effect along the line, and the piece itself then
    // goes without it.
    Engine::Ref<Engine::GameObject> effectTemplate;
    // The caller's override comes first, then the piece's own destroy effect when no type was
    // given, then the shared entry for the type. A silent clear looks none of them up.
    if (!silent) {
        if (vfxPrefabOverride) {
            effectTemplate = vfxPrefabOverride;
        } else if (powerEffectType == PET::None) {
            effectTemplate = block ? block->destroyFxPrefab : Engine::Ref<Engine::GameObject>{};
        } else if (SharedSpritesHolderGX::HasInstance()) {
            if (const auto* entry = SharedSpritesHolderGX::Instance()->GetPowerEffectVfx(int(powerEffectType))) {
                effectTemplate = entry->destroyVfx;
            }
        }
    }
    // Has to follow the copy into effectTemplate above, or the line would have no effect either.
    // It happens for a silent clear too.
    if (powerEffectType == PET::None && block) {
        block->destroyFxPrefab.Reset();
    }
    // An unnamed type falls back to the piece's own. If that is None as well, the counts are 0 and
    // no line is cleared.
    PET type = powerEffectType;
    if (type == PET::None) {
        type = level ? level->powerEffectType : PET::None;
    }
    if (!MarkFired(block.Get(), type, gridCell.Get())) {
        co_return;
    }
    // Taken only after the early returns, so a call that does nothing never holds the driver up.
    PZGame::FlightToken token(driver, true);
    // Read before the piece is destroyed; everything below works from these two numbers.
    const int col = gridCell->gridColumn, row = gridCell->gridRow;
    if (!uniDirectional && block && match) {
        // Only a two-way clear with a match destroys its piece up front. In a one-way clear the
        // piece is left to the sweep, which runs over the whole line.
        const bool destroyed = DestroyPiece(block.Get(), match, matchIndex, callback, destroyType, Quiet(silent));
        // A line piece that went shows the clear's trigger prop (a cross shows both of its lines').
        const bool linePiece = block->gemType == GemType::Power_ClearVertical || block->gemType == GemType::Power_ClearHorizontal;
        if (destroyed && linePiece && !Quiet(silent)) {
            bool spawned = false;
            const PET props[2] = {type == PET::ClearCross ? PET::ClearCross : type, PET::ClearVertical};
            // A cross shows two props, its own and the vertical one; other types stop after the
            // first.
            for (int p = 0; p < (type == PET::ClearCross ? 2 : 1); ++p) {
                // The spawn stands to the left of the "or" so that the second prop is made even
                // when the first succeeded. Swapped round, the short circuit would skip it.
                spawned = SpawnBoundedTriggerProp(props[p], block.Get()) != nullptr || spawned;
            }
            if (spawned) {
                co_await Engine::NextFrame{};
            }
        }
    }
    const LineCounts counts = CountLine(*this, col, row, type, uniDirectional);
    const int count = counts.Count();
    // The whole pattern joins the match before the line's first cell is struck below, with no wait
    // between the two.
    for (int i = 0; i < count; ++i) {
        LineStep(counts, col, row, i, [&](int k, int r, DT) { driver->AddToGemMatch(k, r, match.get()); });
    }
    // Upward copies linger longer than those running down or sideways.
    EffectArray leftFX, rightFX, upFX, downFX;
    if (effectTemplate && !Quiet(silent)) {
        if ((type == PET::ClearCross || type == PET::ClearCross3x3) && block) {
            SpawnTriggerProp(PET::ClearCross3x3, block.Get());
        }
        ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
        // Spawns the asked number of copies and leaves out failed ones, so the array can end up
        // shorter; without a canvas it stays empty.
        const auto spawnArray = [&](EffectArray& into, int length) {
            for (int j = 0; j < length && canvas; ++j) {
                if (Engine::GameObject* copy = canvas->SpawnVFX(effectTemplate.Get())) {
                    into.emplace_back(copy);
                }
            }
        };
        // Only single lines get running copies; a cross has just the trigger prop above. Single
        // lines have no extra width, so that is one copy per side. A one-way line has 0 on its
        // first side and so gets only the copy that runs down or right.
        if (type == PET::ClearVertical) {
            if (counts.above > 0) spawnArray(upFX, 2 * counts.vWidth + 1);
            if (counts.below > 0) spawnArray(downFX, 2 * counts.vWidth + 1);
        } else if (type == PET::ClearHorizontal) {
            if (counts.left > 0) spawnArray(leftFX, 2 * counts.hHeight + 1);
            if (counts.right > 0) spawnArray(rightFX, 2 * counts.hHeight + 1);
        }
        SetLineClearVFXPositions(0, col, row, 0, leftFX, rightFX, upFX, downFX, counts.vWidth, counts.hHeight);
    }
    // The first copy made leads a one-way sweep.
    Engine::Ref<Engine::GameObject> mainEffect;
    for (const EffectArray* a : {&upFX, &downFX, &leftFX, &rightFX}) {
        if (!mainEffect && !a->empty()) mainEffect = a->front();
    }
    // One list for all steps of the clear, so the driver is told which cells it has already dealt
    // with when a pattern names one twice.
    std::vector<PZGameGridCell*> used;
    if (!uniDirectional) {
        for (int i = 0; i < count; ++i) {
            LineStep(counts, col, row, i, [&](int k, int r, DT t) {
                driver->DestroyBlockDirectional(&used, t, k, r, Quiet(silent), match, 0, 0);
            });
            // Asked afresh after each step: if the clear turns quiet midway, the remaining steps
            // all go in the same frame. Otherwise a count of 5 takes five delays, the last one
            // after the final step.
            if (!Quiet(silent)) {
                co_await WaitForSecondsOrSkip(LINE_CLEAR_DELAY);
            }
        }
    }
    if (uniDirectional && (type == PET::ClearVertical || type == PET::ClearHorizontal)) {
        // The effect gets half a second on screen before its sweep starts.
        if (!Quiet(silent)) {
            co_await WaitForSecondsOrSkip(0.5f);
        }
        co_await SweepLine(type == PET::ClearVertical, col, row, mainEffect, Quiet(silent), match);
    }
    // Released once the last cell has been struck, so the driver does not wait for the closing
    // pause or for the effects to fade.
    token.Release();
    if (!Quiet(silent)) {
        co_await WaitForSecondsOrSkip(0.15f);
    }
    for (const EffectArray* a : {&upFX, &downFX, &leftFX, &rightFX}) {
        const float lifetime = a == &upFX ? 2.0f : 1.5f;
        for (const auto& copy : *a) {
            if (copy && Driver()) {
                // Handed to the driver as separate routines, so this one can end while the copies
                // are still on screen.
                Driver()->StartRoutine(DelayedDestroy(copy, lifetime), "LineClearEffect");
            }
        }
    }
}

// ---- area clear ---------------------------------------------------------------------------------------

Engine::Routine GXGameBoard::TriggerAreaClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent,
                                                       std::shared_ptr<GemMatch> match, int matchIndex,
                                                       BlockDestroyedCallback callback, DestroyType destroyType,
                                                       PowerEffectType powerEffectType) {
    // The kind given decides when the piece goes: a 5 by 5 hides it, plays the prop and then
    // destroys it; a board clear's kind spins it first; the others destroy it at once and then
    // play the prop. All of them then meet in the same loop over the rings.
    PZGame* driver = Driver();
    if (!block || !block->gridCell || !driver) {
        co_return;
    }
    Engine::Ref<PZGameGridCell> cell = block->gridCell;
    if (!MarkFired(block.Get(), powerEffectType, cell.Get())) {
        co_return;
    }
    PZGame::FlightToken token(driver, true);
    const int col = cell->gridColumn, row = cell->gridRow;
    auto* level = dynamic_cast<GXGameBlock*>(block.Get());
    // The rings follow the piece's own type, while the staging follows the argument. A piece whose
    // own type is ClearArea5x5, fired as ClearBoard, spins like a board clear but destroys only
    // its 5 by 5 square.
    const PET own = level ? level->powerEffectType : powerEffectType;
    // Read now, while the piece is still there to be asked.
    const GemType dominant = DominantGemType(block.Get());
    bool refused = false;
    if (powerEffectType == PET::ClearArea5x5) {
        // The piece is out of sight while its prop plays, and goes after it.
        block->gameObject()->SetActive(false);
        if (level) {
            level->ChangePowerEffectGemVfx(PET::None, {});
        }
    } else if (powerEffectType != PET::ClearBoard) {
        // The piece's looping preview ends as its clear begins.
        if (level) {
            level->DestroyPowerEffectGemVfx();
        }
        // Written out instead of using DestroyPiece, because a piece that was already destroyed
        // must not count as refused. Only a real refusal leaves out the prop and the wait for it.
        refused = block && !block->isDestroyed &&
                  !block->DestroyBlock(match.get(), matchIndex, callback, destroyType, Quiet(silent));
        if (refused) {
            block->isBeingDestroyed = false;
            if (!Quiet(silent)) {
                co_await Engine::NextFrame{};
            }
        }
    }
    Engine::Ref<Engine::GameObject> prop;
    // The block is tested again because a frame may have passed since the routine began.
    if (!refused && !Quiet(silent) && block) {
        prop = SpawnTriggerProp(powerEffectType, block.Get());
        if (prop) {
            co_await Engine::WaitForSeconds{BattleVFXController::GetPropTimer(prop.Get(), 1)};
        }
    }
    // Comes after the wait for the prop. When no prop could be shown, one frame still passes
    // before the rings, unless the clear is quiet.
    if (powerEffectType == PET::ClearArea5x5) {
        DestroyPiece(block.Get(), match, matchIndex, callback, destroyType, Quiet(silent));
        if (!prop && !Quiet(silent)) {
            co_await Engine::NextFrame{};
        }
    }
    // Given a board clear's kind, the piece spins as a board clear's does before its rings.
    Engine::Ref<Engine::GameObject> spinVfx;
    Engine::Ref<ParticleFinisher> spinParticles;
    Engine::RoutineHandle spin;
    // Taken before the effects are set up, so the later wait covers only what is left of
    // SPIN_TIME.
    const float spinStart = Engine::Time::time();
    if (powerEffectType == PET::ClearBoard && block) {
        spinVfx = SpawnSpinPrefab(block.Get(), dominant, powerEffectType);
        HidePicture(block.Get());
        if (level) {
            level->DestroyPowerEffectGemVfx();
        }
        spinParticles = SpawnBlenderSpinFX(block.Get(), dominant, powerEffectType);
        // The spin does not end by itself while the piece exists, so its handle is kept and
        // stopped below.
        spin = driver->StartRoutine(SpinGemCoroutine(block, Quiet(silent)));
    }
    const RingCounts rings = CountRings(*this, own);
    const int count = rings.Count();
    // The match receives all the rings before the first is destroyed. Corners are named twice and
    // positions can lie outside the board.
    for (int i = 0; i < count; ++i) {
        WholeRing(col, row, i, [&](int k, int r) { driver->AddToGemMatch(k, r, match.get()); });
    }
    if (powerEffectType == PET::ClearBoard) {
        if (!Quiet(silent)) {
            co_await WaitSince(spinStart, SPIN_TIME);
        }
        // Stopped before the piece is destroyed, so the spin no longer turns or scales a piece on
        // its way out.
        driver->StopRoutine(spin);
        DestroyPiece(block.Get(), match, matchIndex, callback, destroyType, Quiet(silent));
        if (spinVfx) {
            co_await BattleVFXController::PrefabFinish(spinVfx, silent, 1);
        }
    }
    StopSpinParticles(spinParticles);
    std::vector<PZGameGridCell*> used;
    for (int i = 0; i < count; ++i) {
        const float ringStart = Engine::Time::time();
        bool hit = false;
        const auto destroy = [&](int k, int r) {
            // The call stands before "|| hit" so that it runs for each cell; the other way round,
            // the first hit would keep the rest of the ring from being struck.
            hit = driver->DestroyBlockDirectional(&used, DT::AreaClear, k, r, Quiet(silent), match, 0, 0) || hit;
        };
        if (i == 0) {
            destroy(col, row);
        } else {
            // Each side leaves out one of its corners, which the neighbouring side takes: 2i cells
            // per side and 8i per ring, none twice. Ring 1 is 2 + 2 + 2 + 2 = 8 cells.
            if (i < rings.left) {
                for (int r = row - i; r <= row + i - 1; ++r) destroy(col - i, r);
            }
            if (i < rings.right) {
                for (int r = row - i + 1; r <= row + i; ++r) destroy(col + i, r);
            }
            if (i < rings.above) {
                for (int k = col - i + 1; k <= col + i; ++k) destroy(k, row - i);
            }
            if (i < rings.below) {
                for (int k = col - i; k <= col + i - 1; ++k) destroy(k, row + i);
            }
        }
        // Only a ring that struck something is followed by a pause, so empty rings or those
        // outside the board cost no time. The pause counts from the start of the ring.
        if (hit && !Quiet(silent)) {
            co_await WaitSince(ringStart, AREA_CLEAR_DELAY);
        }
    }
    token.Release();
}

// ---- colour clear -------------------------------------------------------------------------------------

Engine::Routine GXGameBoard::TriggerColorClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent,
                                                        std::shared_ptr<GemMatch> match, int matchIndex,
                                                        BlockDestroyedCallback callback, DestroyType destroyType,
                                                        PowerEffectType powerEffectType) {
    // The clear runs in phases: gather the targets, glow, strike or convert each one, destroy the
    // piece, let the board drop, then fire the power pieces it made one after another. The count
    // is held through all of them.
    PZGame* driver = Driver();
    if (!block || !block->gridCell || !driver) {
        co_return;
    }
    Engine::Ref<PZGameGridCell> pieceCell = block->gridCell;
    if (!MarkFired(block.Get(), powerEffectType, pieceCell.Get())) {
        co_return;
    }
    // The piece's looping preview ends as its clear begins.
    if (auto* shown = dynamic_cast<GXGameBlock*>(block.Get())) {
        shown->DestroyPowerEffectGemVfx();
    }
    const auto* level = dynamic_cast<const GXGameBlock*>(block.Get());
    const GemType cleared = level ? level->clearedColor : GemType::None;
    PZGame::FlightToken token(driver, true);
    // Read after this clear has taken its own count. The wait for a chain further down compares
    // against it, so it ends when the chained clears are done and does not wait for this one.
    const int saveDirectionalGemCount = driver->directionalGemCount;
    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    Engine::Ref<Engine::GameObject> spinVfx;
    if (!silent && effects) {
        spinVfx = effects->SpawnBlenderSpinPrefab(block.Get(), DominantGemType(block.Get()),
                                                  int(powerEffectType), true);
    }
    HidePicture(block.Get());
    const float spinStart = Engine::Time::time();
    // Chosen once, before the waits. The list holds cells, not blocks, so what stands in each cell
    // is looked up again when its turn comes.
    std::vector<PZGameGridCell*> targets;
    std::vector<const PZGameBlock*> seen;
    for (int r = 0; r < gridHeight; ++r) {
        for (int k = 0; k < gridWidth; ++k) {
            PZGameGridCell* c = GetGridCell(k, r);
            // Remembering the blocks makes one that several cells point to count once, at the
            // first of those cells in row order.
            if (!c || !c->block || !GemTypeExtension::IsColoredGem(c->block->gemType) || c->block->gemType != cleared ||
                std::find(seen.begin(), seen.end(), c->block.Get()) != seen.end()) {
                continue;
            }
            seen.push_back(c->block.Get());
            if (match && !match->Contains(c)) {
                match->Add(c);
            }
            targets.push_back(c);
        }
    }
    // The order of the strikes starts from the first swapped cell if the match has one, else from
    // the piece's own cell.
    const PZGameGridCell* centre = match && match->swappedGridCells[0] ? match->swappedGridCells[0].Get() : pieceCell.Get();
    SortGridCellsByDistance(targets, centre);
    std::vector<Engine::Ref<PZGameBlock>> newPowerGems;
    // This wait and the 0.2 s one before the strikes do not ask Quiet, so a silent clear takes
    // them too.
    co_await Engine::WaitForSeconds{0.4f};
    const float kGlow = effects ? effects->BlenderSpinWaitTime : 1.2f;
    // The turn colouring is switched off only while there is something to glow. At the end it
    // goes back to what it was rather than always on: switched on in the other side's turn, the
    // board would show that turn in the player's colouring and allow the player's previews.
    // Overlapping clears share one hold, so a later one never writes back the "off" of an earlier.
    const bool holdsColouring = !targets.empty();
    // For example, clear A starts with the colouring on: it saves true and makes the count 1.
    // Clear B only makes it 2. When A ends the count is 1 and nothing is restored; when B ends it
    // is 0 and true is written back. Each path from here must reach the matching decrement, or the
    // colouring stays off.
    if (holdsColouring) {
        if (colorClearsHoldingTurnColor == 0) {
            turnColorBeforeColorClears = IsUserActiveTurn;
        }
        ++colorClearsHoldingTurnColor;
        driver->UpdateUserActiveTurnColor(false);
    }
    const float glowStart = Engine::Time::time();
    const bool glows = effects && !Quiet(silent);
    if (glows && !targets.empty()) {
        // Presentation only: the wave runs beside the clear, which keeps its own timing.
        effects->StartRoutine(effects->TargetGemsPreglowCo(GlowList(targets), kGlow, CanvasPosition(block.Get())));
    }
    if (!Quiet(silent)) {
        // Measured from the start of the glow: its full length plus 0.2 s.
        co_await WaitSince(glowStart, kGlow + 0.2f);
    }
    if (spinVfx) {
        co_await BattleVFXController::PrefabFinish(spinVfx, silent, 1);
    }
    co_await Engine::WaitForSeconds{0.2f};
    std::vector<Engine::Ref<PZGameBlock>> activeBlocks;
    for (PZGameGridCell* t : targets) {
        // Kept before the strike, because the cell may be empty afterwards and the pause below
        // still has to know that it was not.
        const bool handled = bool(t->block);
        if (handled) {
            activeBlocks.emplace_back(t->block.Get());
            // Read from the piece's cell for each target. If no GXGameBlock stands there any more
            // the source is null, and the callback then only takes the target off the active list.
            PZGameBlock* source = dynamic_cast<GXGameBlock*>(pieceCell->block.Get());
            LineStretchDoneCallbackParam param(source, t->block.Get(), &newPowerGems, destroyType, silent, match);
            // The parameter points at this routine's own lists. That holds because the callback is
            // run right here and not stored for later.
            param.activeBlocks = &activeBlocks;
            LineStretchDoneCallback(param);
        }
        // Every target's glow goes, with or without its block; the last one's shows before the
        // glows are put out.
        if (glows) {
            effects->StartRoutine(effects->PreGlowGemsDestroy(Engine::Ref<PZGameGridCell>(t), 0.3f));
        }
        if (handled && !Quiet(silent)) {
            co_await WaitSince(Engine::Time::time(), COLOR_CLEAR_LINE_DELAY);
        }
    }
    if (effects) {
        effects->PreGlowGemsDestroyAll();
    }
    // Only the last of the overlapping clears restores the colouring. It happens before the piece
    // goes and the board drops, not at the end of the routine.
    if (holdsColouring && --colorClearsHoldingTurnColor == 0) {
        driver->UpdateUserActiveTurnColor(turnColorBeforeColorClears);
    }
    // The callback takes each target off this list, and a reference that has become empty counts
    // as finished as well, so a block that vanishes cannot keep the loop going.
    while (std::any_of(activeBlocks.begin(), activeBlocks.end(), [](const auto& b) { return bool(b); })) {
        co_await Engine::NextFrame{};
    }
    if (!Quiet(silent)) {
        co_await WaitSince(spinStart, SPIN_TIME);
    }
    // The piece goes after its targets because the callback reads the kind of clear from the block
    // in the piece's cell; destroyed earlier, it could no longer serve as their source.
    DestroyPiece(block.Get(), match, matchIndex, callback, destroyType, Quiet(silent));
    // The board settles first, so the new power pieces fire from the cells in which they come to
    // rest.
    DropBlocks(Quiet(silent), false, false, false, true);
    while (!IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    while (!newPowerGems.empty()) {
        Engine::Ref<PZGameBlock> piece = newPowerGems.front();
        // A piece that is gone, has left the grid or is no longer a power gem is dropped without
        // costing a frame.
        if (!piece || !piece->gridCell || !GemTypeExtension::IsPowerGem(piece->gemType)) {
            newPowerGems.erase(newPowerGems.begin());
            continue;
        }
        // Worked out again on each try, since the piece stays at the front while blocks in its
        // reach are falling and its targets can change meanwhile.
        std::vector<PZGameGridCell*> pieceTargets = GetPowerGemTargets(piece.Get(), nullptr);
        if (PZGame::AreAnyBlocksFalling(&pieceTargets)) {
            co_await Engine::NextFrame{};
            continue;
        }
        const bool fired =
            driver->DestroyBlockDirectional(nullptr, DT::AreaClear, piece->gridCell->gridColumn,
                                            piece->gridCell->gridRow, Quiet(silent), match, 0, 0);
        if (fired) {
            if (!Quiet(silent)) {
                co_await WaitForSecondsOrSkip(COLOR_CLEAR_DELAY);
            }
            // Waits for whatever this piece set off, then lets the board drop and settle before
            // the next one is looked at, so the pieces fire strictly in turn.
            while (!driver->IsDoneDestroyingBlocks(0, saveDirectionalGemCount)) {
                co_await Engine::NextFrame{};
            }
            DropBlocks(Quiet(silent), false, false, false, true);
            while (!IsDoneDroppingBlocks(true, false)) {
                co_await Engine::NextFrame{};
            }
        }
        // Removed whether or not it fired, so a piece that refuses cannot hold the loop. Nothing
        // adds to the list at this stage, so the front is still the piece just handled.
        newPowerGems.erase(newPowerGems.begin());
        co_await Engine::NextFrame{};
        if (effects) {
            effects->PreGlowGemsDestroyAll();
        }
    }
    token.Release();
}

void GXGameBoard::LineStretchDoneCallback(const LineStretchDoneCallbackParam& param) {
    // Done before the early return below: the colour clear waits for this list to empty, so a
    // target must leave it even when it cannot be struck.
    if (param.activeBlocks) {
        auto& active = *param.activeBlocks;
        active.erase(std::remove(active.begin(), active.end(), param.dest), active.end());
    }
    const auto* source = dynamic_cast<const GXGameBlock*>(param.source.Get());
    PZGameBlock* dest = param.dest.Get();
    PZGame* driver = Driver();
    if (!source || !dest || !driver) {
        return;
    }
    // The source piece's own power type decides what happens to the target; other types leave it
    // as it is.
    switch (source->powerEffectType) {
    case PET::ClearColor:
        if (dest->gridCell) {
            driver->DestroyBlockDirectional(nullptr, DT::ColorClear, dest->gridCell->gridColumn,
                                            dest->gridCell->gridRow, param.silent, param.match, 0, 0);
        }
        break;
    case PET::ColorIntoLineClear:
        // A block that already has a respawn type is not converted again and does not join the
        // list a second time.
        if (dest->respawnGemType == GemType::None) {
            ConvertGem(dest,
                       RuleStream().NextFloat() * 100 > 50 ? GemType::Power_ClearVertical
                                                           : GemType::Power_ClearHorizontal,
                       param.destroyType);
            if (param.newPowerGems) param.newPowerGems->emplace_back(dest);
        }
        break;
    case PET::ColorIntoAreaClear:
        if (dest->respawnGemType == GemType::None) {
            ConvertGem(dest, GemType::Power_ClearArea, param.destroyType);
            if (param.newPowerGems) param.newPowerGems->emplace_back(dest);
        }
        break;
    default: break;
    }
}

// ---- spin -------------------------------------------------------------------------------------------

Engine::Routine GXGameBoard::SpinGemCoroutine(Engine::Ref<PZGameBlock> block, bool quiet) {
    // Swings and grows the piece until it is gone or the caller stops the routine; there is no
    // time limit inside.
    if (!block) {
        co_return;
    }
    const float start = Engine::Time::time();
    // Switching the bounce off and moving the piece to the overlay parent happen for a quiet clear
    // too; only the motion is left out.
    block->disableBounce = true;
    if (GXGameBoard* board = Instance()) {
        block->transform()->SetParent(board->GetOverlayTileParent()->transform(), true);
    }
    // Taken after the change of parent, so the growth is relative to the scale the piece has
    // there.
    const Engine::Vector3 scale = block->transform()->localScale();
    if (quiet) {
        co_return;
    }
    while (block) {
        co_await Engine::WaitForFixedUpdate{};
        // The piece can be destroyed during the wait, so it is tested again before its transform
        // is used.
        if (!block) {
            co_return;
        }
        const float t = Engine::Time::time() - start;
        const Engine::Vector3 e = block->transform()->localEulerAngles();
        // A swing about z, four times a second, whose reach grows to 30 degrees over the first
        // quarter second. At t = 0.0625 the reach is 7.5 degrees and the sine is 1, so the angle
        // is 7.5; at t = 0.3125 it is the full 30.
        block->transform()->SetLocalEulerAngles(
            {e.x, e.y, std::min(4 * t, 1.0f) * 30 * std::sin(6.28318530718f * 4 * t)});
        // Grows from 1 to 2 in half a second and then stays: 1.5 times at t = 0.25. It is applied
        // to the saved scale, so it does not build up from frame to frame.
        const float grow = 1 + std::min(2 * t, 1.0f);
        block->transform()->SetLocalScale({scale.x * grow, scale.y * grow, scale.z * grow});
    }
}

// ---- board clear --------------------------------------------------------------------------------------

Engine::Ref<ParticleFinisher> GXGameBoard::SpawnBlenderSpinFX(PZGameBlock* block, GemType dominantGemType,
                                                              PowerEffectType powerEffectType) {
    const SharedSpritesHolderGX* art = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (!art || !block) {
        return {};
    }
    // A board clear takes the rainbow spin if the art has one; otherwise, as for the other types,
    // the dominant type picks it.
    const Engine::GameObject* spinTemplate = powerEffectType == PET::ClearBoard && art->rainbowSpinVfx
                                                 ? art->rainbowSpinVfx.Get()
                                                 : art->GetColorClearSpinVfx(dominantGemType);
    Engine::GameObject* copy = spinTemplate ? ScenicExtensions::InstantiateAsChild(block->transform(), spinTemplate) : nullptr;
    if (!copy) {
        return {};
    }
    if (auto* finisher = copy->GetComponent<ParticleFinisher>()) {
        return Engine::Ref<ParticleFinisher>(finisher);
    }
    // A copy without a finisher is removed at once, since StopSpinParticles would have no means of
    // ending it.
    Destroy(copy);
    return {};
}

Engine::Routine GXGameBoard::TriggerBoardClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent,
                                                        std::shared_ptr<GemMatch> match, int matchIndex,
                                                        BlockDestroyedCallback callback, DestroyType destroyType,
                                                        PowerEffectType powerEffectType) {
    // The piece spins and is destroyed first, then a circular wave runs out from where it stood.
    // Cells join the match as the wave reaches them, unlike in the line and area clears, where the
    // match is filled beforehand.
    PZGame* driver = Driver();
    if (!block || !block->gridCell || !driver) {
        co_return;
    }
    Engine::Ref<PZGameGridCell> pieceCell = block->gridCell;
    if (!MarkFired(block.Get(), powerEffectType, pieceCell.Get())) {
        co_return;
    }
    // The piece's looping preview ends as its clear begins.
    if (auto* shown = dynamic_cast<GXGameBlock*>(block.Get())) {
        shown->DestroyPowerEffectGemVfx();
    }
    PZGame::FlightToken token(driver, true);
    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    const GemType dominant = DominantGemType(block.Get());
    Engine::Ref<Engine::GameObject> spinVfx = SpawnSpinPrefab(block.Get(), dominant, powerEffectType);
    HidePicture(block.Get());
    // The spin's particles play on the piece; a spin effect without a finisher leaves none.
    Engine::Ref<ParticleFinisher> spinParticles = SpawnBlenderSpinFX(block.Get(), dominant, powerEffectType);
    Engine::RoutineHandle spin = driver->StartRoutine(SpinGemCoroutine(block, Quiet(silent)));
    const float spinStart = Engine::Time::time();
    // The centre of the wave, noted while the piece is still in its cell.
    const int cc = pieceCell->gridColumn, cr = pieceCell->gridRow;
    const bool glows = effects && !Quiet(silent);
    if (glows) {
        std::vector<PZGameGridCell*> all;
        for (int r = 0; r < gridHeight; ++r) {
            for (int k = 0; k < gridWidth; ++k) {
                if (PZGameGridCell* c = GetGridCell(k, r)) all.push_back(c);
            }
        }
        SortGridCellsByDistance(all, pieceCell.Get());
        effects->StartRoutine(effects->TargetGemsPreglowCo(GlowList(all), 1.5f, Engine::Vector3{0, 0, 0}));
        effects->StartRoutine(effects->LineVFXToRandomTargetsForBoardClear(GlowList(all), CanvasPosition(block.Get())));
    }
    if (!Quiet(silent)) {
        co_await WaitSince(spinStart, SPIN_TIME);
    }
    driver->StopRoutine(spin);
    DestroyPiece(block.Get(), match, matchIndex, callback, destroyType, Quiet(silent));
    if (spinVfx) {
        co_await BattleVFXController::PrefabFinish(spinVfx, silent, -1);
    }
    if (!Quiet(silent)) {
        co_await WaitForSecondsOrSkip(0.5f);
    }
    Engine::Ref<Engine::GameObject> rainbowDestroy;
    const SharedSpritesHolderGX* art = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
        canvas && art && art->rainbowDestroyVfx) {
        if (Engine::GameObject* shown = canvas->SpawnVFX(art->rainbowDestroyVfx.Get())) {
            Engine::Vector3 at = canvas->GetProjectedGemUIPos(transform()->position(),
                                                              effects ? effects->puzzleCam.Get() : nullptr);
            at.z = 0;
            shown->transform()->SetPosition(at);
            rainbowDestroy.Reset(shown);
        }
    }
    // The wave grows frame by frame (also when quiet); cells at the same distance go together, in
    // row order. Positions are marked by flat index, so a hole in the board counts as used too and
    // the wave ends as soon as it has been everywhere.
    std::vector<PZGameGridCell*> used;
    // A negative size counts as 0, so the flags get a valid length and an empty board ends the
    // wave before its first pass.
    const int total = std::max(gridWidth, 0) * std::max(gridHeight, 0);
    std::vector<bool> done(std::size_t(total), false);
    int doneCount = 0;
    float radius = 0;
    // The radius starts at 0, so the first pass takes only the centre. At 1.5 the limit is 2.25,
    // which lets in the eight neighbours (1 or 2) but not a cell two columns away (4).
    while (radius * radius <= float(gridWidth * gridWidth + gridHeight * gridHeight) && doneCount < total) {
        for (int r = 0; r < gridHeight; ++r) {
            for (int k = 0; k < gridWidth; ++k) {
                const float d2 = float((k - cc) * (k - cc) + (r - cr) * (r - cr));
                // Row by row: with gridWidth 8, row 2 and column 3 give 19.
                const std::size_t flat = std::size_t(r * gridWidth + k);
                if (d2 > radius * radius || done[flat]) {
                    continue;
                }
                driver->AddToGemMatch(k, r, match.get());
                if (PZGameGridCell* c = GetGridCell(k, r); glows && c) {
                    effects->StartRoutine(
                        effects->PreGlowGemsDestroy(Engine::Ref<PZGameGridCell>(c), 0.5f));
                }
                driver->DestroyBlockDirectional(&used, DT::AreaClear, k, r, Quiet(silent), match, 0, 0);
                done[flat] = true;
                ++doneCount;
            }
        }
        // Scaled by the frame time, so the wave's speed does not depend on the frame rate.
        radius += BOARD_CLEAR_WAVE_SPEED * Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    StopSpinParticles(spinParticles);
    if (spinVfx) {
        // The FadeBG child goes at once, while the rest of the spin effect is given another
        // second.
        if (Engine::Transform* fade = spinVfx->transform()->Find("FadeBG")) {
            Destroy(fade->gameObject());
        }
        Destroy(spinVfx.Get(), 1.0f);
    }
    if (effects) {
        effects->PreGlowGemsDestroyAll();
    }
    co_await Engine::WaitForSeconds{0.85f};
    // Put out a second time after 0.85 s, which is longer than the 0.5 s passed to the glow
    // routines that the wave started.
    if (effects) {
        effects->PreGlowGemsDestroyAll();
    }
    // The driver is looked up again after the waits, and it runs the delayed removal so that this
    // routine need not stay for it.
    if (rainbowDestroy && Driver()) {
        Driver()->StartRoutine(BattleVFXController::DelayDestroyObj(rainbowDestroy, 0.5f), "RainbowDestroyEffect");
    }
    token.Release();
}

// ---- bottom clear ---------------------------------------------------------------------------------------

Engine::Routine GXGameBoard::TriggerBottomClearCoroutine(Engine::Ref<PZGameBlock> block, bool) {
    // The second argument has no name and is not used. MarkFired is not called here, so there is
    // no log entry and a piece that has already fired is not turned away.
    PZGame* driver = Driver();
    if (!block || !block->gridCell || !driver) {
        co_return;
    }
    block->directionalGemTriggered = true;
    PZGame::FlightToken token(driver, true);
    // The clear makes its own match, holding only this piece's cell.
    auto match = std::make_shared<GemMatch>(true);
    match->Add(block->gridCell.Get());
    // The index is asked for after the cell has been added, as the match has to contain the block
    // by then.
    driver->DestroyBlock(block.Get(), match, nullptr, DT::ReachedBottom, 0, 0, false, match->GetMatchIndex(block.Get()),
                         false);
    // The token is a local, so it lives through this one frame and goes when the routine ends.
    co_await Engine::NextFrame{};
}

} // namespace GXProto
