/*
 * Carries a board block through type changes, falls, slides, landings and moves between cells.
 * FallTo and MoveTo put targets into two queues, held in the parent's local space, and FixedUpdate
 * works them off from the front through StepFall. A fall that runs out of waypoints ends in Land,
 * which bounces the block, sets it up in its place and tells the waiting callback. Calls that give
 * the block something to do also take it out of rest, or its steps might not run. Since waypoints
 * are local, a change of parent has to convert them.
 */
#include "collapse/board/blocks/PZGameBlock.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "engine/ui/RectTransform.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace GXProto {

void PZGameBlock::ChangeGemType(GemType newType) {
    // Set before everything else, because the modifier, the template lookup and SetupBlock below
    // all work from the new type. The handler is told last, when the block is complete.
    gemType = newType;
    DestroyGemModifierIconAndFX();
    // The modifier is taken again on the new type, its counter kept; a type that cannot carry it
    // drops it with its parameters.
    const int counterBefore = Counter();
    if (SetGemModifier(gemModifier(), gemModifierParam1, gemModifierParam2, -1, true)) {
        _SetCounter(counterBefore, true);
    } else {
        _SetGemModifier(GemModifier::None, true);
        gemModifierParam1.reset();
        gemModifierParam2.reset();
    }
    // The new kind's template places the picture: its offset, and its picture's size and place.
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    // The template may be this very block, in which case there is nothing to copy.
    if (const PZGameBlock* shape = holder ? holder->GetGemPrefab(gemType, true) : nullptr; shape && shape != this) {
        // A template without a translation root supplies its stored offset instead.
        spriteOffset = shape->translationRoot ? shape->translationRoot->localPosition() : shape->spriteOffset;
        // The block's own transform is placed by its cell, not by the template's offset.
        if (translationRoot && !TranslationRootIsBlock()) {
            // Only x and y come from the template; the block keeps its own depth.
            translationRoot->SetLocalPosition({spriteOffset.x, spriteOffset.y, translationRoot->localPosition().z});
        }
        const Engine::Image* theirs = shape->MainImage();
        Engine::Image* mine = MainImage();
        auto* from = theirs ? dynamic_cast<const Engine::RectTransform*>(theirs->gameObject()->transform()) : nullptr;
        auto* to = mine ? dynamic_cast<Engine::RectTransform*>(mine->gameObject()->transform()) : nullptr;
        if (from && to && from != to) {
            to->SetSizeDelta(from->sizeDelta());
            to->SetAnchoredPosition(from->anchoredPosition());
            // Taken after the size and anchored position are set, so it records the new rectangle
            // and not the former type's.
            origImageRect = to->rect();
        }
    }
    // The new kind's points and picture: a gem turned into a power piece scores as one.
    SetupBlock();
    // Every conversion is told once, whoever made it (a power, a line piece's turn, the fill).
    if (!reapplyingGemType_ && PZGame::HasInstance()) {
        if (IPZGameEventHandler* handler = PZGame::Instance()->EventHandler()) {
            handler->OnConvertBlock(this);
        }
    }
}

void PZGameBlock::SetColorOverride(std::optional<GemType> value) {
    // The value only says that the block's type was just set (and told): the block takes it
    // again, which converts nothing.
    if (value) {
        // Keeps ChangeGemType from reporting a conversion to the event handler. It is lowered
        // right after the call, so that real conversions are told again.
        reapplyingGemType_ = true;
        ChangeGemType(gemType);
        reapplyingGemType_ = false;
    }
    // The given type is not used as a tint: with or without a value, the override goes back to
    // white.
    spriteColorOverride = Engine::Color::white();
    SetupSprite();
}

bool PZGameBlock::DoGemTypesMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    // Gem types are compared as bit sets. For a block with bits 01 and a tile with bits 11,
    // ExactMatch fails, MatchAll fails because the tile's bit 10 is missing from the block, and
    // the default passes on the shared bit. A tile of 0 passes MatchAll and fails the default.
    switch (matchType) {
    case BlockColorMatchType::ExactMatch: return blockColor == tileColor;
    case BlockColorMatchType::MatchAll: return (int(tileColor) & ~int(blockColor)) == 0;
    default: return (int(blockColor) & int(tileColor)) != 0;
    }
}

bool PZGameBlock::DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType) {
    // Tested before the bits, so an obstacle matches nothing here, not even another obstacle.
    if (blockColor == GemType::Obstacle || tileColor == GemType::Obstacle) {
        return false;
    }
    // Two power gems match whatever their bits and the match type are; a power gem beside a plain
    // gem still goes through the bit test.
    if (GemTypeExtension::IsPowerGem(blockColor) && GemTypeExtension::IsPowerGem(tileColor)) {
        return true;
    }
    return DoGemTypesMatch(blockColor, tileColor, matchType);
}

Engine::Vector3 PZGameBlock::GetBlockFXPosition() const { return transform()->position(); }

Engine::Color PZGameBlock::GetBlockColor(GemType gemType) {
    static constexpr Engine::Color blockColors[] = {
        {1, 0.5f, 0},
        {251 / 255.0f, 0, 21 / 255.0f},
        {1 / 255.0f, 90 / 255.0f, 241 / 255.0f},
        {75 / 255.0f, 205 / 255.0f, 15 / 255.0f},
        {242 / 255.0f, 216 / 255.0f, 46 / 255.0f},
        {152 / 255.0f, 34 / 255.0f, 1},
        {1, 1, 1},
    };
    const int index = GetBlockColorIndex(gemType);
    // A type without bits gives index -1, and one whose highest bit is 7 or above lies past the
    // table; both come out white.
    return index >= 0 && index < 7 ? blockColors[index] : Engine::Color::white();
}

Engine::Color PZGameBlock::GetTweenedColor(GemType c1, GemType c2, float percent) {
    const Engine::Color from = GetBlockColor(c1);
    if (c1 == c2) {
        return from;
    }
    const Engine::Color to = GetBlockColor(c2);
    // The percent runs from 0 to 1 and is not clamped. Halfway from the first table colour (1,
    // 0.5, 0) to the last (1, 1, 1) gives (1, 0.75, 0.5).
    return {from.r + (to.r - from.r) * percent, from.g + (to.g - from.g) * percent,
            from.b + (to.b - from.b) * percent, from.a + (to.a - from.a) * percent};
}

int PZGameBlock::GetBlockColorIndex(GemType color) {
    // Unsigned, so that bit 31 can be tested like the others.
    unsigned bits = static_cast<unsigned>(int(color));
    if (bits == 0) {
        return -1;
    }
    int index = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (1u << bit)) {
            // The last hit wins, so a type with several bits is coloured by its highest: bits 0110
            // give index 2.
            index = bit;
        }
    }
    return index;
}

bool PZGameBlock::CanTriggerMatch() const {
    if (blockType == BlockType::Obstacle || gemType == GemType::Obstacle || !gridCell) {
        return false;
    }
    return gridCell->CanTriggerMatch(false);
}

void PZGameBlock::OnDestroy() {
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->OnDestroyBlock(this);
    }
}

void PZGameBlock::FallTo(Engine::Vector3 point, bool silent, float initialDelay) {
    SetInitialFallDelay(initialDelay);
    Engine::Transform* t = transform();
    if (t->parent()) {
        // StepFall compares waypoints with the local position, so the world point is brought into
        // the parent's space. Without a parent the two are the same.
        point = t->parent()->InverseTransformPoint(point);
    }
    const Engine::Vector3 p = t->localPosition();
    fallWaypoints.push_back({{p.x, p.y}, {point.x, point.y}});
    Engine::SetResting(*this, false);
    if (silent) {
        // Ends the whole queue at once, including falls added by earlier calls.
        FinishFalling();
    }
}

Engine::Vector3 PZGameBlock::GetPositionOffset() const {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return {0, 0, 0};
    }
    // A block wider than one cell is centred over its columns: with three columns at x 0, 10 and
    // 20 the offset is 10, and a single column needs none. Rows work alike, and the sign follows
    // the direction in which the board lays them out.
    const float x = gridWidth > 1 ? (board->GetWorldBlockX(gridWidth - 1) - board->GetWorldBlockX(0)) / 2 : 0.0f;
    const float y = gridHeight > 1 ? (board->GetWorldBlockY(gridHeight - 1) - board->GetWorldBlockY(0)) / 2 : 0.0f;
    return {x, y, 0};
}

void PZGameBlock::FallTo(const PZGameGridCell* cell, bool silent, float initialDelay) {
    if (!cell) {
        return;
    }
    FallTo(cell->transform()->position() + GetPositionOffset(), silent, initialDelay);
}

void PZGameBlock::SetInitialFallDelay(float delay) {
    initialFallDelay = delay;
    Engine::Image* image = MainImage();
    // Only a block that has not begun to fall is hidden. The flag is set just when this call
    // turned the picture off, so a picture that was off for another reason is not turned on when
    // the wait ends.
    if (delay > 0 && !everStartedFalling) {
        if (image && image->enabled()) {
            image->SetEnabled(false);
            hiddenForFallDelay_ = true;
        }
    } else if (delay <= 0 && hiddenForFallDelay_) {
        EndFallDelayHiding();
    }
    Engine::SetResting(*this, false);
}

void PZGameBlock::EndFallDelayHiding() {
    hiddenForFallDelay_ = false;
    if (Engine::Image* image = MainImage()) {
        // The picture is not simply switched on: PictureShownAfterFallDelay decides whether it
        // should show by now.
        image->SetEnabled(PictureShownAfterFallDelay());
    }
}

void PZGameBlock::FinishFalling() {
    if (fallWaypoints.empty()) {
        return;
    }
    // Jumps to the last waypoint and skips those between. Land is not called, so there is no
    // bounce, landing sound, landing count or callback.
    const Engine::Vector2 d = fallWaypoints.back().dest;
    const Engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({d.x, d.y, p.z});
    fallWaypoints.clear();
    // Landed at once: set up where it lands, and a block holding input while it fell lets go.
    OnBlockMoved();
}

void PZGameBlock::StepFall(float step) {
    // The step that uses up the delay does not move the block. With a delay of 0.05 and steps of
    // 0.02 it falls to 0.03, 0.01 and then below zero, where the picture returns; movement can
    // start on the fourth step.
    if (initialFallDelay > 0) {
        initialFallDelay -= step;
        if (initialFallDelay <= 0 && hiddenForFallDelay_) {
            EndFallDelayHiding();
        }
        return;
    }
    // From here on a new delay still holds the block back but no longer hides its picture.
    everStartedFalling = true;
    // A block at rest has no step to take (most blocks, most frames).
    if (fallWaypoints.empty() && destinations.empty()) {
        return;
    }
    const PZGameBoard* board = PZGameBoard::Instance();
    // The queues stay as they are, and the block goes on from the same place once the board has
    // finished dropping.
    if (board && board->IsDroppingBlocks()) {
        return;
    }
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const bool forceSilent = driver && driver->ForceSilent;
    if (!fallWaypoints.empty()) {
        // The sign of the driver's gravity does not matter, as the step below subtracts it.
        // Without a driver 2800 is used.
        const float gravity = driver ? std::abs(driver->FALL_GRAVITY) : 2800.0f;
        const WaypointInfo w = fallWaypoints.front();
        Engine::Vector3 p = transform()->localPosition();
        // Looks one step ahead: a block that would reach or pass the target goes to it exactly
        // instead of overshooting. A target level with or above a block at rest is therefore taken
        // at once, and ForceSilent takes one waypoint per step.
        if (p.y + velocity.y * step > w.dest.y && !forceSilent) {
            p.x += velocity.x * step;
            p.y += velocity.y * step;
            velocity.y += -gravity * step;
            if (w.dest.x != w.start.x) {
                // A slanted fall ties x to the height already fallen, so the block stays on the
                // straight line. From (0, 100) to (10, 0), a height of 25 gives 0.75 and x 7.5.
                // The test for equal heights avoids a division by zero.
                float f = w.dest.y == w.start.y ? 0.0f : (p.y - w.start.y) / (w.dest.y - w.start.y);
                f = std::clamp(f, 0.0f, 1.0f);
                p.x = w.start.x + (w.dest.x - w.start.x) * f;
            }
            transform()->SetLocalPosition(p);
        } else {
            transform()->SetLocalPosition({w.dest.x, w.dest.y, p.z});
            // The velocity is kept between waypoints, so a fall over several runs on without
            // stopping; Land sets it to zero.
            fallWaypoints.erase(fallWaypoints.begin());
            if (fallWaypoints.empty()) {
                Land();
            }
        }
    }
    if (!destinations.empty()) {
        const Engine::Vector2 to = destinations.front();
        Engine::Vector3 p = transform()->localPosition();
        const auto ease = [&](float from, float target) {
            // SPEED is the share of the remaining way taken in each step, not a rate per second:
            // with 0.5, a slide from 0 to 8 passes 4, 6 and 7. It would close in without arriving,
            // so within EPSILON the axis takes the target itself.
            return std::abs(target - from) <= EPSILON || forceSilent ? target : from + (target - from) * SPEED;
        };
        p.x = ease(p.x, to.x);
        p.y = ease(p.y, to.y);
        transform()->SetLocalPosition(p);
        if (forceSilent || (std::abs(p.x - to.x) <= EPSILON && std::abs(p.y - to.y) <= EPSILON)) {
            transform()->SetLocalPosition({to.x, to.y, p.z});
            destinations.erase(destinations.begin());
            // Every arrival: the block is repainted where it now stands.
            OnBlockMoved();
        }
    }
}

void PZGameBlock::Land() {
    velocity = {0, 0};
    ++landings;
    if (blockType == BlockType::Empty) {
        if (PZGameBoard* board = PZGameBoard::Instance()) {
            // An empty block only fills a place until it lands. It leaves the board before its
            // object is destroyed, and it neither bounces nor calls back.
            board->RemoveBlock(this);
        }
        Engine::Object::Destroy(gameObject());
        return;
    }
    Bounce();
    PZGameBoard* board = PZGameBoard::Instance();
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (board) {
        // The pitch is drawn whether or not a sound plays, from the presentation stream.
        lastLandingPitch = board->PresentationStream().Range(0.93f, 1.07f);
        if (driver && driver->gemBounceSound) {
            OrvCore::OrvSoundPlayer::PlaySound(board->gameObject(), driver->gemBounceSound, false, false, false,
                                               lastLandingPitch, 20, 1.0f);
        }
    }
    OnBlockMoved();
    // Called last, so the callback meets a block that has landed and been set up in its place.
    if (destinationReachedCallback) {
        // A copy: the callback may clear or replace itself.
        const DestinationReachedCallback callback = destinationReachedCallback;
        callback(this);
    }
}

void PZGameBlock::Bounce() {
    if (xSpring) {
        xSpring->AddForce(BOUNCE_SPRING_FORCE_X);
    }
    if (ySpring) {
        ySpring->AddForce(BOUNCE_SPRING_FORCE_Y);
    }
    // Starts the 0.25 second window that IsBouncing reads, whether or not the block has springs.
    shakeYStartTime = Engine::Time::time();
    Engine::SetResting(*this, false);
}

// A negative start time means no bounce. One started at 10.0 counts until just before 10.25.
bool PZGameBlock::IsBouncing() const { return shakeYStartTime >= 0 && Engine::Time::time() - shakeYStartTime < 0.25f; }

void PZGameBlock::SetHeld(bool value) {
    held = value;
    // These forces are stored, not applied: FixedUpdate adds them on each step, so a held block
    // stays pulled until they return to 0.
    xSpringForce = value ? HELD_SPRINGFORCE_X : 0.0f;
    ySpringForce = value ? HELD_SPRINGFORCE_Y : 0.0f;
    Engine::SetResting(*this, false);
    SetupSprite();
}

void PZGameBlock::CancelDrag(bool resetSprings) {
    held = false;
    xSpringForce = ySpringForce = 0;
    Engine::SetResting(*this, false);
    SetupSprite();
    // Without the reset the springs lose their pull but swing out by themselves.
    if (resetSprings) {
        ResetSprings();
    }
}

void PZGameBlock::ResetSprings() {
    for (OrvCore::OrvSpring* spring : {xSpring.Get(), ySpring.Get()}) {
        if (spring) {
            spring->Reset();
        }
    }
    // A start time of -1 also ends a bounce still under way, so IsBouncing turns false at once.
    shakeYStartTime = -1;
    shakeXStartTime = -1;
    shakeRotateStartTime = -1;
}

void PZGameBlock::SetSpriteColorOverride(std::optional<Engine::Color> colour) {
    spriteColorOverride = colour.value_or(Engine::Color::white());
    UpdateSpriteColor();
}

void PZGameBlock::MoveTo(Engine::Vector3 pos, float speed, float epsilon) {
    Engine::Transform* t = transform();
    // A speed of zero or less means no slide: the block is put there directly in world space, with
    // its own depth kept.
    if (speed <= 0) {
        t->SetPosition({pos.x, pos.y, t->position().z});
        return;
    }
    // Both values belong to the block and not to the target, so the latest call also sets the pace
    // of slides still in the queue.
    SPEED = speed;
    EPSILON = epsilon;
    if (t->parent()) {
        pos = t->parent()->InverseTransformPoint(pos);
    }
    destinations.push_back({pos.x, pos.y});
    Engine::SetResting(*this, false);
}

void PZGameBlock::SavePosition() {
    // Drops the falls and slides without going to their ends; the place where the block is now
    // becomes its saved position.
    fallWaypoints.clear();
    destinations.clear();
    origPos = transform()->position();
}

// Tells of slides only: a block that is just falling does not count as moving here.
bool PZGameBlock::IsMoving() const { return gameObject()->activeInHierarchy() && !destinations.empty(); }

bool PZGameBlock::MoveToGridCell(PZGameGridCell* newcell, bool destroyExistingBlocks) {
    if (newcell == gridCell.Get()) {
        return true;
    }
    PZGameBoard* board = PZGameBoard::Instance();
    if (newcell && newcell->block && newcell->block.Get() != this) {
        PZGameBlock* other = newcell->block.Get();
        // An empty block gives way even when the caller does not allow existing blocks to be
        // destroyed.
        if (destroyExistingBlocks || other->isEmptyBlock) {
            Engine::Object::Destroy(other->gameObject());
            // The cell lets go of the old block at once, so the steps below do not find one that
            // is being destroyed.
            newcell->SetBlock(nullptr);
        } else {
            // Refused, not moved on: the other block would be left bound to a cell that no longer holds it.
            // No stack trace follows the text: C++20 has no portable one to give.
            Engine::Debug::LogWarning("a block (" + gameObject()->name + ") is being moved to an occupied grid cell (" +
                                      newcell->GetGridCellString() + ", occupied by " + other->gameObject()->name +
                                      " " + (other->gridCell ? other->gridCell->GetGridCellString() : "none") +
                                      ", from " + (gridCell ? gridCell->GetGridCellString() : "none") +
                                      "); the move is refused");
            return false;
        }
    }
    // The old cell is cleared while gridCell still names it; further down that reference is
    // overwritten.
    if (board && gridCell) {
        board->ClearGridCell(gridCell.Get(), true);
    }
    if (board && newcell) {
        board->PlaceBlockInGridCell(this, newcell, true, destroyExistingBlocks);
    }
    gridCell = newcell;
    Engine::SetResting(*this, false);
    Engine::Transform* t = transform();
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> world;
    // World positions are taken before the parent changes. A waypoint at local x 0 under a parent
    // at 100 lies at world 100; under a new parent at 150 it must become -50, or the fall would
    // end 50 too far along.
    for (const auto& w : fallWaypoints) {
        const Engine::Transform* parent = t->parent();
        const Engine::Vector3 s0{w.start.x, w.start.y, 0}, d0{w.dest.x, w.dest.y, 0};
        world.push_back({parent ? parent->TransformPoint(s0) : s0, parent ? parent->TransformPoint(d0) : d0});
    }
    // Without a new cell the block leaves the grid but keeps its parent, and the waypoints convert
    // back to the same places.
    if (newcell) {
        t->SetParent(newcell->transform(), true);
        // Joining the cell's children puts the block last; the cell's tile and counter draw over it.
        if (newcell->block.Get() == this) {
            t->SetAsFirstSibling();
        }
    }
    for (std::size_t i = 0; i < world.size(); ++i) {
        const Engine::Transform* parent = t->parent();
        const Engine::Vector3 s1 = parent ? parent->InverseTransformPoint(world[i].first) : world[i].first;
        const Engine::Vector3 d1 = parent ? parent->InverseTransformPoint(world[i].second) : world[i].second;
        fallWaypoints[i] = {{s1.x, s1.y}, {d1.x, d1.y}};
    }
    // The new cell's fade and highlight show at once.
    SetupSprite();
    return true;
}

void PZGameBlock::FixedUpdate() {
    // While time is stopped nothing moves and no spring gets a push.
    if (Engine::Time::timeScale() <= 0) {
        return;
    }
    // A step that counts down the wait to fall does nothing else: no spring pulls either.
    const bool waiting = initialFallDelay > 0;
    // The wait is read before this call, because StepFall may bring the delay to zero in this very
    // step, which still counts as waiting.
    StepFall(Engine::Time::fixedDeltaTime());
    if (waiting) {
        return;
    }
    if (xSpring && xSpringForce != 0) {
        xSpring->AddForce(xSpringForce);
    }
    if (ySpring && ySpringForce != 0) {
        ySpring->AddForce(ySpringForce);
    }
}

} // namespace GXProto
