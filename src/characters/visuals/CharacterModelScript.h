// A character model on a court: its pelvis bone and the fighter it shows.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Transform;
} // namespace Engine
class PlayerState;

class CharacterModelScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Pelvis;
    // The fighter shown; owned by the match.
    PlayerState* Player = nullptr;
};
