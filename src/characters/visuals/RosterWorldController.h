// The roster stand as the roster screens see it: its camera, switched off while another full
// screen covers the superstar hub and on again when the hub is back on top, and the tear-down
// when the roster screens close. The stand's turntable and kart belong to the kart stand; this
// manager only holds the shown model and the camera it was given.
#pragma once
#include <memory>

#include "core/Singleton.h"
#include "engine/objects/Object.h"

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine
class CharacterItem;

class RosterWorldController : public OrvCore::Singleton<RosterWorldController> {
public:
    // The stand's camera; set on the placed object.
    Engine::Ref<Engine::Camera> RosterCamera;

    std::shared_ptr<CharacterItem> loadedCharacter;
    Engine::Ref<Engine::GameObject> loadedCharacterModel;

    void EnableCamera(bool enable);
    bool IsRosterCamEnabled() const;
    // Destroys the shown model, if any, and forgets the superstar.
    void UnloadRosterModel();
    // The model goes and the camera is switched off.
    void UnloadRosterAssets();
};
