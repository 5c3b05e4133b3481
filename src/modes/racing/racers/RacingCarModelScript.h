// On the object that holds a kart's model: the character it was assembled for, and the assembly
// of the kart from its loaded car, driver and part objects.
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
class CharacterItem;

class RacingCarModelScript : public Engine::Behaviour {
public:
    std::shared_ptr<CharacterItem> characterItem;

    // objects: the car first (it carries the kart's references), the driver second, then the car
    // parts. The driver sits on the car's character spawn point at a hundredth of its size, turned
    // (90, 0, 0), and its animator becomes the references' character animator. Every kart clip
    // package among the objects is applied to the animator on its own object.
    // The controllers, when given, are copied first: the car's and the parts' animators each get
    // their own copy of carController, the driver's of charController, and the packages apply on
    // top of those copies.
    void SetupCar(std::shared_ptr<CharacterItem> character, const std::vector<Engine::GameObject*>& objects,
                  const Engine::Animator* carController = nullptr,
                  const Engine::Animator* charController = nullptr);

    // The kart controller (its base clips are the kart's drive states) and the driver controller
    // (the driver's own package names its clips), under an inactive object made under parent.
    struct Controllers {
        Engine::Animator* car = nullptr;
        Engine::Animator* driver = nullptr;
    };
    static Controllers MakeControllers(Engine::Transform* parent);
};
