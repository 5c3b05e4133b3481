// The home's drag area over the racer's stand: each drag movement turns the kart stand about its
// vertical axis against the drag's direction, by at most rotationSpeed degrees however fast the
// finger moves, and keeps the stand's local rotation. The drag's end names the racer and the
// angle it was left at.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Math.h"

class MainMenuCharacterRotateScript : public Engine::Behaviour,
                                      public Engine::IBeginDragHandler,
                                      public Engine::IDragHandler,
                                      public Engine::IEndDragHandler {
public:
    float rotationSpeed = 5;
    // The stand's local rotation as Euler angles in degrees.
    Engine::Vector3 modelRotation{0, 45, 0};
    // The stand turned; the kart spawn point of the front end's stand when not set.
    Engine::Ref<Engine::Transform> stand;

    // The turn of one drag movement, in degrees: minus the x of the normalised delta times
    // rotationSpeed (none for a delta of zero).
    float TurnFor(Engine::Vector2 delta) const;

    void OnBeginDrag(Engine::PointerEventData&) override {}
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    Engine::Transform* Stand() const;
};
