// Turns a team's formation into places on the court: both teams' models stand on the attacking
// team's slots (each defender on its attacker's spot) before a play.
#pragma once
#include <array>
#include <functional>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/util/Random.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/Component.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CourtZones.h"
#include "engine/util/Math.h"

class BattleCharacterController;
class CharacterModelScript;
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
    // Editor settings: a switch cleared every frame once set, and the debug layout's template and
    // extent, which nothing reads.
    bool PlaceObject = false;
    Engine::Ref<Engine::GameObject> DebugFormaitonPrefab;
    float maxX = 0, maxZ = 0;

    // (x × width, 0, y × depth) of the slot's location; the origin for no slot.
    static Engine::Vector3 GetSlotPositionInCourt(const FormationSlotData* slot);
    Engine::Vector3 GetActorPositionInWorld(const FormationSlotData* slot, int offense) const;
    void PlaceActorOnSlot(const FormationSlotData* slot, Engine::GameObject* model, int offense) const;
    // A frame after turning the court's characters to the side on offense: places that side's
    // models on its layout's slots and each defender on its attacker's spot, logging
    // `basketball place <side>:<i> <x> <z>` for each (court position in the attack origin's
    // space), gives each model its idle variation (logged with the holder as
    // `basketball placement holder=<side>:<i> idle=<v,...>`), hands the holder the ball, frames
    // the one-on-one and calls back; then, with HidePlayersAfter1v1, once the costumes are done
    // and 2 s on, hides what the one-on-one camera cannot see (`basketball hide 1v1 ...`). A holder
    // its match no longer holds after the frame places nobody (`basketball placement holder gone`)
    // and calls back only while the match is there.
    void PlacementPositionSetup(const SportsPlayerState* ballHolder, const std::function<void()>& callback);
    // The idle variations' draws: presentation, never the match's.
    Engine::RandomStream idleDraws{0};
    // The side on offense and its players' slots by index, as the match has them.
    void PlacementForSide(int offense, const std::function<void()>& callback);
    // The debug layout's placement, asked for while the arena is prepared: it places nothing.
    void PlaceDebugFormationObjects();
    void Update() override;

private:
    Engine::Routine Placement(const SportsPlayerState* ballHolderAtStart, std::function<void()> callback);
    static int SlotOf(const BattleCharacterController& models, int side, const CharacterModelScript* model);
};

// One slot of a formation layout scene: its spot, how many points a shot there is worth and the
// position it stands for. Layout scenes are authoring content: a match takes its layouts from the
// formation layout table, so no match makes these slots (see the README).
class FormationSlotScript : public Engine::Behaviour {
public:
    enum class ScoringTypeEnum { PT2 = 2, PT3 = 3 };
    BasketballSubZoneEnum SubZone = BasketballSubZoneEnum::None;
    ScoringTypeEnum ScoringType = ScoringTypeEnum::PT2;
    BasketPositionEnum PositionRole = BasketPositionEnum::SF;
    int SlotNumber = 0;
    Engine::Ref<Engine::TextLabel3D> SlotText;

    // Numbers the slot (its object becomes "Slot<n>", its label shows n); a slot inside the arc
    // is worth two points whatever it said (logged).
    void AssignSlotInfo(int slotNumber);
    // Something stands under the slot: a ray from a metre above it, along its own down, hits a
    // collider.
    bool IsValidPosition() const;
    // While the layout is edited (not while playing), every frame a slot off the court logs
    // "Slot object <name> outbound".
    void Update() override;
};

