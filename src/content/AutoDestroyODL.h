// Owns a sprite made from an on-demand texture for as long as the object that shows it lives:
// when the object or the sprite goes, the sprite is let go and this component removes itself.
#pragma once
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace Engine {
class Sprite;
} // namespace Engine

namespace OrvCore {

class AutoDestroyODL : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Sprite> Sp;
    Engine::Ref<Engine::GameObject> targetObj;
    bool haveTarget = false;

    // Takes the sprite for the target, letting go of a different one held before. Without both a
    // sprite and a target it lets go and removes itself at once.
    void StoreSP(std::shared_ptr<Engine::Sprite> sprite, Engine::GameObject* target);
    // Lets go of the sprite.
    void ForceClear() { Sp.reset(); }
    void Update() override;
    void OnDestroy() override { Sp.reset(); }
};

} // namespace OrvCore
