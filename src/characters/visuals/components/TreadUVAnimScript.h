// Scrolls a tread's texture with the distance its model drives: each frame the model root's
// forward movement (read from the vehicle offset component above) moves the texture's start.
#pragma once
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class CharacterAnimOffsetScript;
class WrestlerModel;

class TreadUVAnimScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Renderer> mRenderer;
    Engine::Vector2 uvOffset{0, 0};
    bool DebugStopDriver = false;
    float Multiplier = 0.623f;
    Engine::Ref<WrestlerModel> modelScript;
    Engine::Ref<CharacterAnimOffsetScript> offsetAnim;

    void Start() override;
    void Update() override;

private:
    // The tread's own copy of its first material: treads share one, and each scrolls by its own
    // distance.
    std::shared_ptr<Engine::Material> OwnFirstMaterial();
};
