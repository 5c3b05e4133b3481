// The outline piece of a cell: its background, border segments and concave corners, chosen by
// how the cell connects to its neighbours. So far the object a rebuilt cell hands to its
// successor; the pictures it picks come with the cells' outline rules.
#pragma once
#include "engine/objects/Component.h"

namespace GXProto {

class PZGameGridCell;

class PZGameGridCellBorderBG : public Engine::Behaviour {
public:
    void SetupSprites(PZGameGridCell*, bool) {}
};

} // namespace GXProto
