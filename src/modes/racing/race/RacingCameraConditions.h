// Whether a camera shot's conditions on the player's kart hold: its speed, who leads, how near the
// nearest opponent and the finish are, and that no corner or jump QTE is coming up. Every value is
// set on the camera's scene object; -1 means no condition.
#pragma once

#include "engine/objects/Component.h"

namespace ZUProto {

class RacingGame;

class RacingCameraConditions : public Engine::Behaviour {
public:
    enum class LeadStatusEnum { None = 0, PlayerInLead = 1, OpponentInLead = 2 };

    float MinSpeed = -1;
    float MaxSpeed = -1;
    LeadStatusEnum LeadStatus = LeadStatusEnum::None;
    float MinDistanceToOpponent = -1;
    float MaxDistanceToOpponent = -1;
    float MinDistanceFromRaceEnd = -1;
    bool NoUpcomingQTE = true;

    // For a shot of camTime seconds in the scene's race (false without one).
    bool ConditionsMet(float camTime) const;
    bool ConditionsMet(const RacingGame& race, float camTime) const;
};

} // namespace ZUProto
