// Drives the faction manager's heartbeat from the frame loop, on game time, and gives the manager
// its development settings from the global settings when it wakes.
#pragma once
#include "engine/objects/Component.h"

class FactionHeartbeat : public Engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
};
