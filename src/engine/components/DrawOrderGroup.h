// Draws an object and everything below it as one unit: its renderers sort together at the
// group's order, above the groups of a lower order, whatever their own orders. Headless it is
// data that code sets and tests read back.
#pragma once

#include "engine/objects/Component.h"

namespace Engine {

class DrawOrderGroup : public Behaviour {
public:
    int sortingOrder = 0;
};

} // namespace Engine
