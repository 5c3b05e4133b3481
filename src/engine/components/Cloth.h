// Cloth simulation of a mesh, as data: whether it runs (enabled) and how often the motion of its
// transform was cleared, so that a switched-on cloth does not swing from where the model was.
#pragma once
#include "engine/objects/Component.h"

namespace Engine {

class Cloth : public Behaviour {
public:
    void ClearTransformMotion() { ++transformMotionClears_; }
    int transformMotionClears() const { return transformMotionClears_; }

private:
    int transformMotionClears_ = 0;
};

// The rig a model's cloth parts hang on. Nothing is simulated; the rig marks the object whose
// cloth parts it would drive.
class ClothRig : public Behaviour {};

} // namespace Engine
