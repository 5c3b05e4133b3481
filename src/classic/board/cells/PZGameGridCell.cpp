/*
 * Turns pointer events on one board cell into calls on the game driver, and passes requests about
 * the gem on to the block the cell holds, doing nothing when it is empty. Awake finds the driver
 * and the board that the other methods use. A drag runs from begin through repeated drag events to
 * the end, where the cell is put back before the driver is told. The highlight and fade flags are
 * stored here but read by the block when it recolours itself. The cell also counts down destroyed
 * gems and keeps damage indicators by name.
 */
#include "classic/board/cells/PZGameGridCell.h"

#include <vector>

#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/board/presentation/GemIndicators.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "session/tutorial/TutorialHooks.h"

void PZGameGridCell::Awake() {
    // The driver is asked for only if it exists; without one the reference stays empty and the
    // pointer handlers skip their driver calls.
    if (PZGame::HasInstance()) {
        pzgame = PZGame::Instance();
    }
    board = PZGameBoard::Instance();
    currCounter = 0;
}

void PZGameGridCell::OnPointerDown(Engine::PointerEventData& eventData) {
    cancelDrag = false;
    if (PZGame* driver = pzgame.Get()) {
        driver->OnGridCellPress(this, true, eventData.pointerId);
    }
}
void PZGameGridCell::OnPointerDown() {
    cancelDrag = false;
    if (PZGame* driver = pzgame.Get()) {
        // This press has no pointer event, so -1 is passed in place of a pointer id.
        driver->OnGridCellPress(this, true, -1);
    }
}
void PZGameGridCell::OnPointerUp(Engine::PointerEventData& eventData) {
    if (PZGame* driver = pzgame.Get()) {
        // The cell goes back to its resting place before the driver handles the release.
        ResetPosition();
        driver->OnGridCellPress(this, false, eventData.pointerId);
    }
}
void PZGameGridCell::OnPointerClick(Engine::PointerEventData& eventData) {
    cancelDrag = false;
    if (PZGame* driver = pzgame.Get()) {
        driver->OnGridCellClick(this, eventData.pointerId);
    }
    // A tutorial's marks on the cell or its gem hear the tap the cell's collider takes.
    TutorialHooks::ObjectTapped(gameObject(), eventData.dragging);
    // The block is read after the driver has handled the click, so the tap goes to whichever gem
    // the cell holds by then.
    if (PZGameBlock* gem = block.Get()) {
        TutorialHooks::ObjectTapped(gem->gameObject(), eventData.dragging);
    }
}
void PZGameGridCell::OnBeginDrag(Engine::PointerEventData& eventData) {
    // Clears a cancel left from an earlier gesture, which would otherwise end this drag at its
    // first move.
    cancelDrag = false;
    if (PZGame* driver = pzgame.Get()) {
        driver->UpdateDraggedCellPosition(this, eventData.delta, eventData.position);
        driver->OnGridCellDrag(this, eventData.pointerId);
    }
}
void PZGameGridCell::OnDrag(Engine::PointerEventData& eventData) {
    // A cancel is used up by one drag event: the flag is cleared, the event's drag object is
    // dropped, and neither the cell nor the driver's drag state is updated.
    if (cancelDrag) {
        cancelDrag = false;
        eventData.pointerDrag = nullptr;
        return;
    }
    PZGame* driver = pzgame.Get();
    if (!driver) {
        return;
    }
    // The target is the cell whose resting place lies under the finger. A raycast would often hit
    // this very cell: it follows the finger and, made later, sits nearer the camera than a
    // neighbour above it or to its left, so a drag that way found no target.
    bool measured = false;
    PZGameGridCell* target = driver->GridCellUnderPoint(this, eventData.position, measured);
    // The raycast is only a fallback. When the point was measured, a null target is a real answer,
    // meaning no cell lies there, and is kept.
    if (!measured) {
        const PZGameBlock* under = PZGame::FindInParents<PZGameBlock>(eventData.pointerCurrentRaycast.gameObject.Get());
        target = under ? under->gridCell.Get() : nullptr;
    }
    driver->UpdateDraggedCellPosition(this, eventData.delta, eventData.position);
    if (target) {
        driver->OnGridCellDragOver(this, target, eventData.pointerId);
    } else {
        driver->OnGridCellDrag(this, eventData.pointerId);
    }
}
void PZGameGridCell::OnEndDrag(Engine::PointerEventData& eventData) {
    cancelDrag = false;
    // Unlike a release, the end of a drag resets the cell even without a driver.
    ResetPosition();
    if (PZGame* driver = pzgame.Get()) {
        driver->OnGridCellDragEnd(this, eventData.pointerId);
    }
}

void PZGameGridCell::ResetPosition() {
    if (PZGameBoard* b = board.Get()) {
        b->ResetGridCellPosition(this);
    }
}

void PZGameGridCell::Select(int matchCount) {
    if (PZGameBlock* b = block.Get()) {
        b->Select(matchCount);
    }
}
void PZGameGridCell::Unselect(int matchCount) {
    if (PZGameBlock* b = block.Get()) {
        b->Unselect(matchCount);
    }
}
void PZGameGridCell::SetHeld(bool held) {
    if (PZGameBlock* b = block.Get()) {
        b->SetHeld(held);
    }
}
void PZGameGridCell::ShowHint() {
    if (PZGameBlock* b = block.Get()) {
        b->ShowHint();
    }
}
void PZGameGridCell::OnBeginTurn() {
    if (PZGameBlock* b = block.Get()) {
        b->OnBeginTurn();
    }
}
void PZGameGridCell::Shake() {
    if (PZGameBlock* b = block.Get()) {
        b->PlayShake();
    }
}
void PZGameGridCell::FlipGem(int playerIndex) {
    if (PZGameBlock* b = block.Get()) {
        b->FlipGem(playerIndex);
    }
}
bool PZGameGridCell::IsFlippingGem() const {
    const PZGameBlock* b = block.Get();
    return b && b->IsFlippingGem();
}
void PZGameGridCell::CancelFlipGem() {
    if (PZGameBlock* b = block.Get()) {
        b->CancelFlipGem();
    }
}

void PZGameGridCell::SetHighlighted(bool b) {
    // The flag must be set before the gem recolours, because the gem reads it back through its
    // cell.
    Highlighted = b;
    if (PZGameBlock* gem = block.Get()) {
        gem->UpdateSpriteColor();
    }
}
void PZGameGridCell::SetFaded(bool b) {
    Faded = b;
    if (PZGameBlock* gem = block.Get()) {
        gem->UpdateSpriteColor();
    }
}

bool PZGameGridCell::CanBeSwapped(int playerIndex) const {
    const PZGameBlock* b = block.Get();
    // The modifier is taken as it acts on that side, so an Immobile gem whose row does not act on
    // playerIndex can still be swapped by it. An empty cell cannot.
    return b && b->GetGemModifier(playerIndex) != GemModifier::Immobile;
}

Engine::Bounds PZGameGridCell::GetBounds() const {
    return PZGame::GetRendererBoundsRecursive(transform(), nullptr, nullptr, false);
}

void PZGameGridCell::OnBlockDestroyed(PZGameBlock* destroyed, PZGameBlock::DestroyType, bool silent) {
    // A counter of 0, as Awake leaves it, means there is nothing to count down, and silent
    // destructions do not count. From 2, two ordinary destructions lead to 1 and then 0, the board
    // is told once, and later ones stop here.
    if (currCounter < 1 || !destroyed || silent) {
        return;
    }
    --currCounter;
    if (currCounter == 0 && board) {
        isDestroyed = true;
        board->OnTileDestroyed(this);
    }
}

void PZGameGridCell::AddGemDamageIndicator(GemDamageIndicator* indicator) {
    const float now = Engine::Time::time();
    // Dead entries are swept only while adding, and more than five seconds after the last sweep:
    // after one at 10.0, an add at 14.0 skips it and one at 15.5 sweeps.
    if (now - gemDamageIndicatorsUpdateTime > 5.0f) {
        UpdateGemDamageIndicators();
        gemDamageIndicatorsUpdateTime = now;
    }
    if (indicator) {
        // The object's name is the key, so a second indicator with the same name replaces the
        // first.
        gemDamageIndicators[indicator->gameObject()->name] = indicator;
    }
}

GemDamageIndicator* PZGameGridCell::FindGemDamageIndicator(const std::string& name) const {
    const auto it = gemDamageIndicators.find(name);
    // Null means either an unknown name or an indicator that is gone but not yet swept.
    return it == gemDamageIndicators.end() ? nullptr : it->second.Get();
}

void PZGameGridCell::UpdateGemDamageIndicators() {
    // Names are copied first and erased afterwards, since erasing inside the loop would invalidate
    // the iterator it stands on.
    std::vector<std::string> gone;
    for (const auto& [name, indicator] : gemDamageIndicators) {
        if (!indicator) {
            gone.push_back(name);
        }
    }
    for (const std::string& name : gone) {
        gemDamageIndicators.erase(name);
    }
}
