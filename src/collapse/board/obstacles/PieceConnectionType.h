#pragma once

namespace GXProto {

// How a piece touches others of its kind: the sum of Up 1, Down 2, Right 4, Left 8 over its side
// neighbours; None −1 without a cell.
enum class PieceConnectionType {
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
};

} // namespace GXProto
