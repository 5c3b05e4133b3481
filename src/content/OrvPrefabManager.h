// Object templates a feature got by other means than the resource manager get its fix-ups here;
// OrvPrefab puts a fresh copy of its template in place of its children when its scene starts.
#pragma once
#include <string>

#include "core/Singleton.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
}

namespace OrvCore {

class OrvPrefabManager : public OrvSingleton<OrvPrefabManager> {
public:
    // The post-load fix-ups on the template, which is returned; nothing for none.
    static Engine::GameObject* FixPrefab(Engine::GameObject* prefab, bool dontUnload = false);
};

class OrvPrefab : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> prefab;
    // The template's resource path, resolved through the resource manager when prefab is unset
    // (templates read from data name their template this way).
    std::string prefabPath;
    Engine::Vector3 prefabOffset{0, 0, 0};
    Engine::Vector3 prefabScale{1, 1, 1};
    bool useEulerAngles = false;
    Engine::Vector3 prefabEulerAngles{0, 0, 0};
    Engine::Ref<Engine::GameObject> instance;

    void InstantiatePrefab();
    void DestroyInstance();
    Engine::GameObject* GetPrefabInstance() const { return instance.Get(); }

    void Start() override;
};

// Registers the content components with the component factory (once).
void RegisterContentComponentTypes();

// Registers the component types of the subsystems above content that templates in bundles name
// (karts, kart parts, tracks, race settings), once. Defined by the composition root; the bundle
// manager calls it at start-up, so a bundle reads the same whichever scene loads it first.
void RegisterGameComponentTypes();

} // namespace OrvCore
