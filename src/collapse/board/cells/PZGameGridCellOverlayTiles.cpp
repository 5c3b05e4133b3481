/*
 * These cells put a sprite and an optional effect over the block they hold, and change what the
 * board may do with that block until the tile is destroyed. Block changes, destruction and loading
 * go to the plain cell first, then to SetupFX and UpdateParent, which read the block and
 * isDestroyed as the plain cell left them. The wall also listens to the driver's block-destroyed
 * event while its health bar is on, and shares one list of spent blocks with the other walls. The
 * bubble and the cage keep an optional destination that FixedUpdate eases the sprite towards and
 * clears on arrival.
 */
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"

#include <vector>

#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"

#include <cmath>
#include <exception>
#include <string>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/RJUtils.h"
#include "engine/components/Tween.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"

namespace GXProto {

using DestroyType = PZGameBlock::DestroyType;

namespace {
// HasInstance is asked first, so a cell that wakes or is torn down without a driver gets null
// here; callers must test the result.
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }
// With no driver the answer is false, so sprites travel step by step instead of jumping.
bool DriverSilent() {
    const PZGame* d = Driver();
    return d && d->ForceSilent;
}
} // namespace

// ---- the shared shape ---------------------------------------------------------------------------

void PZGameGridCellOverlayTile::SetBlock(PZGameBlock* b) {
    // Compared before the base call, which changes block. Setting the same block again skips the
    // effect and parent work.
    const bool changed = block.Get() != b;
    PZGameGridCell::SetBlock(b);
    if (changed) {
        SetupFX();
        UpdateParent();
    }
}

// An arrival counts only for the block the cell holds now; a late call for a block since replaced
// leaves the effect alone.
void PZGameGridCellOverlayTile::OnBlockArrived(PZGameBlock* b) {
    if (b && block.Get() == b) {
        SetupFX();
    }
}

void PZGameGridCellOverlayTile::SetDestroyed(bool value) {
    PZGameGridCell::SetDestroyed(value);
    // The template changes before the refresh below, so the effect and the sprite's parent are
    // settled for the cell as it stands after the change. A false value keeps the current template
    // but still refreshes both.
    if (value) {
        ChangeGridCellPrefab(destroyedTileName);
    }
    SetupFX();
    UpdateParent();
}

void PZGameGridCellOverlayTile::PostDeserialize() {
    PZGameGridCell::PostDeserialize();
    SetupFX();
    UpdateParent();
}

// A sprite still under the cell is left to the cell's own teardown; one moved to another parent
// has to be destroyed here or it would outlive its cell.
void PZGameGridCellOverlayTile::OnDestroy() {
    PZGameGridCell::OnDestroy();
    // The sprite may hang in the board's overlay layer, outside the cell.
    if (Engine::GameObject* sprite = OverlaySprite(); sprite && sprite->transform()->parent() != transform()) {
        Engine::Object::Destroy(sprite);
    }
}

// Safe to call repeatedly: the effect is created once under the cell and afterwards only switched
// and placed. A tile with neither an effect nor a template for one returns early.
void PZGameGridCellOverlayTile::SetupFX() {
    if (!fx && fxPrefab) {
        fx = Engine::Instantiate(fxPrefab.Get(), transform());
    }
    if (!fx) {
        return;
    }
    // The test for a block comes first because the later terms read through it. A falling block
    // fails the test when it is set, which is why OnBlockArrived runs this method again.
    const bool show = block && block->IsInPlay() && !block->IsMoving() && !block->IsDropping() && !isDestroyed &&
                      GemTypeExtension::IsColoredGem(block->gemType);
    fx->SetActive(show);
    if (show) {
        // Scale and position are taken from the block at this moment, not followed afterwards, so
        // a block that changes either needs another call.
        fx->transform()->SetLocalScale(block->transform()->localScale());
        fx->transform()->SetPosition(block->transform()->position());
    }
}

void PZGameGridCellOverlayTile::UpdateParent() {
    Engine::GameObject* sprite = OverlaySprite();
    const PZGameBoard* board = Board();
    if (!sprite || !board) {
        return;
    }
    Engine::GameObject* layer = board->GetOverlayTileParent();
    Engine::Transform* parent = sprite->transform()->parent();
    // A sprite already under the board's root or the layer stays where it is, which makes repeated
    // calls harmless. Without a layer the sprite remains in its cell.
    if (layer && parent != board->transform() && parent != layer->transform()) {
        sprite->transform()->SetParent(layer->transform(), true);
    }
}

// ---- wall ----------------------------------------------------------------------------------------

namespace {
// An unreadable wall key keeps the wall's value; the level still loads, and the log says why.
void UnreadWallKey(const std::string& key, const std::exception& e) {
    Engine::Debug::LogWarning("level key \"" + key +
                              "\" is unreadable, the wall keeps its value: " + e.what());
}
} // namespace

std::vector<Engine::Ref<PZGameBlock>> PZGameGridCellWallTile::usedBlocks;

// eventAdded keeps the subscription single: Awake and Deserialize may both ask for it, and a
// second request does nothing. If there is no driver yet, the flag stays false and a later call
// can try again. If the driver has gone by the time of removal, only the flag is cleared.
void PZGameGridCellWallTile::Subscribe(bool on) {
    PZGame* d = Driver();
    if (on && !eventAdded && d) {
        d->onBlockDestroyed.Subscribe(this, &PZGameGridCellWallTile::OnAnyBlockDestroyed);
        eventAdded = true;
    } else if (!on && eventAdded) {
        if (d) {
            d->onBlockDestroyed.Unsubscribe(this, &PZGameGridCellWallTile::OnAnyBlockDestroyed);
        }
        eventAdded = false;
    }
}

void PZGameGridCellWallTile::Awake() {
    PZGameGridCell::Awake();
    if (showHealthBar) {
        Subscribe(true);
    }
}

void PZGameGridCellWallTile::Start() {
    PZGameGridCell::Start();
    SetupSprite();
    ShowHealthBar(showHealthBar);
    // The list is shared, so the start of one wall forgets the spent blocks of all of them.
    usedBlocks.clear();
}

void PZGameGridCellWallTile::OnDestroy() {
    // Unsubscribing comes before the base teardown, so the driver no longer holds a callback into
    // a cell that is going away.
    Subscribe(false);
    PZGameGridCellOverlayTile::OnDestroy();
}

void PZGameGridCellWallTile::Deserialize(const Engine::Json::Object& map) {
    PZGameGridCell::Deserialize(map);
    // Keys carry the cell's index: cell 12 reads gridcell12_WallTile_wallGroup. Each key has its
    // own try block, so one bad value does not stop the others from being read.
    const std::string prefix = "gridcell" + std::to_string(Index());
    try {
        if (auto group = OrvCore::RJUtils::TryLoadInt(map, prefix + "_WallTile_wallGroup")) {
            wallGroup = *group;
            SetupSprite();
        }
    } catch (const std::exception& e) {
        UnreadWallKey(prefix + "_WallTile_wallGroup", e);
    }
    try {
        // Presence is tested first, so a level without the key keeps the present colour and skips
        // the picture refresh.
        if (Engine::Json::Member(map, prefix + "_WallTile_wallColor")) {
            wallColor = OrvCore::RJUtils::LoadEnum(map, prefix + "_WallTile_wallColor", wallColor);
            SetupSprite();
        }
    } catch (const std::exception& e) {
        UnreadWallKey(prefix + "_WallTile_wallColor", e);
    }
    // Always read: a level that leaves it out turns the bar off.
    bool show = false;
    try {
        show = OrvCore::RJUtils::LoadBool(map, prefix + "_WallTile_showHealthBar", false);
    } catch (const std::exception& e) {
        UnreadWallKey(prefix + "_WallTile_showHealthBar", e);
    }
    showHealthBar = show;
    // The event follows the loaded flag in both directions: a wall that subscribed in Awake is
    // taken off again when the level turns its bar off.
    Subscribe(showHealthBar);
    ShowHealthBar(showHealthBar);
}

// A standing wall refuses outright; once it is destroyed the plain cell's rules decide, so
// destruction alone does not guarantee a yes.
bool PZGameGridCellWallTile::CanTriggerMatch(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanTriggerMatch(checkBlock);
}
bool PZGameGridCellWallTile::CanBeMatched(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanBeMatched(checkBlock);
}
bool PZGameGridCellWallTile::AllowDestroyBlock(const PZGameBlock* b, DestroyType destroyType, GemType matchGemType) const {
    return isDestroyed && PZGameGridCell::AllowDestroyBlock(b, destroyType, matchGemType);
}
// The test is reversed here: only a standing wall can take damage as a cell, and a destroyed one
// refuses further hits.
bool PZGameGridCellWallTile::AllowDestroyGridCell(DestroyType destroyType) const {
    return !isDestroyed && PZGameGridCell::AllowDestroyGridCell(destroyType);
}

// Wears the wall down by one for a coloured gem that fits wallColor and has not been spent. The
// cheap refusals come before the list search, so a gem of the wrong colour is not marked as spent
// and can still count for another wall.
void PZGameGridCellWallTile::OnAnyBlockDestroyed(PZGameBlock* b, DestroyType destroyType, bool silent) {
    if (!showHealthBar || isDestroyed || !b || !GemTypeExtension::IsColoredGem(b->gemType)) {
        return;
    }
    if (wallColor != GemType::None && wallColor != b->gemType) {
        return;
    }
    for (const auto& used : usedBlocks) {
        if (used.Get() == b) {
            return;
        }
    }
    // Recorded before the damage, so the same block is refused if it is reported again while
    // ApplyDamage runs.
    usedBlocks.emplace_back(b);
    ApplyDamage(1, destroyType, silent);
    UpdateText();
    if (!isDestroyed) {
        return;
    }
    PZGameBoard* board = Board();
    if (!board) {
        return;
    }
    // The rest of the wall's group breaks with it.
    for (const auto& cell : board->gridCells) {
        auto* other = dynamic_cast<PZGameGridCellWallTile*>(cell.Get());
        if (other && other != this && !other->isDestroyed && other->wallGroup == wallGroup) {
            // The whole remaining counter is dealt at once: a wall with 3 left takes 3. Walls
            // already destroyed were filtered out above, and this wall is skipped because it has
            // just broken.
            other->ApplyDamage(other->CurrCounter(), destroyType, silent);
            other->UpdateText();
        }
    }
}

void PZGameGridCellWallTile::ShowHealthBar(bool show) {
    if (healthBar) {
        healthBar->SetActive(show);
    }
    if (dynamite) {
        dynamite->SetActive(show);
    }
}

void PZGameGridCellWallTile::SetupSprite() {
    const bool coloured = GemTypeExtension::IsColoredGem(wallColor);
    // Slot 0 is the colourless picture, so a colour in sprite row 2 uses slot 3. An index outside
    // the list or an empty slot leaves tileSprites as it was.
    const int index = coloured ? 1 + SharedSpritesHolderGX::GetGemTypeIndex(wallColor, false) : 0;
    if (index >= 0 && index < int(wallImages.size()) && wallImages[std::size_t(index)]) {
        tileSprites = {wallImages[std::size_t(index)]};
    }
    Engine::Color c = Engine::Color::white();
    if (coloured && SharedSpritesHolderGX::HasInstance()) {
        c = SharedSpritesHolderGX::Instance()->GetGemColor(wallColor);
    }
    if (healthBarFill) {
        healthBarFill->SetColor(c);
    }
    if (healthBarBackground) {
        // The background is the fill colour at half brightness with the same alpha: (1, 0.5, 0)
        // becomes (0.5, 0.25, 0).
        healthBarBackground->SetColor({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a});
    }
    // Called last because tileSprites has to hold the wall's picture before the plain cell sets up
    // its own.
    PZGameGridCell::SetupSprite();
}

void PZGameGridCellWallTile::UpdateText() {
    PZGameGridCell::UpdateText();
    // With startingCounter 4 and 1 left the fill is 1 - 1/4 = 0.75. A starting counter below 1
    // gives a full bar and avoids dividing by zero.
    healthBarFillAmount = startingCounter < 1 ? 1.0f : 1.0f - float(CurrCounter()) / float(startingCounter);
    if (healthBarFill) {
        healthBarFill->SetFillAmount(healthBarFillAmount);
    }
    if (showHealthBar && isDestroyed) {
        ShowHealthBar(false);
    }
}

// ---- bubble --------------------------------------------------------------------------------------

void PZGameGridCellBubbleTile::SetBubblePosition(Engine::Vector3 p) {
    if (bubbleSprite) {
        bubbleSprite->transform()->SetPosition(p);
    }
}

// A silent move places the bubble at once and drops any travel under way. Otherwise only the
// destination is stored and FixedUpdate does the moving, so the trail started below still reads
// the bubble's old position as its start.
void PZGameGridCellBubbleTile::MoveBubbleTo(Engine::Vector3 p, bool silent) {
    if (silent && bubbleSprite) {
        bubbleSprite->transform()->SetPosition(p);
        bubbleSpriteDestPos.reset();
    } else if (!silent) {
        bubbleSpriteDestPos = p;
    }
    if (bubbleSprite) {
        StartRoutine(DelayedPunch(bubbleSprite, 0.55f));
    }
    if (bubbleTrailFX && ParticleCanvasController::HasInstance()) {
        FlyBubbleTrail(p);
    }
}

void PZGameGridCellBubbleTile::FlyBubbleTrail(Engine::Vector3 p) {
    Engine::GameObject* trail = ParticleCanvasController::Instance()->SpawnVFX(bubbleTrailFX.Get());
    if (!trail) {
        return;
    }
    trail->name = "BubbleTile_Trail";
    const BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    // Both ends go through the same projection; without the effects controller world positions are
    // used as they are.
    const auto project = [effects](Engine::Vector3 at) { return effects ? effects->GetUIParticleCamPos(at) : at; };
    TrailVFXSet set;
    set.StartPos = project(bubbleSprite ? bubbleSprite->transform()->position() : transform()->position());
    set.DestPos = project(p);
    const std::vector<Engine::Vector3> path = set.CalculateSplineControlPoints({0, 0, 0});
    trail->transform()->SetPosition(set.StartPos);
    Engine::TweenArgs move;
    move.path = path;
    move.movetopath = false;
    // The flight time is computed from the same path the tween follows, so the two must be changed
    // together.
    move.time = set.CalculateFlyTime(&path);
    move.easeType = Engine::EaseType::linear;
    Engine::Tween::MoveTo(trail, move);
}

Engine::Routine PZGameGridCellBubbleTile::DelayedPunch(Engine::Ref<Engine::GameObject> target, float delay) {
    co_await Engine::WaitForSeconds{delay};
    // The target may have been destroyed during the wait, so it is tested again before the punch.
    if (target) {
        ++punches;
        Engine::Tween::PunchScale(target.Get(), {0.4f, 0.4f, 0.4f}, 0.6f);
    }
}

namespace {
// One fixed step of a travel: fraction of the way, snapping within snap; true once there.
bool StepToward(Engine::Transform* t, Engine::Vector3 dest, float fraction, float snap, bool silent) {
    Engine::Vector3 p = t->position();
    const auto step = [&](float from, float to) {
        return std::abs(to - from) < snap || silent ? to : from + (to - from) * fraction;
    };
    p.x = step(p.x, dest.x);
    p.y = step(p.y, dest.y);
    const bool there = silent || (std::abs(p.x - dest.x) < snap && std::abs(p.y - dest.y) < snap);
    t->SetPosition(there ? Engine::Vector3{dest.x, dest.y, p.z} : p);
    return there;
}
} // namespace

void PZGameGridCellBubbleTile::FixedUpdate() {
    if (bubbleSprite && bubbleSpriteDestPos &&
        StepToward(bubbleSprite->transform(), *bubbleSpriteDestPos, 0.1f, 0.1f, DriverSilent())) {
        bubbleSpriteDestPos.reset();
    }
}

// Other kinds of block are ignored, and so is any destruction while the bubble is still
// travelling, so a moving bubble passes nothing on to the plain cell.
void PZGameGridCellBubbleTile::OnBlockDestroyed(PZGameBlock* b, DestroyType destroyType, bool silent) {
    if (b && (GemTypeExtension::IsColoredGem(b->gemType) || GemTypeExtension::IsPowerGem(b->gemType)) &&
        !bubbleSpriteDestPos) {
        PZGameGridCell::OnBlockDestroyed(b, destroyType, silent);
    }
}

// ---- cage ----------------------------------------------------------------------------------------

bool PZGameGridCellCageTile::CanTriggerMatch(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanTriggerMatch(checkBlock);
}
bool PZGameGridCellCageTile::CanBeMatched(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanBeMatched(checkBlock);
}
// Unlike the wall and the ivy, the cage also holds its block in place until it is destroyed.
bool PZGameGridCellCageTile::AllowsBlockToMove() const { return isDestroyed && PZGameGridCell::AllowsBlockToMove(); }
bool PZGameGridCellCageTile::AllowDestroyBlock(const PZGameBlock* b, DestroyType destroyType, GemType matchGemType) const {
    return isDestroyed && PZGameGridCell::AllowDestroyBlock(b, destroyType, matchGemType);
}

void PZGameGridCellCageTile::SetCagePosition(Engine::Vector3 p) {
    if (cageSprite) {
        cageSprite->transform()->SetPosition(p);
    }
}

void PZGameGridCellCageTile::FixedUpdate() {
    // Twice the bubble's fraction and snap distance: a travel of 10 units ends after 18 steps
    // rather than 44.
    if (cageSprite && cageSpriteDestPos &&
        StepToward(cageSprite->transform(), *cageSpriteDestPos, 0.2f, 0.2f, DriverSilent())) {
        cageSpriteDestPos.reset();
    }
}

void PZGameGridCellCageTile::HideGridCellsForShadowPrerender(bool hide) {
    Engine::Debug::Log("HideGridCellsForShadowPrerender");
    if (cageSprite) {
        cageSprite->SetEnabled(!hide);
    }
    if (fx) {
        fx->SetActive(!hide);
    }
    // Shown again as the tile stands now: a cage broken meanwhile, or no gem to show the effect
    // around, stays hidden.
    if (!hide) {
        SetupSprite();
        SetupFX();
    }
}

// Replaces the shared version: here the block is moved under the cell, and the cage image is not
// sent to the overlay layer.
void PZGameGridCellCageTile::UpdateParent() {
    if (!block) {
        return;
    }
    // The cage image, a child of the cell, draws over the block once the block leads the cell.
    if (block->transform()->parent() != transform()) {
        block->transform()->SetParent(transform(), true);
    }
    // Done on every call, even when the parent was already right, since sibling order decides what
    // is drawn on top.
    block->transform()->SetAsFirstSibling();
}

// ---- ivy -----------------------------------------------------------------------------------------

bool PZGameGridCellIvyTile::CanTriggerMatch(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanTriggerMatch(checkBlock);
}
bool PZGameGridCellIvyTile::CanBeMatched(bool checkBlock) const {
    return isDestroyed && PZGameGridCell::CanBeMatched(checkBlock);
}
bool PZGameGridCellIvyTile::AllowDestroyBlock(const PZGameBlock* b, DestroyType destroyType, GemType matchGemType) const {
    return isDestroyed && PZGameGridCell::AllowDestroyBlock(b, destroyType, matchGemType);
}
// As with the wall, the ivy takes damage only while it stands, whereas the block under it can be
// destroyed only afterwards.
bool PZGameGridCellIvyTile::AllowDestroyGridCell(DestroyType destroyType) const {
    return !isDestroyed && PZGameGridCell::AllowDestroyGridCell(destroyType);
}

} // namespace GXProto
