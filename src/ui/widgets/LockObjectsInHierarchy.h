// An authoring aid that hides an object's descendants from the editor's hierarchy view while
// editable is false. There is no editor here, so it only keeps its setting.
#pragma once
#include "engine/objects/Component.h"

class LockObjectsInHierarchy : public Engine::Behaviour {
public:
    bool editable = true;
};
