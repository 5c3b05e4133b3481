// A step's highlight: a live copy of its target drawn on the tutorial panel, without hit targets,
// kept on the target's place and size every frame, with a lit background under it.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class TutorialPositionUpdater : public Engine::Behaviour {
public:
    // Copies the target under parent, strips what would take taps, and keeps it aligned.
    static Engine::GameObject* MakeHighlight(Engine::GameObject* target, Engine::Transform* parent,
                                             Engine::GameObject* background);
    void Update() override;

    Engine::Ref<Engine::GameObject> target, copy, background;

private:
    void Align(Engine::GameObject* follower) const;
};
