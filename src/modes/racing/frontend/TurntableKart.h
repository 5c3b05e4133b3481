// A kart loaded from its bundles, put on a front-end turntable: the stand's and the finish
// screen's one kart at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
namespace ZUProto {
class FrontEndRacingGameVehicle;
}
class CharacterItem;

namespace TurntableKart {
// Assembles the loaded kart (the first of the objects, the driver and parts under it) for the
// racer on the turntable's layer, and carries it on a copy of the prefab (a plain carrier named
// plainName without one) placed in front of the turntable. None without a kart model.
// The controllers, when given, are the kart's and the driver's to assemble it with.
ZUProto::FrontEndRacingGameVehicle* Place(Engine::Transform* turntable, const std::shared_ptr<CharacterItem>& character,
                                          const std::vector<Engine::GameObject*>& objects,
                                          const ZUProto::FrontEndRacingGameVehicle* prefab,
                                          const std::string& plainName,
                                          const Engine::Animator* carController = nullptr,
                                          const Engine::Animator* charController = nullptr);
// The part kinds the carrier fits onto the kart, in a fixed order: "engine,exhaust,wheels".
std::string FittedPartKinds(const ZUProto::FrontEndRacingGameVehicle& carrier);
// Lets the kart, driver and part bundles go.
void ReleaseBundles();
} // namespace TurntableKart
