// A cell that claims a rectangle of cells from its own position right and down (each cell of it
// asks the group before taking a block), and the rotator: a 2 × 2 group that turns its four
// blocks a quarter clockwise at each turn's end while its graphic turns under them.
#pragma once
#include <vector>

#include "collapse/board/cells/PZGameGridCell.h"
#include "engine/objects/Routine.h"

namespace GXProto {

class PZGameGridCellGroup : public PZGameGridCell {
public:
    int groupWidth = 1;
    int groupHeight = 1;
    // The rectangle's cells other than the group's own, row by row.
    std::vector<Engine::Ref<PZGameGridCell>> otherGridCells;

    int gridWidth() const override { return groupWidth; }
    int gridHeight() const override { return groupHeight; }
    void Start() override;
    void PostDeserialize() override;
    // Rebuilds otherGridCells and marks every cell of the rectangle with this group.
    void SetupOtherGridCells();
};

class PZGameGridCellRotator : public PZGameGridCellGroup {
public:
    bool allowLargePiecesInRotator = false;
    Engine::Ref<Engine::Transform> rotatorRoot;
    // One attachment point per corner of the graphic.
    std::vector<Engine::Ref<Engine::Transform>> rotatorNodes;
    // Degrees per second.
    float rotationSpeed = 200;
    float currAngle = 0;
    // Quarter turns made, modulo 4.
    int rotationCount = 0;

    bool CanContainBlock(const PZGameBlock* b) const override;
    void SetBlock(PZGameBlock* b) override;
    void Deserialize(const Engine::Json::Object& map) override;
    void HideGridCellsForShadowPrerender(bool hide) override;
    // The graphic sits at the middle of the four cells.
    void SetupRotatorSprite();
    // The cell's picture, then the graphic's place.
    void SetupSprite() override {
        PZGameGridCell::SetupSprite();
        SetupRotatorSprite();
    }
    // The turn runs on the driver: a quarter turn of the four blocks.
    void OnEndTurn(bool matched) override;
    Engine::Routine RotateCoroutine();
    // The turns still running on the driver stop with the rotator: they read it after each wait.
    void OnDestroy() override;

private:
    void MoveBlockToGC(PZGameBlock* block, PZGameGridCell* cell);
    std::vector<Engine::RoutineHandle> rotations_;
};

} // namespace GXProto
