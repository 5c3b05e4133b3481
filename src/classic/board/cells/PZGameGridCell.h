// One cell of the classic board: its column and row, the gem in it, the six pointer events of
// its object turned into the driver's cell events, the display requests it forwards to its gem,
// whether its gem may be moved, tutorial highlighting, the tile counter and the damage numbers
// shown over it.
#pragma once
#include <map>
#include <string>

#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/presentation/GemIndicators.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Math.h"

class PZGame;
class PZGameBoard;

class PZGameGridCell : public Engine::Behaviour,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerClickHandler,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    void Awake() override;
    void Start() override { Unselect(0); }

    // ---- pointer events, handed to the driver ---------------------------------------------------
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    // Without event data: touch id -1.
    void OnPointerDown();
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    // The next drag event ends the drag instead of reaching the driver.
    void CancelDrag() { cancelDrag = true; }
    void ResetPosition();

    // ---- forwarded to the gem (nothing for an empty cell) -----------------------------------------
    void Select(int matchCount);
    void Unselect(int matchCount);
    void SetHeld(bool held);
    void ShowHint();
    void OnBeginTurn();
    void Shake();
    void FlipGem(int playerIndex);
    bool IsFlippingGem() const;
    void CancelFlipGem();

    void SetHighlighted(bool b);
    void SetFaded(bool b);
    // Whether the gem may be moved by that side (-1: the side to move): a gem whose modifier,
    // as it acts on that side, is Immobile may not; an empty cell has none to move.
    bool CanBeSwapped(int playerIndex) const;
    // The renderers of the cell and its active children; a cell without one measures zero at its
    // position.
    Engine::Bounds GetBounds() const;
    // Counts a non-silent destruction against the tile counter.
    void OnBlockDestroyed(PZGameBlock* destroyed, PZGameBlock::DestroyType destroyType, bool silent);

    // ---- damage numbers --------------------------------------------------------------------------
    // Purges destroyed indicators when more than 5 s have passed since the last purge, then keeps
    // the indicator under its object's name.
    void AddGemDamageIndicator(GemDamageIndicator* indicator);
    GemDamageIndicator* FindGemDamageIndicator(const std::string& name) const;
    void UpdateGemDamageIndicators();

    int CurrCounter() const { return currCounter; }
    void SetCurrCounterForTests(int value) { currCounter = value; }

    int gridRow = 0;
    int gridColumn = 0;
    Engine::Ref<PZGameBlock> block;
    Engine::Ref<PZGameBoard> board;
    bool isDestroyed = false;
    Engine::Vector3 positionOrigin{0, 0, 0};
    std::map<std::string, Engine::Ref<GemDamageIndicator>> gemDamageIndicators;
    float gemDamageIndicatorsUpdateTime = 0;
    Engine::Ref<PZGame> pzgame;
    bool cancelDrag = false;
    bool Highlighted = false;
    bool Faded = false;

private:
    int currCounter = 0;
};
