// Cells whose tile covers the block in them: a wall, a bubble, a cage and ivy. While the tile
// stands it changes the cell's answers to the board's rules (matching, moving, destroying the
// block); once destroyed the cell takes its plain template and answers as a plain cell.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "engine/objects/Routine.h"

namespace GXProto {

// What the four tiles share: the sprite over the block, the effect shown around it and the
// template taken once destroyed.
class PZGameGridCellOverlayTile : public PZGameGridCell {
public:
    std::string destroyedTileName = "GridCell1";
    Engine::Ref<Engine::GameObject> fxPrefab;
    Engine::Ref<Engine::GameObject> fx;

    void SetBlock(PZGameBlock* b) override;
    // A block that fell or moved in was still under way when it was set: its effect shows now.
    void OnBlockArrived(PZGameBlock* b) override;
    void SetDestroyed(bool value) override;
    void PostDeserialize() override;
    void OnDestroy() override;
    // The effect around the block: made from its template on first need, shown while an
    // unmoving coloured gem in play sits under a standing tile.
    void SetupFX();
    // The sprite that hangs outside the cell goes to the board's overlay layer.
    virtual void UpdateParent();
    // The object drawn over the block (none: nothing to move).
    virtual Engine::GameObject* OverlaySprite() const = 0;
};

class PZGameGridCellWallTile : public PZGameGridCellOverlayTile {
public:
    int wallGroup = 0;
    // The colour whose destroyed gems wear the wall's health bar down; None: every colour.
    GemType wallColor = GemType::Red;
    bool showHealthBar = false;
    Engine::Ref<Engine::GameObject> wallSprite;
    // Per colour: 0 for none, 1 + the colour's sprite row.
    std::vector<std::shared_ptr<Engine::Sprite>> wallImages;
    Engine::Ref<Engine::GameObject> healthBar;
    Engine::Ref<Engine::Image> healthBarFill;
    Engine::Ref<Engine::Image> healthBarBackground;
    Engine::Ref<Engine::GameObject> dynamite;
    bool eventAdded = false;
    // Blocks that already wore a wall down (shared by every wall, emptied at a wall's start), so
    // a destroyed gem damages at most one wall.
    static std::vector<Engine::Ref<PZGameBlock>> usedBlocks;
    // The fill of the health bar: 1 − counter ÷ startingCounter (1 below one layer).
    float healthBarFillAmount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Deserialize(const Engine::Json::Object& map) override;
    bool CanTriggerMatch(bool checkBlock) const override;
    bool CanBeMatched(bool checkBlock) const override;
    bool AllowDestroyBlock(const PZGameBlock* b, PZGameBlock::DestroyType destroyType, GemType matchGemType) const override;
    bool AllowDestroyGridCell(PZGameBlock::DestroyType destroyType) const override;
    // A gem destroyed anywhere on the board.
    void OnAnyBlockDestroyed(PZGameBlock* b, PZGameBlock::DestroyType destroyType, bool silent);
    void ShowHealthBar(bool show);
    // The wall's picture for its colour as its one tile picture, the bar's colours, then the
    // cell's picture.
    void SetupSprite() override;
    // The cell's label, then the bar: it fills as the wall is worn down and goes with the wall.
    void UpdateText() override;
    Engine::GameObject* OverlaySprite() const override { return wallSprite.Get(); }

private:
    void Subscribe(bool on);
};

class PZGameGridCellBubbleTile : public PZGameGridCellOverlayTile {
public:
    Engine::Ref<Engine::GameObject> bubbleSprite;
    Engine::Ref<Engine::GameObject> bubbleTrailFX;
    // Where the bubble is travelling to; empty while it rests.
    std::optional<Engine::Vector3> bubbleSpriteDestPos;
    // Punches the bubble gets at the end of a travel (for the tests and the log).
    int punches = 0;

    void SetBubblePosition(Engine::Vector3 p);
    void MoveBubbleTo(Engine::Vector3 p, bool silent);
    Engine::Routine DelayedPunch(Engine::Ref<Engine::GameObject> target, float delay);
    void FixedUpdate() override;
    // The trail effect flies over the particle canvas from the bubble to p.
    void FlyBubbleTrail(Engine::Vector3 p);
    void OnBlockDestroyed(PZGameBlock* b, PZGameBlock::DestroyType destroyType, bool silent) override;
    Engine::GameObject* OverlaySprite() const override { return bubbleSprite.Get(); }
};

class PZGameGridCellCageTile : public PZGameGridCellOverlayTile {
public:
    Engine::Ref<Engine::Image> cageSprite;
    std::optional<Engine::Vector3> cageSpriteDestPos;

    bool CanTriggerMatch(bool checkBlock) const override;
    bool CanBeMatched(bool checkBlock) const override;
    bool AllowsBlockToMove() const override;
    bool AllowDestroyBlock(const PZGameBlock* b, PZGameBlock::DestroyType destroyType, GemType matchGemType) const override;
    void SetCagePosition(Engine::Vector3 p);
    void MoveCageTo(Engine::Vector3 p) { cageSpriteDestPos = p; }
    void FixedUpdate() override;
    void HideGridCellsForShadowPrerender(bool hide) override;
    // The cage image is a child of the cell: the block goes first so the cage draws over it.
    void UpdateParent() override;
    Engine::GameObject* OverlaySprite() const override { return cageSprite ? cageSprite->gameObject() : nullptr; }
};

class PZGameGridCellIvyTile : public PZGameGridCellOverlayTile {
public:
    Engine::Ref<Engine::GameObject> ivySprite;

    bool CanTriggerMatch(bool checkBlock) const override;
    bool CanBeMatched(bool checkBlock) const override;
    bool AllowDestroyBlock(const PZGameBlock* b, PZGameBlock::DestroyType destroyType, GemType matchGemType) const override;
    bool AllowDestroyGridCell(PZGameBlock::DestroyType destroyType) const override;
    Engine::GameObject* OverlaySprite() const override { return ivySprite.Get(); }
};

} // namespace GXProto
