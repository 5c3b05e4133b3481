// Turns a team's formation into places on the court: both teams' models stand on the attacking
// team's slots (each defender on its attacker's spot) before a play.
#pragma once
#include <array>
#include <functional>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

class FormationSlotData;
class SportsPlayerState;
namespace Engine {
class GameObject;
}

class FormationLayoutController : public OrvCore::Singleton<FormationLayoutController> {
public:
    // The half court a slot's location fractions are taken of: across (x) and deep (z), metres.
    static constexpr float kCourtWidth = 15.24f;
    static constexpr float kCourtDepth = 14.325f;

    // Each side's attack origin, by side index; slot positions are in its local space (none: the
    // court's own).
    std::array<Engine::Ref<Engine::Transform>, 2> Origins;
    bool HidePlayersAfter1v1 = true;

    // (x × width, 0, y × depth) of the slot's location; the origin for no slot.
    static Engine::Vector3 GetSlotPositionInCourt(const FormationSlotData* slot);
    Engine::Vector3 GetActorPositionInWorld(const FormationSlotData* slot, int offense) const;
    void PlaceActorOnSlot(const FormationSlotData* slot, Engine::GameObject* model, int offense) const;
    // Places the ball holder's side on its slots and each defender on its attacker's spot, logging
    // `basketball place <side>:<i> <x> <z>` for each (court position in the attack origin's
    // space), then calls back.
    void PlacementPositionSetup(const SportsPlayerState* ballHolder, const std::function<void()>& callback);
    // The side on offense and its players' slots by index, as the match has them.
    void PlacementForSide(int offense, const std::function<void()>& callback);
};
