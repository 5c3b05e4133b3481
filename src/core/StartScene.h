// Placed in scenes that can be opened on their own: when no persistent root has woken in this
// run, it hands over at once to the scene that boots the game.
#pragma once
#include "engine/objects/Component.h"

namespace OrvCore {

class StartScene : public Engine::Behaviour {
public:
    // Build index of the scene to go to.
    int sceneIndex = 0;

    void Awake() override;
};

} // namespace OrvCore
