// The outline piece of a cell: its background, border segments and concave corners, chosen by
// how the cell connects to its neighbours (a neighbour is connected when the board has a cell
// there that can hold a block).
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"

namespace GXProto {

class PZGameGridCell;

class PZGameGridCellBorderBG : public Engine::Behaviour {
public:
    // The sum of Up 1, Down 2, Right 4, Left 8 over the connected side neighbours; 16 and up are
    // background shapes of cells linked only diagonally.
    enum class GridCellConnectionType {
        None = -1,
        Unconnected = 0,
        Up = 1,
        Down = 2,
        UpDown = 3,
        Right = 4,
        RightUp = 5,
        RightDown = 6,
        RightUpDown = 7,
        Left = 8,
        LeftUp = 9,
        LeftDown = 10,
        LeftUpDown = 11,
        LeftRight = 12,
        LeftRightUp = 13,
        LeftRightDown = 14,
        LeftRightUpDown = 15,
        Unconnected_NW = 16,
        Unconnected_NE = 17,
        Unconnected_SW = 18,
        Unconnected_SE = 19,
        Unconnected_NESW = 20,
        Unconnected_NWSE = 21,
        Unconnected_NENW = 22,
        Unconnected_NENWSE = 23,
        Unconnected_NENWSW = 24,
    };
    enum class OutsideCornerType { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
    enum class BorderImageType {
        BorderLT = 0,
        BorderLM = 1,
        BorderLB = 2,
        BorderRT = 3,
        BorderRM = 4,
        BorderRB = 5,
        BorderTL = 6,
        BorderTM = 7,
        BorderTR = 8,
        BorderBL = 9,
        BorderBM = 10,
        BorderBR = 11,
        CornerLT = 12,
        CornerRT = 13,
        CornerLB = 14,
        CornerRB = 15,
        Count = 16,
    };

    Engine::Ref<Engine::Image> bgImage;
    std::vector<Engine::Ref<Engine::Image>> borderImages;
    std::vector<Engine::Ref<Engine::Image>> outsideCornerImages;
    std::vector<Engine::Ref<Engine::Image>> outsideCornerBorderImages;
    std::vector<std::shared_ptr<Engine::Sprite>> bgSprites;
    // -12345: nothing applied yet, so the first set-up always applies.
    GridCellConnectionType currentConnectionType = GridCellConnectionType(-12345);

    // The background, border and concave corners for the cell's neighbours; without forceUpdate
    // only when its side connections changed.
    void SetupSprites(PZGameGridCell* gc, bool forceUpdate);
    void MoveBackgroundImages(PZGameGridCell* gc, Engine::Transform* parent);
    void MoveBorderImages(PZGameGridCell* gc, Engine::Transform* parent);

    static GridCellConnectionType GetConnectionType(const PZGameGridCell* gc);
    static int GetBGSpriteIndex(const PZGameGridCell* gc, GridCellConnectionType ct);
    // The border pieces the table shows for a connection type and the cell's diagonals.
    static std::vector<BorderImageType> ShownBorders(const PZGameGridCell* gc, GridCellConnectionType ct);
    // The concave corners an outside cell shows (TopLeft, TopRight, BottomLeft, BottomRight).
    static std::vector<bool> OutsideCorners(const PZGameGridCell* gc);
};

} // namespace GXProto
