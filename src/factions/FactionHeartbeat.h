// Drives the faction manager's heartbeat from the frame loop, on game time.
#pragma once
#include "engine/objects/Component.h"

class FactionHeartbeat : public Engine::Behaviour {
public:
    void Update() override;
};
