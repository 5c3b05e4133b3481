// One-cell obstacle pieces that form groups with the pieces of their class touching them side
// by side, each picture chosen by the directions it touches: a billboard's group goes with its
// last piece with layers, a stone's group as soon as any piece of it goes.
#pragma once
#include <memory>
#include <vector>

#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/obstacles/PieceConnectionType.h"

namespace GXProto {

class PZGameGridCell;

class PZGameBlockObstacleBillboard : public PZGameBlockObstacle {
public:
    using BillboardConnectionType = PieceConnectionType;
    using Group = std::vector<Engine::Ref<PZGameBlockObstacleBillboard>>;

    std::vector<std::shared_ptr<Engine::Sprite>> billboardSprites;
    BillboardConnectionType currentConnectionType = BillboardConnectionType::None;
    int wasInMotion = -1;
    std::shared_ptr<Group> billboardGroup;

    int GetConnectionType() const;
    static bool GridCellContainsBillboard(const PZGameGridCell* gc);
    void SetupBillboardGroup(std::shared_ptr<Group> list);
    bool AreAllConnectedBillboardsDestroyed() const;
    void OnBeginTurn() override { SetupBillboardGroup(nullptr); }
    void ShowInvalidClick() override {}
    // The icon style is no part of a billboard's picture: only a changed connection repaints it.
    void ChangeIconGemSpriteType(IconGemSpriteType type) override;
    void SetupSprite() override;
    bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const override;
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override;
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
};

class PZGameBlockObstacleStone : public PZGameBlockObstacle {
public:
    using StoneConnectionType = PieceConnectionType;
    using Group = std::vector<Engine::Ref<PZGameBlockObstacleStone>>;

    // 16 pictures per damage stage, stage after stage.
    std::vector<std::shared_ptr<Engine::Sprite>> stoneSprites;
    int currSpriteIndex = -1;
    int wasInMotion = -1;
    std::shared_ptr<Group> stoneGroup;

    int GetConnectionType() const;
    // 5 − counter, within 0..4.
    int Stage() const;
    static bool GridCellContainsStone(const PZGameGridCell* gc);
    void SetupStoneGroup(std::shared_ptr<Group> list);
    void UpdateConnectedStoneSprites();
    void Update() override;
    void OnBeginTurn() override;
    void ShowInvalidClick() override {}
    // The icon style is no part of a stone's picture: only a changed connection or stage repaints it.
    void ChangeIconGemSpriteType(IconGemSpriteType type) override;
    void SetupSprite() override;
    bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback, DestroyType destroyType,
                      bool silent) override;
};

} // namespace GXProto
